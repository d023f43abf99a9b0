#include "frame/modules/exchange/text_field.h"

#include <algorithm>

#include "frame/modules/exchange/common_formula.h"
#include "model/date_serial.h"

namespace exchange {
namespace {

// A file with a NUL byte in its first so many bytes is not text.
constexpr std::size_t kTextProbe = 4096;

bool AllAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

int Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// YYYY-MM-DD or YYYY/MM/DD.
bool IsoDateSerial(std::string_view text, std::int32_t& serial) {
  if (text.size() != 10 || (text[4] != '-' && text[4] != '/') || text[7] != text[4]) return false;
  const int year = Digits(text, 0, 4);
  const int month = Digits(text, 5, 2);
  const int day = Digits(text, 8, 2);
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > model::DaysInMonth(year - 1900, month)) return false;
  return model::SerialOfDate(year - 1900, month, day, serial);
}

bool LooksNumeric(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

}  // namespace

bool PrepareText(std::string_view& bytes, TextEncoding chosen, TextEncoding& encoding, CellSink& sink) {
  if (bytes.substr(0, kTextProbe).find('\0') != std::string_view::npos) return false;
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    bytes.remove_prefix(kUtf8ByteOrderMark.size());
    encoding = chosen == TextEncoding::kDetect ? TextEncoding::kUtf8 : chosen;
    return true;
  }
  encoding = chosen == TextEncoding::kDetect ? DetectEncoding(bytes) : chosen;
  if (chosen == TextEncoding::kDetect && encoding == TextEncoding::kCp437) {
    sink.NoteFile("The file is not UTF-8 throughout: its characters beyond ASCII were read as code page 437");
  }
  return true;
}

bool EnterTextField(CellSink& sink, Position at, std::string_view field, TextEncoding encoding) {
  if (field.empty()) return true;
  std::string converted;
  if (encoding == TextEncoding::kUtf8 && !AllAscii(field)) {
    std::size_t unmapped = 0;
    converted = Utf8ToCp437(field, unmapped);
    if (unmapped != 0) {
      sink.Note(at, std::to_string(unmapped) + " character(s) that code page 437 lacks became \"?\"");
    }
    field = converted;
  }
  if (field.size() > 1 && field.front() == '=') {
    const FormulaTranslation translation = TranslateCommonFormula(
        field, [&sink](Position target, bool column, bool row) { return sink.ReferenceText(target, column, row); });
    if (translation.translated) return sink.Formula(at, translation.text, CachedValue{});
    sink.Note(at, "formula kept as a label: " + translation.why);
    return sink.Label(at, '\'', field);
  }
  const std::string_view trimmed = Trimmed(field);
  if (trimmed.empty()) return true;
  std::int32_t serial = 0;
  if (IsoDateSerial(trimmed, serial)) {
    sink.WidenColumn(at.column, kImportedDateWidth);
    return sink.Number(at, real::Real::FromInt(serial), NumberFormat{kImportedDateFormat, 0});
  }
  // Numbers padded to their column (fixed width, or written so) are read
  // without their blanks; a label keeps its leading blanks.
  return sink.Entry(at, LooksNumeric(trimmed) ? trimmed : field);
}

}  // namespace exchange
