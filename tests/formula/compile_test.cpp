// Formula text -> token stream -> formula text, and the error positions of
// the compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formula/function_table.h"
#include "formula/general_text.h"
#include "formula/tokens.h"
#include "sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

// Readable token dump: N<number> C[flags:a1,a2,a3] B[..|..] S"text" #
// F<code>/<count> F<code>, operators and the parenthesis marker by code.
std::string DumpTokens(const std::uint8_t* record) {
  const std::uint8_t* p = Area(record) + kHeaderSize;
  const int length = AreaLength(record) - kHeaderSize;
  std::string out;
  int at = 0;
  auto corner = [](const std::uint8_t* q) {
    return std::to_string(q[0]) + ":" + std::to_string(ReadInt16(q + 1)) + "," +
           std::to_string(ReadInt16(q + 3)) + "," + std::to_string(ReadInt16(q + 5));
  };
  while (at < length) {
    const int size = TokenSize(p + at, length - at);
    if (size == 0) return out + " <damaged>";
    const std::uint8_t* t = p + at;
    if (!out.empty()) out += ' ';
    switch (t[0]) {
      case kNumberToken: out += "N" + GeneralText(real::Real::FromBytes(t + 1), 20); break;
      case kCellToken: out += "C[" + corner(t + 1) + "]"; break;
      case kBlockToken: out += "B[" + corner(t + 1) + "|" + corner(t + 8) + "]"; break;
      case kStringToken:
        out += "S\"" + std::string(reinterpret_cast<const char*>(t + 2), t[1]) + "\"";
        break;
      case kSubstituteToken: out += "#"; break;
      default:
        if (t[0] >= kFirstArgFunction) {
          out += "F" + std::to_string(t[0]) + "/" + std::to_string(t[1]);
        } else if (t[0] >= kFirstFunction) {
          out += "F" + std::to_string(t[0]);
        } else {
          out += std::to_string(t[0]);
        }
    }
    at += size;
  }
  return out;
}

struct CompileCase {
  const char* text;
  const char* tokens;
  const char* formula_text;
};

struct ErrorCase {
  const char* text;
  int position;
};

class CompileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetCellPointer(own);
    sheet.AddName("ONE", At("C5"), At("C5"));
    sheet.AddName("TOT", At("A1"), At("A2"));
    sheet.AddName("TOTAL", At("B1"), At("B2"));
  }
  // Compiles, checks tokens and text, and that the text compiles back to the
  // same bytes.
  void Check(const CompileCase& c) {
    SCOPED_TRACE(c.text);
    std::uint8_t record[kRecordBufferSize] = {};
    ASSERT_EQ(sheet.Compile(c.text, own, record), 0);
    EXPECT_EQ(record[kRecordKind], kFormulaKind);
    EXPECT_EQ(DumpTokens(record), c.tokens);
    const std::string text = sheet.Text(record, own);
    EXPECT_EQ(text, c.formula_text);
    std::uint8_t again[kRecordBufferSize] = {};
    ASSERT_EQ(sheet.Compile(text, own, again), 0) << text;
    EXPECT_EQ(std::vector<std::uint8_t>(record, record + RecordSize(record)),
              std::vector<std::uint8_t>(again, again + RecordSize(again)));
  }

  void CheckError(const ErrorCase& c) {
    SCOPED_TRACE(c.text);
    std::uint8_t record[kRecordBufferSize] = {};
    EXPECT_EQ(sheet.Compile(c.text, own, record), c.position);
  }

  TestSheet sheet;
  CellAddress own = At("C3");
};

