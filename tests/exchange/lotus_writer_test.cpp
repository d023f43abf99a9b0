// Worksheet cells written as 1-2-3 files: the records and their bytes, what
// the report lists, the way back through our reader, and an independent
// reader (wks2csv of libwps; Gnumeric's ssconvert where installed) on what
// we wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "frame/modules/exchange/lotus_records.h"
#include "model/column_widths.h"
#include "tests/exchange/lotus_fixture.h"

namespace exchange {
namespace {

struct Written {
  std::uint16_t type;
  int column;
  int row;
  std::span<const std::uint8_t> body;
};

std::vector<Written> Records(const std::string& file) {
  std::vector<Written> records;
  RecordCursor cursor({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()});
  RecordView r;
  while (cursor.Next(r)) {
    const bool cell = r.type >= 0x0C && r.type <= 0x10;
    records.push_back({r.type, cell ? r.Column() : -1, cell ? r.Row() : -1, r.body});
  }
  EXPECT_FALSE(cursor.truncated());
  return records;
}

const Written* CellRecord(const std::vector<Written>& records, int column, int row) {
  for (const Written& w : records)
    if (w.column == column && w.row == row && w.type != 0x33) return &w;
  return nullptr;
}

class LotusWrite : public LotusTest {
 protected:
  void Format(std::string_view address, std::uint8_t format, std::uint8_t decimals) {
    state.worksheet.cells.SetCellFormat(At(address), Cell(address), format, decimals);
  }
  // A sheet with every kind of cell the format carries.
  void Fill() {
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "'left"},   {"B1", "\"right"},      {"C1", "^centre"},         {"D1", "\\-"},
        {"A2", "32767"},   {"B2", "32768"},        {"C2", "-32767"},          {"D2", "1.5"},
        {"A3", "1E+20"},   {"B3", "-0.000125"},    {"C3", "45306"},           {"D3", "0.25"},
        {"A4", "=A2+B2"},  {"B4", "=@SUM(A2..D2)"}, {"C4", "=@IF(A2>0,\"yes\",\"no\")"},
        {"D4", "=@ERROR"}, {"A5", "=$A$2*-B$2"},   {"B5", "=@ROUND(D2/3,2)"}, {"C5", "=@YEAR(C3)"},
        {"D5", "=@CHOOSE(2,10,20,30)"},
    };
    for (const auto& [address, text] : cells) Type(address, text);
    Format("C3", 10, 0);   // DD-MMM-YY
    Format("D3", 3, 1);    // percent
    Format("D2", 0x88, 2); // unprotected currency
    state.Settings().CurrentView().widths.push_back({-1, 1, 14});
    state.worksheet.names.DefineRangeName("PRICES", true, At("A2"), At("D2"));
    report = ExchangeReport{};
  }
};

TEST_F(LotusWrite, RecordsCarryEachCellAsItsKind) {
  Fill();
  const std::string file = Export("A1", "D5");
  const std::vector<Written> records = Records(file);
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records.front().type, 0x00);
  EXPECT_EQ(ReadU16(records.front().body.data()), kWk1Revision);
  EXPECT_EQ(records[1].type, 0x06);  // the range of the cells written: A1..D5
  EXPECT_EQ(std::vector<std::uint8_t>(records[1].body.begin(), records[1].body.end()),
            (std::vector<std::uint8_t>{0, 0, 0, 0, 3, 0, 4, 0}));
  EXPECT_EQ(records.back().type, 0x01);

  struct Expect {
    int column;
    int row;
    std::uint16_t type;
    std::uint8_t format;
  };
  const Expect expected[] = {
      {0, 0, 0x0F, 0xFF}, {0, 1, 0x0D, 0xFF}, {1, 1, 0x0E, 0xFF}, {2, 1, 0x0D, 0xFF},
      {3, 1, 0x0E, 0x22}, {0, 2, 0x0E, 0xFF}, {2, 2, 0x0E, 0xF2}, {3, 2, 0x0E, 0xB1},
      {0, 3, 0x10, 0xFF}, {2, 3, 0x10, 0xFF}, {3, 3, 0x10, 0xFF},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(std::to_string(e.column) + "," + std::to_string(e.row));
    const Written* w = CellRecord(records, e.column, e.row);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->type, e.type);
    EXPECT_EQ(w->body[0], e.format);
  }
  // Labels keep their prefixes; a text result follows its formula.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CellRecord(records, 1, 0)->body.data()) + 5), "\"right");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CellRecord(records, 3, 0)->body.data()) + 5), "\\-");
  const Written* text_formula = CellRecord(records, 2, 3);
  EXPECT_EQ(ClassifyDouble(ReadDouble(text_formula->body.data() + 5)), LotusValueKind::kStringResult);
  const auto after = std::find_if(records.begin(), records.end(), [&](const Written& w) { return &w == text_formula; });
  ASSERT_NE(after + 1, records.end());
  EXPECT_EQ((after + 1)->type, 0x33);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>((after + 1)->body.data()) + 5), "yes");
  EXPECT_EQ(ClassifyDouble(ReadDouble(CellRecord(records, 3, 3)->body.data() + 5)), LotusValueKind::kErr);
  // Column B is 14 wide, the name PRICES covers A2..D2.
  bool width = false;
  bool name = false;
  for (const Written& w : records) {
    width |= w.type == 0x08 && ReadU16(w.body.data()) == 1 && w.body[2] == 14;
    name |= w.type == 0x0B && std::string(reinterpret_cast<const char*>(w.body.data())) == "PRICES" &&
            ReadU16(w.body.data() + 16) == 0 && ReadU16(w.body.data() + 18) == 1 && ReadU16(w.body.data() + 20) == 3;
  }
  EXPECT_TRUE(width);
  EXPECT_TRUE(name);
  EXPECT_EQ(Notes(), std::vector<std::string>{"a 1-2-3 file holds one page: the page of A1;1 was written"});
}

