// 1-2-3 formula byte code to our formula text and our compiled formulas to
// byte code: the texts and codes of each translation, what is refused and
// why, and every shared function through our own compiler and back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/function_table.h"
#include "frame/modules/exchange/lotus_formula_reader.h"
#include "frame/modules/exchange/lotus_formula_writer.h"
#include "frame/modules/exchange/lotus_functions.h"
#include "model/address_text.h"
#include "model/cell_record.h"

namespace exchange {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "0D 00 ..." as bytes.
Bytes Hex(const char* text) {
  Bytes bytes;
  unsigned value = 0;
  int n = 0;
  while (std::sscanf(text, " %2x%n", &value, &n) == 1) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    text += n;
  }
  return bytes;
}

std::string HexText(const Bytes& bytes) {
  std::string text;
  for (std::uint8_t b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%s%02X", text.empty() ? "" : " ", b);
    text += two;
  }
  return text;
}

// References as the worksheet writes them for cells of page 1 (C2 for
// column 2, row 1), nothing for rows our worksheet does not have.
std::string ReferenceText(LotusCell target, bool absolute_column, bool absolute_row) {
  if (target.row > 511) return {};
  return (absolute_column ? "$" : "") + model::ColumnLetters(target.column) + (absolute_row ? "$" : "") +
         std::to_string(target.row + 1);
}

LotusFormulaResult Read(const Bytes& code, LotusCell own = {1, 4}, bool front = true) {
  LotusFormulaContext context{own, ReferenceText, front};
  return LotusFormulaText(code, context);
}

// Our compiler's record for a formula typed into `own` on page 1.
model::CellRecord Compile(const std::string& text, model::CellAddress own) {
  model::CellRecord record;
  formula::CompileContext context;
  context.references.cell_pointer = own;
  const int failed = formula::CompileFormula(text, own, context, record.data());
  EXPECT_EQ(failed, 0) << text;
  return record;
}

LotusCodeResult Write(const std::string& text, model::CellAddress own = {1, 4, 0},
                      LotusExportPlace place = LotusExportPlace{}) {
  const model::CellRecord record = Compile(text, own);
  return LotusFormulaCode(record.data(), own, place);
}

struct ReadCase {
  const char* code;
  const char* text;
};

// The formula cell is B5 (column 1, row 4). A relative word is 0x8000 plus
// the 14-bit offset: 81 80 is one column right, FF BF one row up.
TEST(LotusFormulaRead, TextKeepsTheOrderOfOperations) {
  const ReadCase cases[] = {
      {"05 02 00 05 03 00 0D 05 02 00 0B 03", "=2^3*2"},
      {"05 02 00 05 03 00 05 02 00 0B 0D 03", "=2^(3*2)"},
      // (-C2)^2 in 1-2-3's postfix needs parentheses in ours, where "-"
      // binds less tightly than "^"; -(C2^2) needs none.
      {"01 02 00 01 00 08 05 02 00 0D 03", "=(-$C$2)^2"},
      {"01 02 00 01 00 05 02 00 0D 08 03", "=-$C$2^2"},
      {"05 01 00 05 02 00 0A 05 03 00 0A 03", "=1-2-3"},
      {"05 01 00 05 02 00 0A 05 03 00 0A 04 03", "=(1-2-3)"},
      {"05 01 00 05 02 00 05 03 00 0A 0A 03", "=1-(2-3)"},
      {"05 01 00 05 02 00 05 03 00 0A 09 03", "=1+(2-3)"},
      {"05 01 00 05 02 00 08 0B 03", "=1*-2"},
      {"05 01 00 05 02 00 08 0D 03", "=1^(-2)"},
      {"01 02 80 00 80 01 03 80 00 80 13 01 03 80 01 80 05 00 00 0E 14 16 03", "=~(D5>E5&E6=0)"},
      {"05 01 00 16 05 02 00 14 03", "=~1&2"},
      {"05 01 00 05 02 00 16 0E 03", "=1=(~2)"},
      {"05 01 00 05 02 00 0F 05 03 00 05 04 00 10 15 05 01 00 11 03", "=(1<>2|3<=4)>=1"},
      {"05 00 80 05 00 00 12 03", "=-32768<0"},
      {"00 00 00 00 00 00 00 04 40 05 01 00 13 03", "=2.5>1"},
      {"00 00 00 00 00 00 00 F8 BF 05 02 00 0D 03", "=(-1.5)^2"},
      {"00 40 8C B5 78 1D AF 15 44 03", "=1e+20"},
      {"00 4C CE 61 E3 A7 9D E4 3D 03", "=1.5e-10"},
      {"06 41 42 00 06 63 00 18 03", "=\"AB\"+\"c\""},
      {"01 01 80 FF BF 17 03", "=+C4"},
      // Ranges, each corner with its own flags; relative corners wrap as in
      // 1-2-3 (column 1 - 2 is the last column, IV).
      {"02 00 00 00 00 01 00 09 00 50 01 03", "=@SUM($A$1..$B$10)"},
      {"02 FF BF 00 80 01 00 05 00 50 01 03", "=@SUM(A5..$B$6)"},
      {"01 FE BF 00 80 03", "=IV5"},
  };
  for (const ReadCase& c : cases) {
    const LotusFormulaResult r = Read(Hex(c.code));
    EXPECT_TRUE(r.translated) << c.code << ": " << r.problem;
    EXPECT_EQ(r.text, c.text) << c.code;
  }
}