TEST_F(CompileTest, TokensAndTextForm) {
  const CompileCase cases[] = {
      {"=1", "N1", "=1"},
      {"=1+2*3", "N1 N2 N3 19 21", "=1+2*3"},
      {"=(1+2)*3", "N1 N2 21 12 N3 19", "=(1+2)*3"},
      {"=-2^2", "N2 N2 18 17", "=-2^2"},
      {"=2^3^2", "N2 N3 18 N2 18", "=2^3^2"},
      {"=1-2-3", "N1 N2 22 N3 22", "=1-2-3"},
      {"=1-(2-3)", "N1 N2 N3 22 12 22", "=1-(2-3)"},
      {"=2*3-1", "N2 N3 19 N1 22", "=2*3-1"},
      {"=1+-2", "N1 N2 17 21", "=1+-2"},
      {"=2^-1", "N2 N1 17 18", "=2^-1"},
      {"=+1", "N1 16", "=+1"},
      {"=((1))", "N1 12 12", "=((1))"},
      {"=~A1=B1", "C[0:-2,-2,0] C[0:-1,-2,0] 23 15", "=~A1;1=B1;1"},
      {"=~A1&B1", "C[0:-2,-2,0] 15 C[0:-1,-2,0] 29", "=~A1;1&B1;1"},
      {"=1=2|3<>4", "N1 N2 23 N3 N4 24 30", "=1=2|3<>4"},
      {"=1<=2&3>=4", "N1 N2 25 N3 N4 27 29", "=1<=2&3>=4"},
      {"=1<2+1>0", "N1 N2 N1 21 26 N0 28", "=1<2+1>0"},
      {"=a1 + b1", "C[0:-2,-2,0] C[0:-1,-2,0] 21", "=A1;1+B1;1"},
      {"=$A$1;$1", "C[7:0,0,0]", "=$A$1;$1"},
      {"=$C3;2", "C[1:2,0,1]", "=$C3;2"},
      {"=SR512;512", "C[0:509,509,511]", "=SR512;512"},
      {"=AA1", "C[0:24,-2,0]", "=AA1;1"},
      {"=@SUM(A1..B2)", "B[0:-2,-2,0|0:-1,-1,0] F202/1", "=@SUM(A1;1..B2;1)"},
      {"=@SUM(B2..A1)", "B[0:-2,-2,0|0:-1,-1,0] F202/1", "=@SUM(A1;1..B2;1)"},
      {"=@SUM($B1..A1)", "B[1:0,-2,0|0:-1,-2,0] F202/1", "=@SUM($A1;1..B1;1)"},
      {"=@SUM(A1..B2,C3)", "B[0:-2,-2,0|0:-1,-1,0] C[0:0,0,0] F202/2",
       "=@SUM(A1;1..B2;1,C3;1)"},
      {"=@ATAN2(1,1)", "N1 N1 F62/2", "=@ATAN2(1,1)"},
      {"=@atan(1)", "N1 F99/1", "=@ATAN(1)"},
      {"=@PI", "F40", "=@PI"},
      {"=@pi*2", "F40 N2 19", "=@PI*2"},
      {"=.5", "N0.5", "=0.5"},
      {"=1.25E+3", "N1250", "=1250"},
      {"=1e-11", "N1E-11", "=1E-11"},
      // Constants the general form would cut keep every digit they have.
      {"=16.99E-9", "N0.000000017", "=0.00000001699"},
      {"=0.123456789012", "N0.123456789", "=0.123456789012"},
      {"=123456789012.5", "N123456789010", "=123456789012.5"},
      {"=1.23456789012E-15", "N1.23456789E-15", "=1.23456789012E-15"},
      {"=\"abc", "S\"abc\"", "=\"abc\""},
      {"=\"a b\"+\"c\"", "S\"a b\" S\"c\" 21", "=\"a b\"+\"c\""},
      {"=#*2", "# N2 19", "=#*2"},
      {"=@IF(A1>0,@ROUND(A1*1.1,2),0)",
       "C[0:-2,-2,0] N0 28 C[0:-2,-2,0] N1.1 19 N2 F61/2 N0 F160/3",
       "=@IF(A1;1>0,@ROUND(A1;1*1.1,2),0)"},
      {"=@@(\"A1\")", "S\"A1\" F106/1", "=@@(\"A1\")"},
      {"=@CHOOSE(2,\"a\",\"b\")", "N2 S\"a\" S\"b\" F210/3", "=@CHOOSE(2,\"a\",\"b\")"},
      {"=@SUM(1,(2))", "N1 N2 12 F202/2", "=@SUM(1,(2))"},
      {"=ONE", "C[0:0,2,0]", "=ONE"},
      {"=@SUM(TOTAL)", "B[0:-1,-2,0|0:-1,-1,0] F202/1", "=@SUM(TOTAL)"},
      {"=@SUM(TOT)", "B[0:-2,-2,0|0:-2,-1,0] F202/1", "=@SUM(TOT)"},
      {"=@SUM($TOTAL)", "B[7:1,0,0|7:1,1,0] F202/1", "=@SUM($TOTAL)"},
      {"=C5*2", "C[0:0,2,0] N2 19", "=ONE*2"},
      // A name stands in only for the reference it reads back as, "$" signs
      // included; otherwise the reference keeps its own.
      {"=@SUM(A1..A$2)", "B[0:-2,-2,0|2:-2,1,0] F202/1", "=@SUM(A1;1..A$2;1)"},
      {"=@SUM($A$1;$1..$A$2;$1)", "B[7:0,0,0|7:0,1,0] F202/1", "=@SUM($TOT)"},
      {"=@SUM($A$1;$1..A2)", "B[7:0,0,0|0:-2,-1,0] F202/1", "=@SUM($A$1;$1..A2;1)"},
      {"=$C5&C4+C5", "C[1:2,2,0] C[0:0,1,0] C[0:0,2,0] 21 29", "=$C5;1&C4;1+ONE"},
      {"=$C$5;$1", "C[7:2,4,0]", "=$ONE"},
      {"=@SUM(C5..C5)", "B[0:0,2,0|0:0,2,0] F202/1", "=@SUM(C5;1..C5;1)"},
  };
  for (const CompileCase& c : cases) Check(c);
}