// What we write and read back is what we had: contents, values, formats,
// widths and names, for both file types.
TEST_F(LotusWrite, OurReaderGivesBackWhatWasWritten) {
  for (LotusFileType type : {LotusFileType::kWk1, LotusFileType::kWks}) {
    SCOPED_TRACE(type == LotusFileType::kWk1 ? "WK1" : "WKS");
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    Fill();
    std::map<std::string, std::tuple<std::string, double, int, int>> before;
    for (int row = 1; row <= 5; ++row) {
      for (const char* column : {"A", "B", "C", "D"}) {
        const std::string a = column + std::to_string(row);
        before[a] = {Contents(a), Value(a), model::RecordFormat(Cell(a)), model::RecordDecimals(Cell(a))};
      }
    }
    const std::string file = Export("A1", "D5", type);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    ASSERT_EQ(Import(file), 0);
    for (const auto& [address, cell] : before) {
      SCOPED_TRACE(address);
      const auto& [contents, value, format, decimals] = cell;
      if (type == LotusFileType::kWks && address == "C4") {
        // A WKS file holds neither string constants nor text results.
        EXPECT_EQ(Contents(address), "'yes");
        continue;
      }
      EXPECT_EQ(Contents(address), contents);
      EXPECT_EQ(Value(address), value);
      // Currency without separators comes back with them (1-2-3 has only those).
      EXPECT_EQ(model::RecordFormat(Cell(address)), format == 0x88 ? 0x08 : format);
      EXPECT_EQ(model::RecordDecimals(Cell(address)), decimals);
    }
    EXPECT_EQ(model::ColumnWidthOn(state.Settings().CurrentView().widths, 0, 1, 9), 14);
    ASSERT_NE(state.worksheet.names.Find("PRICES"), nullptr);
    EXPECT_EQ(state.worksheet.names.Find("PRICES")->last, At("D2"));
  }
}