TEST(LotusFormulaRead, FunctionsTakeOurNamesAndCounting) {
  const ReadCase cases[] = {
      {"05 01 00 05 02 00 2F 03", "=@MOD(1,2)"},
      {"26 03", "=@PI"},
      {"20 03", "=@ERROR"},
      {"37 22 03", "=@INT(@NOW)"},
      {"01 00 00 00 00 05 02 00 3F 03", "=@ROUND($A$1,2)"},
      {"05 2D 00 3E 03", "=@YEAR(45)"},
      {"05 01 00 32 03", "=@ISERR(1)"},
      // @CHOOSE and @MID count from 0 in 1-2-3, from 1 here.
      {"05 00 00 05 07 00 05 08 00 30 03 03", "=@CHOOSE(1,7,8)"},
      {"01 FF BF FC BF 05 01 00 0A 05 07 00 30 02 03", "=@CHOOSE(A1,7)"},
      {"01 FF BF FC BF 05 02 00 0A 05 07 00 30 02 03", "=@CHOOSE(A1-2+1,7)"},
      {"05 01 00 05 02 00 0E 05 07 00 30 02 03", "=@CHOOSE((1=2)+1,7)"},
      {"06 61 62 63 00 05 01 00 05 01 00 49 03", "=@MID(\"abc\",2,1)"},
      {"06 61 00 05 00 00 05 01 00 06 7A 00 6A 03", "=@REPLACE(\"a\",1,1,\"z\")"},
      // One page: our lookups and @INDEX take a page offset of 0.
      {"05 05 00 02 00 00 00 00 01 00 09 00 05 01 00 55 03", "=@VLOOKUP(5,$A$1..$B$10,1,0)"},
      {"02 00 00 00 00 01 00 09 00 05 01 00 05 02 00 62 03", "=@INDEX($A$1..$B$10,1,2,0)"},
      {"02 00 00 00 00 01 00 09 00 63 03", "=@COLS($A$1..$B$10)"},
      {"05 01 00 05 02 00 05 03 00 51 03 03", "=@AVG(1,2,3)"},
      {"06 41 31 00 73 03", "=@@(\"A1\")"},
  };
  for (const ReadCase& c : cases) {
    const LotusFormulaResult r = Read(Hex(c.code));
    EXPECT_TRUE(r.translated) << c.code << ": " << r.problem;
    EXPECT_EQ(r.text, c.text) << c.code;
  }
}

struct ProblemCase {
  const char* code;
  const char* problem;
};

