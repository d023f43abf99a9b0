// 1-2-3 files written by other programs, read into the worksheet: the
// cells, formulas and values that another reader's CSV of each file gives,
// and what damaged files do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "frame/modules/exchange/lotus_records.h"
#include "model/column_widths.h"
#include "model/date_serial.h"
#include "tests/exchange/lotus_fixture.h"

namespace exchange {
namespace {

// A date as the expected files write it (2024/01/15 or 02/28/1900), as a
// serial; 0 when the text is no date.
int DateText(const std::string& text) {
  int a = 0, b = 0, c = 0;
  char s1 = 0, s2 = 0;
  std::istringstream in(text);
  if (!(in >> a >> s1 >> b >> s2 >> c) || s1 != '/' || s2 != '/' || !in.eof()) return 0;
  const int year = a > 31 ? a : c;
  const int month = a > 31 ? b : a;
  const int day = a > 31 ? c : b;
  return model::DateSerial(year - model::kBaseYear, month, day);
}

class LotusRead : public LotusTest {
 protected:
  // Compares every cell that the expected CSV gives with the worksheet:
  // numbers to the precision written, dates as serials, #N/A as an error
  // cell, texts as the label without its prefix. Texts with bytes outside
  // ASCII are left to the code-page test; `skip` lists cells whose
  // expectation the other program gets wrong.
  void ExpectCells(const std::string& expected_csv, const std::vector<std::string>& skip = {}) {
    const int compared = ForEachExpectedField(LotusSample(expected_csv), skip,
                                              [&](const std::string& address, int, int, const std::string& want) {
                                                ExpectCell(address, want);
                                              });
    EXPECT_GT(compared, 20) << expected_csv;
  }

