#include "model/address_text.h"

#include "model/range_names.h"

namespace model {

namespace {

constexpr int kLettersInAlphabet = 26;
constexpr int kTwoLetterSpan = kLettersInAlphabet * kLettersInAlphabet + kLettersInAlphabet;  // 702
constexpr int kMaxDigits = 3;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return Upper(c) >= 'A' && Upper(c) <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads "$"? then 1-3 digits; the 1-based number becomes 0-based.
bool ReadNumberPart(std::string_view text, std::size_t& pos, bool& absolute, int& value) {
  absolute = pos < text.size() && text[pos] == '$';
  if (absolute) ++pos;
  int digits = 0;
  int number = 0;
  while (digits < kMaxDigits && pos < text.size() && IsDigit(text[pos])) {
    number = number * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  value = number - 1;
  return digits > 0;
}

}  // namespace

std::string ColumnLetters(int column) {
  if (column < kLettersInAlphabet) return std::string(1, static_cast<char>('A' + column));
  std::string text;
  text += static_cast<char>('A' - 1 + (column % kTwoLetterSpan) / kLettersInAlphabet);
  text += static_cast<char>('A' + column % kLettersInAlphabet);
  return text;
}

std::string AddressText(CellAddress address, View view, AbsoluteFlags flags) {
  const ViewAxes& axes = AxesOf(view);
  auto dollar = [flags](int axis) { return (flags & AbsoluteBit(axis)) != 0 ? "$" : ""; };
  std::string text = dollar(axes.column);
  text += ColumnLetters(address.Get(axes.column));
  text += dollar(axes.row);
  text += std::to_string(address.Get(axes.row) + 1);
  text += ';';
  text += dollar(axes.page);
  text += std::to_string(address.Get(axes.page) + 1);
  return text;
}

bool ReadAddress(std::string_view text, View view, CellAddress current, AddressReading& result) {
  const ViewAxes& axes = AxesOf(view);
  std::size_t pos = 0;
  AbsoluteFlags flags = 0;
  if (pos < text.size() && text[pos] == '$') {
    flags |= AbsoluteBit(axes.column);
    ++pos;
  }
  if (pos >= text.size() || !IsLetter(text[pos])) return false;
  int column = Upper(text[pos++]) - 'A';
  if (pos < text.size() && IsLetter(text[pos])) {
    column = column * kLettersInAlphabet + (Upper(text[pos++]) - 'A') + kLettersInAlphabet;
  }
  bool absolute = false;
  int row = 0;
  if (!ReadNumberPart(text, pos, absolute, row)) return false;
  if (absolute) flags |= AbsoluteBit(axes.row);
  int page = PageOf(current, view);
  if (pos < text.size() && text[pos] == ';') {
    ++pos;
    if (!ReadNumberPart(text, pos, absolute, page)) return false;
    if (absolute) flags |= AbsoluteBit(axes.page);
  }
  auto inRange = [](int c) { return c >= 0 && c <= kMaxCoordinate; };
  if (!inRange(column) || !inRange(row) || !inRange(page)) return false;
  result.address = AddressInView(view, column, row, page);
  result.flags = flags;
  result.length = static_cast<int>(pos);
  return true;
}

std::string BlockText(const Block& block, View view, AbsoluteFlags firstFlags, AbsoluteFlags lastFlags,
                      const RangeNames* names) {
  if (names != nullptr) {
    if (const RangeName* name = names->NameForBlock(block.first, block.last)) {
      return (firstFlags == kAllAbsolute ? "$" : "") + name->name;
    }
  }
  std::string text = AddressText(block.first, view, firstFlags);
  if (IsSingleCell(block)) return text;
  return text + ".." + AddressText(block.last, view, lastFlags);
}

}  // namespace model