TEST(LotusFormulaRead, WhatCannotBeReadSaysWhy) {
  const ProblemCase cases[] = {
      {"1F 03", "@NA has no counterpart here"},
      {"05 01 00 31 03", "@ISNA has no counterpart here"},
      {"06 61 00 06 61 62 00 05 00 00 4C 03", "@FIND has no counterpart here"},
      {"FE 03", "unknown formula code FEh"},
      {"05 01 00 05 02 00", "damaged formula code (it ends too early)"},
      {"05 01", "damaged formula code (it ends too early)"},
      {"05 01 00 05 02 00 03", "damaged formula code (operands and operators do not match)"},
      {"09 03", "damaged formula code (an operator without its operands)"},
      {"03", "damaged formula code (operands and operators do not match)"},
      {"05 01 00 50 00 03", "damaged formula code (a function with no arguments)"},
      {"05 01 00 50 05 03", "damaged formula code (an operator without its operands)"},
      {"04 03", "damaged formula code (an operator without its operands)"},
      {"02 00 00 00 00 01 00 01 00 03", "a range used as a value"},
      {"02 00 00 00 00 01 00 01 00 05 01 00 09 03", "a range used as a value"},
      {"02 00 00 00 00 01 00 01 00 21 03", "@ABS given a range"},
      {"06 61 22 62 00 03", "string constant with a double quote"},
      {"06 61 0D 62 00 03", "string constant with a line end"},
      {"06 0A 00 03", "string constant with a line end"},
      {"06 61 62", "damaged formula code (it ends too early)"},
      {"00 00 00 00 00 00 00 F0 7F 03", "constant that is not a number"},
      {"00 00 00 00 00 00 00 F0 47 03", "constant too large for a formula"},
      {"01 00 01 00 00 03", "damaged formula code (a reference past the last column or row)"},
      {"01 00 00 00 10 03", "refers to a cell outside the worksheet"},
      {"01 00 00 FF 1F 03", "refers to a cell outside the worksheet"},
  };
  for (const ProblemCase& c : cases) {
    const LotusFormulaResult r = Read(Hex(c.code));
    EXPECT_FALSE(r.translated) << c.code << " gave " << r.text;
    EXPECT_EQ(r.problem, c.problem) << c.code;
  }
  EXPECT_EQ(Read(Hex("02 00 00 00 00 01 00 09 00 63 03"), {1, 4}, false).problem,
            "@COLS reads rows and columns as only the front view shows them");
}

TEST(LotusFormulaRead, LongFormulasAreRefused) {
  Bytes code;
  for (int i = 0; i < 60; ++i) {
    code.insert(code.end(), {0x05, 0x39, 0x30});  // 12345
    if (i > 0) code.push_back(0x09);
  }
  code.push_back(0x03);
  const LotusFormulaResult r = Read(code);
  EXPECT_FALSE(r.translated);
  EXPECT_EQ(r.problem, "formula too long for a cell");
  // Short text, but more tokens than a cell holds: 30 references of 8
  // bytes each.
  code.clear();
  for (int i = 0; i < 30; ++i) {
    code.insert(code.end(), {kLotusCell, 0, 0, 0, 0});
    if (i > 0) code.push_back(0x09);
  }
  code.push_back(kLotusEnd);
  const LotusFormulaResult refs = Read(code);
  EXPECT_LT(refs.text.size(), 255u);
  EXPECT_EQ(refs.problem, "formula too long for a cell");
  // Just below the limit, the text compiles.
  code.clear();
  for (int i = 0; i < 26; ++i) {
    code.insert(code.end(), {kLotusCell, 0, 0, 0, 0});
    if (i > 0) code.push_back(0x09);
  }
  code.push_back(kLotusEnd);
  const LotusFormulaResult fits = Read(code);
  ASSERT_TRUE(fits.translated) << fits.problem;
  Compile(fits.text, {1, 4, 0});
}