// Number tokens as a file may carry them: a zero exponent byte is zero
// whatever the other bytes hold.
TEST_F(CompileTest, NumberTokenBytesOfAFileHaveText) {
  struct BytesCase {
    real::Real::ByteArray bytes;
    const char* text;
  };
  const BytesCase cases[] = {
      {{0x00, 0x12, 0x00, 0x00, 0x12, 0x00}, "=0"},
      {{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "=0"},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "=-1.701411835E+38"},
      {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, "=2.938735877056E-39"},
  };
  for (const BytesCase& c : cases) {
    std::uint8_t record[kRecordBufferSize] = {};
    ASSERT_EQ(sheet.Compile("=1", own, record), 0);
    std::copy(c.bytes.begin(), c.bytes.end(), record + kRecordArea + kHeaderSize + 1);
    EXPECT_EQ(sheet.Text(record, own), c.text);
  }
}

TEST_F(CompileTest, FormulaAreaLayout) {
  std::uint8_t record[kRecordBufferSize] = {};
  record[kRecordFormat] = 0x87;
  ASSERT_EQ(sheet.Compile("=1", own, record), 0);
  EXPECT_EQ(AreaLength(record), 23);
  EXPECT_EQ(RecordSize(record), 12 + 23);
  EXPECT_EQ(record[kRecordFormat], 0x87);  // left as the caller set it
  EXPECT_EQ(ReadInt16(Area(record) + kHeaderOwnAddress), 2);
  EXPECT_EQ(ReadInt16(Area(record) + kHeaderOwnAddress + 2), 2);
  EXPECT_TRUE(RecordText(record).empty());

  ASSERT_EQ(sheet.Compile("=@SUM(A1..B2)", own, record), 0);
  EXPECT_EQ(AreaLength(record), 16 + 15 + 2);
  EXPECT_EQ(Area(record)[16 + 15], 202);
  EXPECT_EQ(Area(record)[16 + 16], 1);
}