  void ExpectCell(const std::string& address, const std::string& want) {
    SCOPED_TRACE(address + " expected " + want + ", contents " + Contents(address));
    const model::CellKind kind = Kind(address);
    char* end = nullptr;
    const double number = std::strtod(want.c_str(), &end);
    if (want == "#N/A") {
      EXPECT_EQ(kind, model::CellKind::Error);
    } else if (kind == model::CellKind::Text) {
      EXPECT_EQ(Contents(address).substr(1), want);
    } else if (end != want.c_str() && *end == '\0') {
      ASSERT_TRUE(kind == model::CellKind::Number || kind == model::CellKind::Formula);
      EXPECT_NEAR(Value(address), number, WrittenPrecision(want));
    } else {
      const int serial = DateText(want);
      ASSERT_NE(serial, 0) << "neither a number, a date nor a label";
      EXPECT_EQ(Value(address), serial);
    }
  }
};

// The probe file of operators, functions and references: the texts our
// formulas get, the values stored with them, and the same values again
// when our engine recalculates them.
TEST_F(LotusRead, OperatorAndFunctionProbesKeepTheirValues) {
  ASSERT_EQ(Import(LotusSample("formula_ops.wk1")), 0);
  struct Probe {
    const char* cell;
    const char* contents;
  };
  const Probe probes[] = {
      {"B4", "=$C$2;1+$D$2;1"},
      {"B5", "=($C$2;1-$D$2;1)/$D$2;1"},
      {"B7", "=(-$C$2;1)^2"},
      {"B8", "=~($C$2;1>$D$2;1&$D$3;1=0)"},
      {"B9", "=$C$2;1<>$D$2;1|$C$3;1<=0"},
      {"B10", "=@SUM($C$2;1..$D$3;1,7)"},
      {"B15", "=@ROUND($C$2;1/3,2)"},
      {"B19", "=@DATE(124,1,15)"},
      {"B20", "=@YEAR(45306)"},
      {"B22", "=@ERROR"},
      {"B24", "=@ISERR($C$2;1)"},
      {"B26", "=C2;1+D2;1"},
      {"B27", "=C99;1"},
      {"B28", "=$C2;1*2"},
      {"B29", "=@SUM(C2;1..D3;1)"},
      // @NA and @ISNA have no counterpart: NA becomes an error, @ISNA its value.
      {"B21", "=@ERROR"},
      {"B23", "0"},
      {"B31", "=@ERROR"},
      {"B32", "=@ERROR"},
      {"B34", "\"right"},
      {"C34", "^ctr"},
      {"D34", "\\-"},
      {"B37", "-32768"},
  };
  for (const Probe& p : probes) EXPECT_EQ(Contents(p.cell), p.contents) << p.cell;
  // 1-2-3's day 60 is the 29 February 1900 that the other program cannot show.
  EXPECT_EQ(Value("B30"), 60);
  EXPECT_EQ(Contents("B36").size(), 240u);
  // The other program shows the byte 0xE9 of C35 as "?".
  ExpectCells("formula_ops.wk1.expected.csv", {"B30", "C35"});
  state.recalc.RecalculateByKey();
  ExpectCells("formula_ops.wk1.expected.csv", {"B30", "C35"});
  EXPECT_TRUE(Noted("cell 20:1: formula kept as its value: @NA has no counterpart here"));
  EXPECT_TRUE(Noted("cell 22:1: formula kept as its value: @ISNA has no counterpart here"));
  EXPECT_TRUE(Noted("cell 30:1: NA is read as an error (ERR)"));
}

TEST_F(LotusRead, SamplesOfOtherWritersGiveTheirExpectedCells) {
  for (const char* name : {"mixed.formulas.wk1", "mixed.formulas.wks", "mixed.sheetjs.wk1", "wide.sheetjs.wk1"}) {
    SCOPED_TRACE(name);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    report = ExchangeReport{};
    ASSERT_EQ(Import(LotusSample(name)), 0);
    ExpectCells(std::string(name) + ".expected.csv");
    state.recalc.RecalculateByKey();
    ExpectCells(std::string(name) + ".expected.csv");
  }
  // The last file has 300 columns, 44 more than a 1-2-3 sheet: they fit
  // ours, and the report says that the file passes 1-2-3's limit.
  EXPECT_TRUE(Noted("264 cells lie past column IV or row 8192, where a 1-2-3 sheet ends"));
}

TEST_F(LotusRead, FormulasDatesAndFormatsOfTheMixedSample) {
  ASSERT_EQ(Import(LotusSample("mixed.formulas.wk1"), "B3"), 0);
  // A1 of the file lands on B3, relative references stay relative.
  EXPECT_EQ(Contents("H4"), "=C4;1*D4;1");
  EXPECT_EQ(Contents("C11"), "=@SUM($C$4;1..$C$10;1)");
  EXPECT_EQ(Contents("H11"), "=@ROUND(@SUM($H$4;1..$H$10;1),2)");
  // Dates carry 1-2-3's DD-MMM-YY format, the others its default.
  EXPECT_EQ(model::RecordFormat(Cell("E4")) & 0x7F, 10);
  EXPECT_EQ(Value("E4"), 45306);
  EXPECT_EQ(model::RecordFormat(Cell("C4")) & 0x7F, 0);
  EXPECT_TRUE(report.Empty()) << Notes().front();
}

// Code page 437 bytes pass through as they are: the byte 0x82 is é here
// and in the file; a byte that 1-2-3 means otherwise shows as its cp437 glyph.
TEST_F(LotusRead, LabelBytesPassThrough) {
  ASSERT_EQ(Import(LotusSample("formula_ops.wk1")), 0);
  EXPECT_EQ(Contents("B35"), "'Caf\x82");
  EXPECT_EQ(Contents("C35"), "'Caf\xE9");
}

// ---------------------------------------------------------------------------
// Damaged and hostile files: each gives an error or a partial import that
// says what it skipped.

std::string Record(std::uint16_t type, std::string body) {
  std::string r;
  r += static_cast<char>(type & 0xFF);
  r += static_cast<char>(type >> 8);
  r += static_cast<char>(body.size() & 0xFF);
  r += static_cast<char>(body.size() >> 8);
  return r + body;
}
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
const std::string kBof = Record(0x00, Bytes({0x06, 0x04}));
const std::string kEof = Record(0x01, "");
// INTEGER 7 at column, row.
std::string Integer(int column, int row, int value = 7) {
  return Record(0x0D, Bytes({0xFF, column & 0xFF, column >> 8, row & 0xFF, row >> 8, value & 0xFF, (value >> 8) & 0xFF}));
}

TEST_F(LotusRead, DamagedFilesSayWhatWasSkipped) {
  struct Case {
    const char* what;
    std::string file;
    int error;
    const char* note;   // a part of one report line ("" for none)
    int integers;       // INTEGER cells that made it
  };
  const std::string formula_head = Bytes({0xFF, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const Case cases[] = {
      {"empty", "", kUnreadableFileError, "not a 1-2-3 worksheet", 0},
      {"another format", "ID;PWXL\r\n", kUnreadableFileError, "not a 1-2-3 worksheet", 0},
      {"Symphony", Record(0x00, Bytes({0x05, 0x04})) + kEof, kUnreadableFileError, "not a 1-2-3 worksheet", 0},
      {"short BOF", Record(0x00, Bytes({0x06})) + kEof, kUnreadableFileError, "not a 1-2-3 worksheet", 0},
      {"password", kBof + Record(0x37, "x") + Integer(0, 0) + kEof, kUnreadableFileError, "password", 0},
      {"complete", kBof + Integer(0, 0) + kEof, 0, "", 1},
      {"no EOF", kBof + Integer(0, 0), 0, "no end record", 1},
      {"cut in a header", kBof + Integer(0, 0) + Bytes({0x0D, 0x00}), 0, "ends inside a record at byte 17", 1},
      {"length past the end", kBof + Integer(0, 0) + Record(0x0D, "").substr(0, 2) + Bytes({0xFF, 0xFF}) + "abc", 0,
       "ends inside a record at byte 17", 1},
      {"size 0 cell", kBof + Record(0x0D, "") + Integer(0, 1) + kEof, 0, "damaged INTEGER record at byte 6", 1},
      {"short NUMBER", kBof + Record(0x0E, Bytes({0xFF, 0, 0, 0, 0, 1, 2})) + kEof, 0, "damaged NUMBER", 0},
      {"formula length past its body", kBof + Record(0x10, formula_head + Bytes({0x20, 0x00, 0x03})) + kEof, 0,
       "damaged FORMULA", 0},
      {"bad formula code", kBof + Record(0x10, formula_head + Bytes({0x02, 0x00, 0xEE, 0x03})) + kEof, 0,
       "unknown formula code EEh", 0},
      {"unknown records", kBof + Record(0x7777, "zz") + Record(0x1234, "") + Integer(0, 0) + kEof, 0,
       "2 records of kinds this program does not know", 1},
      {"rows past the worksheet", kBof + Integer(0, 511) + Integer(0, 512) + Integer(0, 8191) + Integer(300, 0) + kEof,
       0, "lies outside the worksheet", 2},
      {"rows past 1-2-3", kBof + Integer(0, 9000) + kEof, 0, "past column IV or row 8192", 0},
      {"records after EOF", kBof + Integer(0, 0) + kEof + Integer(0, 1), 0, "", 1},
      {"label without NUL", kBof + Record(0x0F, Bytes({0xFF, 0, 0, 0, 0}) + "'abc") + kEof, 0, "", 0},
      {"empty NAME", kBof + Record(0x0B, std::string(24, '\0')) + kEof, 0, "damaged NAME", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    report = ExchangeReport{};
    EXPECT_EQ(Import(c.file), c.error);
    if (*c.note != '\0') {
      EXPECT_TRUE(Noted(c.note)) << (report.Empty() ? "no notes" : Notes().front());
    } else {
      EXPECT_TRUE(report.Empty()) << Notes().front();
    }
    int integers = 0;
    state.worksheet.cells.ForEachCell([&](model::CellAddress, model::RecordHandle h) {
      const std::uint8_t* r = state.worksheet.cells.MapRecord(h);
      integers += model::RecordKind(r) == model::CellKind::Number && model::RecordValue(r).ToDouble() == 7;
    });
    EXPECT_EQ(integers, c.integers);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(LotusRead, StringResultsRangeNamesAndWidths) {
  const std::string formula = Record(0x10, Bytes({0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 5, 0, 6, 'h', 'i', 0,
                                                  3}));
  const std::string result = Record(0x33, Bytes({0xFF, 1, 0, 0, 0}) + "hi" + std::string(1, '\0'));
  const std::string name = Record(0x0B, std::string("TOTALS_OF_YEAR") + std::string(2, '\0') +
                                            Bytes({0, 0, 1, 0, 2, 0, 3, 0}));
  ASSERT_EQ(Import(kBof + Record(0x08, Bytes({1, 0, 14})) + name + formula + result + kEof, "C2"), 0);
  EXPECT_EQ(Kind("D2"), model::CellKind::TxtForm);
  EXPECT_EQ(Contents("D2"), "=\"hi\"");
  EXPECT_EQ(model::RecordText(Cell("D2")), "hi");
  EXPECT_EQ(model::ColumnWidthOn(state.Settings().CurrentView().widths, 0, 3, 9), 14);
  const model::RangeName* range = state.worksheet.names.Find("TOTALS_OF_");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->first, At("C3"));
  EXPECT_EQ(range->last, At("E5"));
  EXPECT_TRUE(Noted("range name TOTALS_OF_YEAR cut to its first 10 characters"));
}

}  // namespace
}  // namespace exchange