TEST(LotusFormulaRead, NumberTextReadsBackAsTheSameValue) {
  for (double v : {0.1, 1.0 / 3.0, 1e20, 1.5e-10, -9876543210.125, 123456789012.0, 4.9150499999999996e-06}) {
    const real::Real r = real::Real::FromDouble(v);
    const std::string text = NumberText(v);
    model::CellRecord record = Compile("=" + text, {0, 0, 0});
    ASSERT_EQ(model::TokenArea(record.data())[0], 0) << text;
    const real::Real back = real::Real::FromBytes(model::TokenArea(record.data()) + 1);
    const bool negative = text.front() == '-';
    EXPECT_EQ(negative ? -back : back, r) << text;
  }
  EXPECT_EQ(NumberText(0.1), "0.1");
  EXPECT_EQ(NumberText(-42), "-42");
}

struct WriteCase {
  const char* text;
  const char* code;
};

// Formulas typed at B5 of page 1, written with A1 of page 1 as 1-2-3's A1.
TEST(LotusFormulaWrite, CodeFollowsOurTokens) {
  const WriteCase cases[] = {
      {"=2^3*2", "05 02 00 05 03 00 0D 05 02 00 0B 03"},
      {"=-C2^2", "01 01 80 FD BF 05 02 00 0D 08 03"},
      {"=(-$C$2)^2", "01 02 00 01 00 08 04 05 02 00 0D 03"},
      {"=~(A1>B1&C1=0)", "01 FF BF FC BF 01 00 80 FC BF 13 01 01 80 FC BF 05 00 00 0E 14 04 16 03"},
      {"=A1<>2|B3<=4", "01 FF BF FC BF 05 02 00 0F 01 00 80 FE BF 05 04 00 10 15 03"},
      {"=+$C5*2.5", "01 02 00 00 80 17 00 00 00 00 00 00 00 04 40 0B 03"},
      {"=\"ab\"+\"c\"", "06 61 62 00 06 63 00 09 03"},
      {"=@SUM(A1..$B$10,7)", "02 FF BF FC BF 01 00 09 00 05 07 00 50 02 03"},
      {"=@SUM(B2..B2)", "02 00 80 FD BF 00 80 FD BF 50 01 03"},
      {"=@ROUND(@PI,2)", "26 05 02 00 3F 03"},
      {"=@ERROR", "20 03"},
      {"=100000", "00 00 00 00 00 00 6A F8 40 03"},
      {"=-32768", "00 00 00 00 00 00 00 E0 40 08 03"},
      {"=@CHOOSE(2,7,8)", "05 01 00 05 07 00 05 08 00 30 03 03"},
      {"=@CHOOSE(A1+1,7)", "01 FF BF FC BF 05 07 00 30 02 03"},
      {"=@CHOOSE((A1+1),7)", "01 FF BF FC BF 05 01 00 09 04 05 01 00 0A 05 07 00 30 02 03"},
      {"=@MID(\"abc\",A1,1)", "06 61 62 63 00 01 FF BF FC BF 05 01 00 0A 05 01 00 49 03"},
      {"=@REPLACE(\"a\",2,1,\"z\")", "06 61 00 05 01 00 05 01 00 06 7A 00 6A 03"},
      {"=@VLOOKUP(5,$A$1..$B$10,1,0)", "05 05 00 02 00 00 00 00 01 00 09 00 05 01 00 55 03"},
      {"=@HLOOKUP(5,$A$1..$B$10,1,(0))", "05 05 00 02 00 00 00 00 01 00 09 00 05 01 00 5A 03"},
      {"=@INDEX(A1..B2,1,1,0)", "02 FF BF FC BF 00 80 FD BF 05 01 00 05 01 00 62 03"},
      {"=@IF(A1;1>0,1,0)", "01 FF BF FC BF 05 00 00 13 05 01 00 05 00 00 3B 03"},
  };
  for (const WriteCase& c : cases) {
    const LotusCodeResult r = Write(c.text);
    EXPECT_TRUE(r.translated) << c.text << ": " << r.problem;
    EXPECT_EQ(HexText(r.code), c.code) << c.text;
  }
}