TEST_F(CompileTest, SecondSeparatorConfiguration) {
  sheet.separators = {',', ':'};
  const CompileCase cases[] = {
      {"=@ROUND(A1:2)", "C[0:-2,-2,0] N2 F61/2", "=@ROUND(A1;1:2)"},
      {"=,5", "N0.5", "=0,5"},
      {"=1,5+2", "N1.5 N2 21", "=1,5+2"},
      {"=@SUM(A1..B2:3,25)", "B[0:-2,-2,0|0:-1,-1,0] N3.25 F202/2", "=@SUM(A1;1..B2;1:3,25)"},
  };
  for (const CompileCase& c : cases) Check(c);
  const ErrorCase errors[] = {
      {"=1,2,3", 7},
      {"=,5+,5+)", 9},
  };
  for (const ErrorCase& c : errors) CheckError(c);
}

TEST_F(CompileTest, ErrorPositions) {
  const ErrorCase cases[] = {
      {"=", 2},
      {"=@SUM()", 8},
      {"=@PI()", 7},
      {"=@ABS(A1..B2)", 5},       // a block given to a function without blocks
      {"=@SUM(A1..B2)+1", 0},     // (valid, for contrast)
      {"=@MOD(1)", 8},            // wrong argument count: the closing parenthesis
      {"=@MOD(1,2,3)", 12},
      {"=SUM(A1)", 2},            // SU is read as a column; no name SUM
      {"=1+", 4},
      {"=(1", 4},
      {"=1)", 4},
      {"=1 2", 3},                // the number "1 2" fails at its space
      {"=A1.B2", 5},              // a single "."
      {"=A1..ZZ1", 6},            // the second corner fails
      {"=A0", 2},
      {"=A513", 2},
      {"=A1;513", 2},
      {"=@FOO(1)", 3},
      {"=1?", 3},
      {"=1E99", 2},               // greater than 1E37
      {"=1E", 4},                 // the conversion fails past the end
      {"=A1..B2", 8},             // a block operand never reduces
      {"=A1..B2+1", 10},
      {"=\"a\"\"b\"", 8},     // two operands in a row
      {"=@SUM(1,,2)", 12},
      // A function that takes arguments is followed by its parenthesis.
      {"=@SUM+1(2)", 6},
      {"=@HOUR-1(2.5)", 7},
      {"=@SUM*5(2,3)", 6},
      {"=@SUM", 6},
      {"=@SUM (1)", 0},
      // Positions count the characters typed, also after numbers that
      // begin with the decimal separator.
      {"=.5+.5+.5+)", 12},
      {"=.5E", 5},
  };
  for (const ErrorCase& c : cases) CheckError(c);
  EXPECT_TRUE(sheet.reported_errors.empty());
}

// Nesting deeper than the parse stack holds fails where it went too deep
// and says why (error 92); one level less compiles. Every other error is
// left to its position alone.
TEST_F(CompileTest, NestingDeeperThanTheParseStackSaysSo) {
  struct DepthCase {
    std::string text;
    int position;  // 0: compiles
  };
  auto nested = [](std::string_view open, int levels, std::string_view inner) {
    std::string text = "=";
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    return text + std::string(static_cast<std::size_t>(levels), ')');
  };
  // A 255-character text holds 126 levels of parentheses at most, fewer of
  // functions, and they fit; a long run of prefix operators is what
  // reaches the stack's depth.
  const DepthCase cases[] = {
      {nested("(", 120, "1"), 0},
      {nested("@ABS(", 42, "1"), 0},
      {nested("(-", 84, "1"), 0},
      {"=" + std::string(232, '-') + "1", 0},
      {"=" + std::string(238, '-') + "1", 241},
      {"=" + std::string(250, '-') + "1", 241},
      {"=" + std::string(200, '-') + "(" + std::string(40, '-') + "1)", 241},
  };
  std::uint8_t record[kRecordBufferSize] = {};
  for (const DepthCase& c : cases) {
    sheet.reported_errors.clear();
    EXPECT_EQ(sheet.Compile(c.text, own, record), c.position) << c.text.size() << " " << c.text.substr(0, 12);
    EXPECT_EQ(sheet.reported_errors, c.position == 0 ? std::vector<int>{} : std::vector<int>{kFormulaTooDeepError})
        << c.text.substr(0, 12);
  }
}

