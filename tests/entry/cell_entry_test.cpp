// Typed text that is not a formula, entered into a record buffer.
#include <gtest/gtest.h>

#include <string>

#include "model/cell_entry.h"
#include "model/cell_record.h"
#include "model/date_serial.h"
#include "real/real_text.h"

namespace model {
namespace {

constexpr std::uint8_t kDdMmmYy = 10;  // a date format
constexpr std::uint8_t kFixed = 0x01;  // not a date format

// A row states the value or the label, whichever its kind calls for; the other stays empty and is
// not looked at.
struct EntryCase {
  const char* text;
  std::uint8_t format;  // the target cell's own format byte
  char decimal;
  // Put in front only of a label that does not bring its own: with '^' as default, "Total" is
  // stored as "^Total" but "'Total" stays as typed.
  char prefix;          // default label prefix
  CellKind kind;
  const char* value;    // decimal text of the value (NUMBER)
  const char* label;    // stored label (TEXT)
};

// The same text can change kind with its surroundings: "1.5" is a label when the decimal character
// is a comma, and "17-Jan-87" is the number 31794 only in a cell with a date format, with or
// without the unprotected bit.
const EntryCase kEntryCases[] = {
    {"1.5", 0, '.', '\'', CellKind::Number, "1.5", ""},
    {"1,5", 0, ',', '\'', CellKind::Number, "1.5", ""},
    {"1.5", 0, ',', '\'', CellKind::Text, "", "'1.5"},
    {".5", 0, '.', '\'', CellKind::Number, "0.5", ""},
    {"-.5", 0, '.', '\'', CellKind::Number, "-0.5", ""},
    {"1,234", 0, '.', '\'', CellKind::Text, "", "'1,234"},
    {"12 apples", 0, '.', '"', CellKind::Text, "", "\"12 apples"},
    {"2E38", 0, '.', '\'', CellKind::Text, "", "'2E38"},
    {"-2E38", 0, '.', '\'', CellKind::Text, "", "'-2E38"},
    {"9E36", 0, '.', '\'', CellKind::Number, "9E36", ""},
    {"1E37", 0, '.', '\'', CellKind::Number, "1E37", ""},  // at most 1E37 is a number
    {"'Total", 0, '.', '^', CellKind::Text, "", "'Total"},
    {"Total", 0, '.', '^', CellKind::Text, "", "^Total"},
    {"\"Right", 0, '.', '\'', CellKind::Text, "", "\"Right"},
    {"\\-", 0, '.', '\'', CellKind::Text, "", "\\-"},
    {"", 0, '.', '\'', CellKind::Text, "", "'"},
    {"17-Jan-87", 0, '.', '\'', CellKind::Text, "", "'17-Jan-87"},        // no date format
    {"17-Jan-87", kFixed, '.', '\'', CellKind::Text, "", "'17-Jan-87"},
    {"17-jan-87", kDdMmmYy, '.', '\'', CellKind::Number, "31794", ""},
    {"17-JAN-1987", kDdMmmYy, '.', '\'', CellKind::Number, "31794", ""},
    {"17-jan-87", kDdMmmYy | kUnprotectedBit, '.', '\'', CellKind::Number, "31794", ""},
    {"13-Xyz-87", kDdMmmYy, '.', '\'', CellKind::Text, "", "'13-Xyz-87"},
    {"31/45/87", 14, '.', '\'', CellKind::Text, "", "'31/45/87"},
    {"42", kDdMmmYy, '.', '\'', CellKind::Number, "42", ""},  // a number still
};

TEST(EnterConstantText, TableOfEntries) {
  for (const EntryCase& c : kEntryCases) {
    CellRecord buffer;
    // Format, setup index and decimals belong to the cell and must come through the entry
    // unchanged. The format has to be set first, since it decides whether a date text is read as a
    // date.
    SetRecordFormat(buffer.data(), c.format);
    SetRecordSetupIndex(buffer.data(), 7);
    SetRecordDecimals(buffer.data(), 3);
    // What an earlier record left in the buffer must not survive.
    const std::uint8_t area[20] = {};
    buffer.SetFormulaArea(area);
    buffer.SetTextPart("leftover");
    // A fixed clock keeps the machine's date out of the test; the dates in the table all name
    // their year.
    EnterConstantText(c.text, buffer.data(), {c.decimal, c.prefix, [] { return CalendarDate{1993, 6, 15}; }});
    const std::uint8_t* r = buffer.data();
    const std::string what = std::string("\"") + c.text + '"';
    EXPECT_EQ(RecordKind(r), c.kind) << what;
    EXPECT_EQ(RecordFormat(r), c.format) << what;
    EXPECT_EQ(RecordSetupIndex(r), 7) << what;
    EXPECT_EQ(RecordDecimals(r), 3) << what;
    EXPECT_EQ(FormulaLength(r), 0u) << what;
    if (c.kind == CellKind::Number) {
      real::Real expected;
      ASSERT_EQ(real::ReadReal(c.value, expected), 0);
      // Compared byte by byte, so a value that is merely close does not pass.
      EXPECT_EQ(RecordValue(r).Bytes(), expected.Bytes()) << what;
      EXPECT_EQ(TextLength(r), 0u) << what;
      EXPECT_EQ(RecordSize(r), kBlankRecordSize) << what;
    } else {
      // A label must not keep a number in the value bytes either.
      EXPECT_TRUE(RecordValue(r).IsZero()) << what;
      EXPECT_EQ(RecordText(r), c.label) << what;
    }
  }
}

TEST(EnterConstantText, DateWithoutYearTakesTheClocksYear) {
  CellRecord buffer;
  SetRecordFormat(buffer.data(), kDdMmmYy);
  // The year 2031 is 131 counted from 1900, and "1/7" is month first, so the serial is that of
  // January 7.
  EnterConstantText("1/7", buffer.data(), {'.', '\'', [] { return CalendarDate{2031, 12, 31}; }});
  EXPECT_EQ(RecordValue(buffer.data()).ToDouble(), DateSerial(131, 1, 7));
}

TEST(EnterConstantText, LongLabelIsCutTo255WithItsPrefix) {
  CellRecord buffer;
  const std::string text(255, 'x');
  // The default prefix takes one of the 255 places, so only 254 of the 255 letters remain.
  EnterConstantText(text, buffer.data(), {});
  EXPECT_EQ(TextLength(buffer.data()), kMaxPartLength);
  EXPECT_EQ(RecordText(buffer.data()), "'" + std::string(254, 'x'));
  // This text is 255 long with its own prefix already in it, so nothing is added and nothing is
  // cut.
  EnterConstantText("'" + std::string(254, 'y'), buffer.data(), {});
  EXPECT_EQ(RecordText(buffer.data()), "'" + std::string(254, 'y'));
}

}  // namespace
}  // namespace model