TEST(LotusFormulaWrite, WhatCannotBeWrittenSaysWhy) {
  struct Case {
    const char* text;
    LotusFileType type;
    const char* problem;
  };
  const Case cases[] = {
      {"=@FACT(3)", LotusFileType::kWk1, "@FACT has no counterpart in 1-2-3"},
      {"=@TODAY", LotusFileType::kWk1, "@TODAY has no counterpart in 1-2-3"},
      {"=A1;2", LotusFileType::kWk1, "refers to another page"},
      {"=@SUM(A1;1..B2;2)", LotusFileType::kWk1, "refers to another page"},
      {"=IW1", LotusFileType::kWk1, "refers to a cell outside the 1-2-3 sheet"},
      {"=#*2", LotusFileType::kWk1, "the substitution value # has no counterpart in 1-2-3"},
      {"=@VLOOKUP(5,A1..B2,1,1)", LotusFileType::kWk1, "@VLOOKUP with a page offset"},
      {"=\"a\"", LotusFileType::kWks, "a string constant cannot be written to a WKS file"},
      {"=@UPPER(A1)", LotusFileType::kWks, "@UPPER cannot be written to a WKS file"},
  };
  for (const Case& c : cases) {
    LotusExportPlace place;
    place.type = c.type;
    const LotusCodeResult r = Write(c.text, {1, 4, 0}, place);
    EXPECT_FALSE(r.translated) << c.text;
    EXPECT_EQ(r.problem, c.problem) << c.text;
  }
  LotusExportPlace right;
  right.view = model::View::Right;
  EXPECT_EQ(Write("=@ROWS($A$1..$A$2)", {1, 4, 0}, right).problem,
            "@ROWS reads rows and columns as 1-2-3 does only in the front view");
}

// A page that does not start at A1;1: references are counted from its
// first corner, and the formula cell's own place does not matter for
// absolute parts.
TEST(LotusFormulaWrite, ReferencesCountFromTheWrittenCorner) {
  LotusExportPlace place;
  place.origin = {2, 3, 4};  // C4;5
  EXPECT_EQ(HexText(Write("=$D$5+D6;5", {3, 5, 4}, place).code), "01 01 00 01 00 01 00 80 00 80 09 03");
  EXPECT_EQ(Write("=B4;5", {3, 5, 4}, place).problem, "refers to a cell outside the 1-2-3 sheet");
  // Seen from the right, columns are pages of the front view.
  place.view = model::View::Right;
  place.origin = {0, 0, 0};
  const model::CellRecord record = [] {
    model::CellRecord r;
    formula::CompileContext context;
    context.references.view = model::View::Right;
    EXPECT_EQ(formula::CompileFormula("=$B$3;1", {0, 4, 1}, context, r.data()), 0);
    return r;
  }();
  EXPECT_EQ(HexText(LotusFormulaCode(record.data(), {0, 4, 1}, place).code), "01 01 00 02 00 03");
}

// Every function both forms share, with constant arguments: into our text,
// through our compiler, and back into the same code.
TEST(LotusFormulaTable, SharedFunctionsGoBothWays) {
  for (const LotusFunction& f : LotusFunctions()) {
    if (f.code == 0) continue;
    SCOPED_TRACE(std::string(f.name));
    const int count = f.arguments < 0 ? 3 : f.arguments;
    Bytes code;
    for (int i = 1; i <= count; ++i) {
      code.insert(code.end(), {kLotusInteger, static_cast<std::uint8_t>(i), 0});
    }
    code.push_back(f.opcode);
    if (f.arguments < 0) code.push_back(static_cast<std::uint8_t>(count));
    code.push_back(kLotusEnd);
    const LotusFormulaResult text = Read(code);
    ASSERT_TRUE(text.translated) << text.problem;
    const LotusCodeResult back = Write(text.text);
    ASSERT_TRUE(back.translated) << text.text << ": " << back.problem;
    EXPECT_EQ(HexText(back.code), HexText(code)) << text.text;
  }
}

}  // namespace
}  // namespace exchange
