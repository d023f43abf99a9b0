// Cell entries typed at random: texts made of the pieces that numbers, dates
// and labels are made of, and texts of any bytes. Every entry that is not a
// formula is taken (as a number or a label), its record fits the record
// buffer, and the contents text of the stored cell, typed again into the same
// cell, gives the very same record: editing a cell and pressing Enter
// changes nothing. The sanitizer tree runs this too.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formula/cell_entry.h"
#include "model/cell_record.h"
#include "model/date_entry.h"

namespace entry_test {
namespace {

// Pieces of numbers, of the date patterns (17-jan-87, 1/7, 17-JAN-1987 ...)
// and of labels.
const std::vector<std::string> kPieces = {
    "0",   "1",   "7",   "12",  "31",  "29",  "2",  "1993", "00",   "99",  "2100", "-",   "/",   ".",
    ",",   "+",   "E",   "e",   " ",   "'",   "\"", "^",    "\\",   "Jan", "feb",  "MAR", "Dec", "may",
    "xyz", "1E37", "1E38", "1E-38", "9.999999999999", "$", "%", "(", ")",
};

std::string PieceText(std::mt19937& random) {
  std::string text;
  const int count = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < count; ++i) text += kPieces[random() % kPieces.size()];
  return text;
}

std::string ByteText(std::mt19937& random) {
  std::string text;
  const int length = 1 + static_cast<int>(random() % 255);
  for (int i = 0; i < length; ++i) text += static_cast<char>(1 + random() % 255);
  return text;
}

formula::CellEntryContext Context(char decimal) {
  formula::CellEntryContext context;
  context.compile.separators = {decimal, decimal == ',' ? ';' : ','};
  context.clock = [] { return model::CalendarDate{2026, 12, 22}; };
  return context;
}

std::vector<std::uint8_t> Bytes(const std::uint8_t* record) {
  return {record, record + model::RecordSize(record)};
}

// The formats a cell may hold before the entry: none, the date formats
// (which let date texts in), a number format, and a date format with the
// unprotected bit.
constexpr std::uint8_t kFormats[] = {0, 10, 11, 12, 13, 14, 0x82, 0x8B};

void CheckEntry(const std::string& text, char decimal, std::uint8_t format) {
  if (!text.empty() && text[0] == '=') return;  // formulas have their own tests
  const formula::CellEntryContext context = Context(decimal);
  formula::TextContext text_context;
  text_context.separators.decimal = decimal;
  std::vector<std::uint8_t> first(formula::kRecordBufferSize, 0);
  model::SetRecordFormat(first.data(), format);
  ASSERT_EQ(formula::EnterCellText(text, first.data(), {}, context), 0) << text;
  const model::CellKind kind = model::RecordKind(first.data());
  ASSERT_TRUE(kind == model::CellKind::Number || kind == model::CellKind::Text) << text;
  ASSERT_LE(model::RecordSize(first.data()), static_cast<std::size_t>(formula::kRecordBufferSize)) << text;

  const std::string contents = formula::ContentsText(first.data(), {}, text_context);
  if (contents.empty()) return;  // a label of blanks only shows as nothing
  std::vector<std::uint8_t> again(formula::kRecordBufferSize, 0);
  model::SetRecordFormat(again.data(), model::RecordFormat(first.data()));
  model::SetRecordDecimals(again.data(), model::RecordDecimals(first.data()));
  ASSERT_EQ(formula::EnterCellText(contents, again.data(), {}, context), 0) << contents;
  // A number such as 7.21 in a date-formatted cell shows a text that is
  // also a date pattern (7.21 as 21 July): typed again it is that date.
  std::int32_t serial = 0;
  const int code = format & 0x7F;
  if (code >= 10 && code <= 14 && model::ParseDateText(contents, serial, context.clock)) return;
  EXPECT_EQ(Bytes(again.data()), Bytes(first.data())) << "typed " << text << ", shown " << contents;
}

TEST(RandomEntries, NumbersDatesAndLabelsAreTakenAndReadBack) {
  std::mt19937 random(20261222);
  for (const char decimal : {'.', ','}) {
    for (int i = 0; i < 4000; ++i) {
      CheckEntry(PieceText(random), decimal, kFormats[random() % std::size(kFormats)]);
    }
  }
}

TEST(RandomEntries, AnyBytesAreTakenAndReadBack) {
  std::mt19937 random(1229);
  for (int i = 0; i < 2000; ++i) CheckEntry(ByteText(random), '.', kFormats[random() % std::size(kFormats)]);
}

}  // namespace
}  // namespace entry_test
