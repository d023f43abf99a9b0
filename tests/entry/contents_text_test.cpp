// Entries that are formulas, and the contents text of every kind of cell.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "formula/cell_entry.h"
#include "tests/entry/sheet_fixture.h"

namespace entry_test {
namespace {

TEST(EnterCellText, FormulaIsCompiledAndOtherTextIsNot) {
  Sheet sheet;
  EXPECT_EQ(sheet.Put("A1", "=1+2"), 0);
  EXPECT_EQ(sheet.Kind("A1"), model::CellKind::Formula);
  EXPECT_EQ(model::OwnAddress(sheet.Record("A1")), Sheet::At("A1"));
  EXPECT_EQ(sheet.Put("A2", "1+2"), 0);
  EXPECT_EQ(sheet.Kind("A2"), model::CellKind::Text);
  EXPECT_EQ(model::RecordText(sheet.Record("A2")), "'1+2");
}

TEST(EnterCellText, SyntaxErrorGivesThePositionAndStoresNothing) {
  Sheet sheet;
  sheet.Put("A1", "5");
  EXPECT_EQ(sheet.Put("A1", "=1+"), 4);
  EXPECT_EQ(sheet.Put("A1", "=(1"), 4);
  EXPECT_EQ(sheet.Kind("A1"), model::CellKind::Number);
  EXPECT_EQ(sheet.Value("A1"), 5);
}

TEST(EnterCellText, DecimalSeparatorOfTheCompilerServesNumbersToo) {
  formula::CellEntryContext context;
  context.compile.separators = {',', ';'};
  model::CellRecord buffer;
  EXPECT_EQ(formula::EnterCellText("1,5", buffer.data(), {}, context), 0);
  EXPECT_EQ(model::RecordValue(buffer.data()).ToDouble(), 1.5);
  EXPECT_EQ(formula::EnterCellText("1.5", buffer.data(), {}, context), 0);
  EXPECT_EQ(model::RecordKind(buffer.data()), model::CellKind::Text);
}

struct ContentsCase {
  const char* entry;  // entered into B2, nullptr = left empty
  const char* contents;
};

const ContentsCase kContentsCases[] = {
    {nullptr, ""},
    {"1.5", "1.5"},
    {"-42", "-42"},
    {"'Total", "'Total"},
    {"Total", "'Total"},
    {"\\-", "\\-"},
    {"=A1+1", "=A1;1+1"},  // addresses read back with their page
    {"=@SUM(A1..C3)*2", "=@SUM(A1;1..C3;1)*2"},
    {"=\"ab\"+\"cd\"", "=\"ab\"+\"cd\""},  // a text formula shows its formula
    {"=1/0", "=1/0"},                      // and so does an error cell
};

TEST(ContentsText, TableOfCells) {
  for (const ContentsCase& c : kContentsCases) {
    Sheet sheet;
    if (c.entry != nullptr) {
      sheet.Enter("B2", c.entry);
    }
    EXPECT_EQ(sheet.Contents("B2"), c.contents) << (c.entry ? c.entry : "(empty)");
  }
}

// In a cell with a date format, a number whose text would read back as a
// date (3.9: March 9) gets a plus sign, so that editing the cell (F2,
// Enter) keeps the number; texts that read as no date stay as they are.
TEST(ContentsText, ANumberInADateCellReadsBackAsTheSameNumber) {
  struct DateCellCase {
    double value;
    const char* contents;
  };
  const DateCellCase cases[] = {
      {3.9, "+3.9"}, {12.25, "+12.25"}, {2.29, "+2.29"}, {46000, "46000"}, {3.95, "3.95"}, {-3.9, "-3.9"}, {0.5, "0.5"},
  };
  for (const DateCellCase& c : cases) {
    model::CellRecord record = model::CellRecord::Number(real::Real::FromDouble(c.value));
    model::SetRecordFormat(record.data(), model::kFirstDateFormat);
    const std::string contents = formula::ContentsText(record.data(), {}, {});
    EXPECT_EQ(contents, c.contents) << c.value;
    model::CellRecord again;
    model::SetRecordFormat(again.data(), model::kFirstDateFormat);
    ASSERT_EQ(formula::EnterCellText(contents, again.data(), {}, {}), 0);
    EXPECT_EQ(model::RecordKind(again.data()), model::CellKind::Number) << contents;
    EXPECT_EQ(model::RecordValue(again.data()), model::RecordValue(record.data())) << contents;
  }
}

TEST(ContentsText, NumberIsItsGeneralFormUnlessThatLosesDigits) {
  model::CellRecord big = model::CellRecord::Number(real::Real::FromDouble(1.25e30));
  EXPECT_EQ(formula::ContentsText(big.data(), {}, {}), "1.25E+30");
  formula::TextContext comma;
  comma.separators.decimal = ',';
  model::CellRecord half = model::CellRecord::Number(real::Real::FromDouble(0.5));
  EXPECT_EQ(formula::ContentsText(half.data(), {}, comma), "0,5");
  // The general form would show 0.3333333333: editing the cell would cut
  // the number to ten decimals.
  model::CellRecord third = model::CellRecord::Number(real::Real::FromInt(1) / real::Real::FromInt(3));
  EXPECT_EQ(formula::ContentsText(third.data(), {}, {}), "0.3333333333335");
  // A zero exponent byte is zero whatever the other value bytes hold.
  model::CellRecord zero = model::CellRecord::Number(real::Real::FromByteArray({0x00, 0x12, 0x00, 0x00, 0x12, 0x80}));
  EXPECT_EQ(formula::ContentsText(zero.data(), {}, {}), "0");
}

// Editing a number cell and storing the text unchanged keeps the number:
// the contents text of any number, entered again, gives the same record.
TEST(ContentsText, NumberEnteredAgainIsTheSameNumber) {
  std::mt19937_64 random(20261222);
  for (const char decimal : {'.', ','}) {
    formula::TextContext text_context;
    text_context.separators.decimal = decimal;
    formula::CellEntryContext entry_context;
    entry_context.compile.separators = {decimal, decimal == ',' ? ';' : ','};
    for (int i = 0; i < 4000; ++i) {
      const double magnitude = std::pow(10.0, static_cast<double>(static_cast<int>(random() % 60) - 30));
      const double value = (static_cast<double>(random() % 1000000007) / 1000000007.0) * magnitude;
      const model::CellRecord cell = model::CellRecord::Number(real::Real::FromDouble(value));
      const std::string text = formula::ContentsText(cell.data(), {}, text_context);
      model::CellRecord again;
      ASSERT_EQ(formula::EnterCellText(text, again.data(), {}, entry_context), 0) << text;
      ASSERT_EQ(model::RecordKind(again.data()), model::CellKind::Number) << text;
      EXPECT_EQ(model::RecordValue(again.data()).Bytes(), model::RecordValue(cell.data()).Bytes()) << text;
    }
  }
}

TEST(ContentsText, FormatCellAndMarkedErrorRecord) {
  model::CellRecord format = model::CellRecord::Format(0x82, 2);
  EXPECT_EQ(formula::ContentsText(format.data(), {}, {}), "");
  model::CellRecord marked;
  model::SetRecordKind(marked.data(), static_cast<model::CellKind>(formula::kMarkedErrorKind));
  EXPECT_EQ(formula::ContentsText(marked.data(), {}, {}), "[ERROR]");
}

}  // namespace
}  // namespace entry_test