TEST_F(CompileTest, TooLongFormulas) {
  std::uint8_t record[kRecordBufferSize] = {};
  // 35 numbers need 16 + 35 * 7 bytes: over 250 during compilation.
  std::string sum = "=1";
  for (int i = 0; i < 34; ++i) sum += "+1";
  EXPECT_EQ(sheet.Compile(sum, own, record), 1);
  EXPECT_EQ(sheet.reported_errors, std::vector<int>{kFormulaTooLongError});

  // Prefix operators reduce only at the end: 23 bytes at the last check,
  // 259 after the final reductions.
  sheet.reported_errors.clear();
  const std::string minus = "=" + std::string(236, '-') + "1";
  EXPECT_EQ(sheet.Compile(minus, own, record), 1);
  EXPECT_EQ(sheet.reported_errors, std::vector<int>{kFormulaTooLongError});

  // 232 prefix operators still fit in 255 bytes.
  EXPECT_EQ(sheet.Compile("=" + std::string(232, '-') + "1", own, record), 0);
  EXPECT_EQ(AreaLength(record), 255);
}

TEST_F(CompileTest, ParseStackOverflowIsASyntaxError) {
  std::uint8_t record[kRecordBufferSize] = {};
  const std::string open = "=" + std::string(250, '(') + "1";
  const int position = sheet.Compile(open, own, record);
  EXPECT_GT(position, 200);
  EXPECT_LE(position, 252);
}

TEST_F(CompileTest, LongestRangeNameWins) {
  std::uint8_t record[kRecordBufferSize] = {};
  ASSERT_EQ(sheet.Compile("=@SUM(TOTAL)", own, record), 0);
  EXPECT_EQ(DumpTokens(record), "B[0:-1,-2,0|0:-1,-1,0] F202/1");
  EXPECT_EQ(sheet.Compile("=TOTALX", own, record), 7);  // TOTAL, then X is no reference
}

TEST_F(CompileTest, ViewDecidesColumnRowAndPage) {
  // In the right-side view the column is axis 3 and the page axis 1.
  sheet.SetView(View::Right);
  std::uint8_t record[kRecordBufferSize] = {};
  const CellAddress origin = MakeAddress(0, 0, 0);
  sheet.SetCellPointer(origin);
  ASSERT_EQ(sheet.Compile("=$B3;4", origin, record), 0);
  EXPECT_EQ(DumpTokens(record), "C[4:3,2,1]");
  EXPECT_EQ(sheet.Text(record, origin), "=$B3;4");
}

TEST(FunctionTable, NameSlots) {
  const auto& slots = FunctionNameSlots();
  const NameSlot& sum = slots[202 - kFirstFunction];
  EXPECT_EQ(sum[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sum[1]), 3), "SUM");
  const NameSlot& empty = slots[47 - kFirstFunction];
  EXPECT_EQ(empty[0], 7);
  for (int i = 1; i < kNameSlotSize; ++i) EXPECT_EQ(empty[static_cast<std::size_t>(i)], 0xCD);
  // The unnamed codes take slots filled like empty ones, yet have handlers.
  EXPECT_EQ(slots[199 - kFirstFunction][1], 0xCD);
  ASSERT_NE(FindFunction(199), nullptr);
  EXPECT_EQ(FixedArgumentCount(199), 4);
  EXPECT_EQ(FindFunction(47), nullptr);
}

TEST_F(CompileTest, FillerBytesNeverNameAFunction) {
  std::uint8_t record[kRecordBufferSize] = {};
  std::string text = "=@";
  text += std::string(7, static_cast<char>(0xCD));
  EXPECT_EQ(sheet.Compile(text, own, record), 3);
}

}  // namespace
}  // namespace formula
