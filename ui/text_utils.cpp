#include "ui/text_utils.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {

constexpr char kBlank = ' ';

bool IsBlankCode(char c) { return static_cast<unsigned char>(c) <= 32; }

// Requested widths are cut to the string maximum; negative widths are 0.
std::size_t FieldWidth(int n) {
  if (n <= 0) return 0;
  return std::min(static_cast<std::size_t>(n), ShortString::kMaxLength);
}

}  // namespace

ShortString NumberText(std::int32_t n) {
  // Work in 64 bits so that the most negative value has a magnitude.
  std::int64_t value = n;
  bool negative = value < 0;
  if (negative) value = -value;
  char digits[12];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  ShortString result;
  if (negative) result.push_back('-');
  while (count > 0) result.push_back(digits[--count]);
  return result;
}

ShortString RepeatChar(char c, int n) {
  ShortString result;
  for (std::size_t i = 0, width = FieldWidth(n); i < width; ++i) result.push_back(c);
  return result;
}

ShortString PadRight(std::string_view s, char c, int n) {
  ShortString result(s);
  while (result.size() < FieldWidth(n)) result.push_back(c);
  return result;
}

ShortString PadRight(std::string_view s, int n) { return PadRight(s, kBlank, n); }

ShortString PadLeft(std::string_view s, char c, int n) {
  ShortString original(s);
  std::size_t width = FieldWidth(n);
  if (original.size() >= width) return original;
  ShortString result = RepeatChar(c, static_cast<int>(width - original.size()));
  result.Append(original.view());
  return result;
}

ShortString PadLeft(std::string_view s, int n) { return PadLeft(s, kBlank, n); }

ShortString Center(std::string_view s, char c, int n) {
  ShortString original(s);
  std::size_t width = FieldWidth(n);
  if (original.size() >= width) return original;
  // (width - length) div 2 fill characters before the text, the rest after.
  std::size_t before = (width - original.size()) / 2;
  return PadRight(PadLeft(original.view(), c, static_cast<int>(before + original.size())), c, n);
}

ShortString Center(std::string_view s, int n) { return Center(s, kBlank, n); }

ShortString TrimTrailing(std::string_view s) {
  ShortString text(s);
  std::string_view v = text.view();
  while (!v.empty() && IsBlankCode(v.back())) v.remove_suffix(1);
  return ShortString(v);
}

ShortString Trim(std::string_view s) {
  ShortString text = TrimTrailing(s);
  std::string_view v = text.view();
  while (!v.empty() && IsBlankCode(v.front())) v.remove_prefix(1);
  return ShortString(v);
}

ShortString UpperCase(std::string_view s) {
  ShortString result(s);
  for (std::size_t i = 0; i < result.size(); ++i) result.Set(i, UpperChar(result[i]));
  return result;
}

ShortString LowerCase(std::string_view s) {
  ShortString result(s);
  for (std::size_t i = 0; i < result.size(); ++i) result.Set(i, LowerChar(result[i]));
  return result;
}

std::ptrdiff_t SearchBytes(const void* area, std::size_t length, std::string_view pattern) {
  if (pattern.empty() || pattern.size() > length || area == nullptr) return -1;
  std::string_view haystack(static_cast<const char*>(area), length);
  std::size_t found = haystack.find(pattern);
  return found == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(found);
}

void InsertThousands(std::string& text, char separator) {
  const auto first = text.find_first_of("0123456789");
  if (first == std::string::npos) return;
  auto end = text.find_first_not_of("0123456789", first);
  if (end == std::string::npos) end = text.size();
  for (auto position = end; position >= first + 4; position -= 3) text.insert(position - 3, 1, separator);
}

}  // namespace ui