TEST_F(LotusWrite, WhatOneSheetCannotHoldIsListed) {
  Type("A1", "1");
  Type("IV1", "'last column");
  Type("IW1", "'one too far");
  Type("IX2", "5");
  Type("A2", "=@FACT(3)");
  Type("B2", "=A1;2+1");
  Type("C2", "'" + std::string(250, 'x'));
  Type("D2", "=@TODAY");
  Type("A3", "=#*2");
  Type("A1;2", "2");
  Type("B1;2", "3");
  const std::string file = Export("A1;1", "IX3;2");
  const std::vector<Written> records = Records(file);
  EXPECT_NE(CellRecord(records, 255, 0), nullptr);
  EXPECT_EQ(CellRecord(records, 256, 0), nullptr);
  // The formulas that 1-2-3 cannot express are written as their values.
  EXPECT_EQ(CellRecord(records, 0, 1)->type, 0x0D);
  EXPECT_EQ(CellRecord(records, 1, 1)->type, 0x0D);
  EXPECT_EQ(CellRecord(records, 2, 1)->body.size(), 5u + 240 + 1);
  const std::vector<std::string> expected{
      "a 1-2-3 file holds one page: the page of A1;1 was written",
      "cell 0:256: lies past column IV, the last column of a 1-2-3 sheet: left out",
      "cell 1:0: formula written as its value: @FACT has no counterpart in 1-2-3",
      "cell 1:1: formula written as its value: refers to another page",
      "cell 1:2: label of 251 bytes cut to the 240 of a 1-2-3 label",
      "cell 1:3: formula written as its value: @TODAY has no counterpart in 1-2-3",
      "cell 1:257: lies past column IV, the last column of a 1-2-3 sheet: left out",
      "cell 2:0: formula written as its value: the substitution value # has no counterpart in 1-2-3",
      "2 cells on the block's other pages were left out",
  };
  EXPECT_EQ(Notes(), expected);
}

// ---------------------------------------------------------------------------
// Independent readers of what we write.

class LotusPeers : public LotusWrite {
 protected:
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tblite_lotus_" + std::to_string(::getpid()) + "_" + name)).string();
    std::ofstream(path, std::ios::binary) << bytes;
    paths_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& p : paths_) std::filesystem::remove(p);
  }
  std::vector<std::string> paths_;
};

// libwps's wks2csv shows formulas in its own syntax with -F (its rows one
// higher than 1-2-3's, ERR as NA(), numbers in %g and without their
// formats, dates and percentages with theirs, and a text result as nan).
TEST_F(LotusPeers, Wks2csvReadsOurFormulasAndValues) {
  if (!Installed("wks2csv")) GTEST_SKIP() << "wks2csv (Debian package libwps-tools) is not installed";
  Fill();
  for (LotusFileType type : {LotusFileType::kWk1, LotusFileType::kWks}) {
    const bool wk1 = type == LotusFileType::kWk1;
    SCOPED_TRACE(wk1 ? "WK1" : "WKS");
    const std::string path = WriteFile(wk1 ? "peer.wk1" : "peer.wks", Export("A1", "D5", type));
    const CommandRun formulas = RunCommand("wks2csv -F " + path + " 2>/dev/null");
    ASSERT_TRUE(formulas.ran) << formulas.output;
    const std::string head =
        "Col1,Col2,Col3,Col4\n"
        "\"left\",\"right\",\"centre\",\"-\"\n"
        "\"32767\",\"32768\",\"-32767\",\"1.5\"\n"
        "\"1e+20\",\"-0.000125\",\"01/15/24\",\"25%\"\n";
    const std::string expected =
        head +
        (wk1 ? "\"=A3+B3\",\"=Sum(A3:D3)\",\"=IF(A3>0;\"\"yes\"\";\"\"no\"\")\",\"=NA()\"\n"
             : "\"=A3+B3\",\"=Sum(A3:D3)\",\"yes\",\"=NA()\"\n") +
        "\"=$A$3*-B$3\",\"=Round(D3/3;2)\",\"=Year(C4)\",\"=Choose(1;10;20;30)\"\n\n";
    EXPECT_EQ(formulas.output, expected);
    const CommandRun values = RunCommand("wks2csv " + path + " 2>/dev/null");
    ASSERT_TRUE(values.ran);
    EXPECT_EQ(values.output, head + (wk1 ? "\"65535\",\"32769.5\",\"nan\",\"nan\"\n"
                                         : "\"65535\",\"32769.5\",\"yes\",\"nan\"\n") +
                                 "\"-1.07371e+09\",\"0.5\",\"124\",\"20\"\n\n");
  }
}

TEST_F(LotusPeers, GnumericReadsOurFile) {
  if (!Installed("ssconvert")) GTEST_SKIP() << "ssconvert (Gnumeric) is not installed";
  Fill();
  const std::string wk1 = WriteFile("gnumeric.wk1", Export("A1", "D5"));
  const std::string csv = wk1 + ".csv";
  paths_.push_back(csv);
  ASSERT_TRUE(RunCommand("ssconvert " + wk1 + " " + csv + " 2>/dev/null").ran);
  std::ifstream in(csv);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("left,right,centre"), std::string::npos) << text;
  EXPECT_NE(text.find("65535"), std::string::npos) << text;
}

}  // namespace
}  // namespace exchange
