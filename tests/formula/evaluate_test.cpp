// Formula -> value, kind and error mark, over a small worksheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/guarded.h"
#include "formula/record_view.h"
#include "formula/tokens.h"
#include "sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

// Which record kind byte Check demands. Numbers and errors also have their value compared and must
// leave the record's text empty, while text results are compared by text alone.
enum class Kind { kNumber, kError, kText };

// The helpers below fill this by position, so the field order matters. A tolerance of exactly 0
// asks for equality, and number is ignored for text.
struct Expect {
  Kind kind;
  double number;
  std::string text;
  double tolerance;
};
Expect Num(double v, double tolerance = 0) { return {Kind::kNumber, v, "", tolerance}; }
// The margin is relative above 1 and a flat 1e-9 below it. Near(-2097152) allows about 0.002,
// while Near(0) accepts anything within 1e-9 of zero, which is how @EXP(-100) passes.
Expect Near(double v) { return {Kind::kNumber, v, "", 1e-9 * std::max(1.0, std::fabs(v))}; }
// An error record still carries a value, and v is what it must hold beside the error mark.
// "=B1*0+1" expects Err(1) because the arithmetic goes on after the error.
Expect Err(double v = 0) { return {Kind::kError, v, "", 1e-9}; }
Expect Str(std::string s) { return {Kind::kText, 0, std::move(s), 0}; }

struct EvalCase {
  const char* text;
  Expect expect;
};

// GoogleTest builds a new fixture for each test, so cells, views, clocks or substitution values
// changed in one test don't reach the next. The expected numbers in the tables below depend on the
// cells filled here, so changing one of them means rechecking every range that covers it.
class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.SetNumber(At("A1"), 1);
    sheet.SetNumber(At("A2"), 2);
    sheet.SetNumber(At("A3"), 3, 0x81);  // unprotected, format 1
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no table runs against a
    // sheet that lacks its error cell.
    ASSERT_EQ(sheet.SetFormula(At("B1"), "=1/0"), 0);
    sheet.SetLabel(At("B2"), "'hello");
    sheet.SetNumber(At("B3"), 5);
    sheet.SetLabel(At("C1"), "^Centre");
    sheet.SetNumber(At("D1"), 10);
    sheet.SetNumber(At("D2"), 20);
    sheet.SetNumber(At("D3"), 30);
    sheet.SetNumber(At("E1"), 100);
    sheet.SetNumber(At("E2"), 200);
    sheet.SetNumber(At("E3"), 300);
    // Paying 100 and getting back 110 one period later gives @IRR exactly one root, 0.1, since
    // 110/1.1 = 100.
    sheet.SetNumber(At("F1"), -100);
    sheet.SetNumber(At("F2"), 110);
    ASSERT_EQ(sheet.SetFormula(At("G1"), "=\"xyz\""), 0);
    sheet.SetLabel(At("H1"), "'apple");
    // The capital and the trailing blank are deliberate test data: @VLOOKUP("banana",...) must
    // still find this row and return the 2 beside it in column I.
    sheet.SetLabel(At("H2"), "'Banana ");
    sheet.SetLabel(At("H3"), "\"cherry");
    sheet.SetNumber(At("I1"), 1);
    sheet.SetNumber(At("I2"), 2);
    sheet.SetNumber(At("I3"), 3);
    // A cell with a format but no value. It reads as 0, is left out of @COUNT, and @CELL reports
    // it as FORMAT rather than BLANK.
    sheet.SetFormat(At("K1"), 0x82);
    sheet.AddName("TOT", At("A1"), At("A3"));
    sheet.SetCellPointer(At("B2"));
  }

  // Compiles and evaluates `text` in buffer mode at the own cell.
  std::vector<std::uint8_t> Run(const char* text) {
    std::vector<std::uint8_t> record(kRecordBufferSize, 0);
    // GoogleTest's fatal assertions only work in functions returning void, so this one is
    // non-fatal and names the formula in its message.
    EXPECT_EQ(sheet.Compile(text, own, record.data()), 0) << text;
    evaluator.Evaluate(record.data(), own, EvaluationMode::kInBuffer);
    return record;
  }

  void Check(const EvalCase& c) {
    // Puts the formula text into any failure reported below, without which a failing row of a long
    // table couldn't be told from its neighbours.
    SCOPED_TRACE(c.text);
    const std::vector<std::uint8_t> r = Run(c.text);
    const double value = RecordValue(r.data()).ToDouble();
    switch (c.expect.kind) {
      // Text leaves the function early because the checks after the switch require an empty text.
      // The other two kinds share those checks.
      case Kind::kText:
        EXPECT_EQ(r[kRecordKind], kTextFormulaKind);
        EXPECT_EQ(RecordText(r.data()), c.expect.text);
        return;
      case Kind::kError:
        EXPECT_EQ(r[kRecordKind], kErrorKind);
        break;
      case Kind::kNumber:
        EXPECT_EQ(r[kRecordKind], kFormulaKind);
        break;
    }
    EXPECT_TRUE(RecordText(r.data()).empty());
    if (c.expect.tolerance == 0) {
      EXPECT_EQ(value, c.expect.number);
    } else {
      EXPECT_NEAR(value, c.expect.number, c.expect.tolerance);
    }
  }

  void CheckAll(const std::vector<EvalCase>& cases) {
    for (const EvalCase& c : cases) Check(c);
  }

  TestSheet sheet;
  // Members are constructed in declaration order, so sheet has to stay declared above the
  // evaluator that is built from it.
  Evaluator evaluator{sheet};
  // Lies outside the ranges the tables use, J1..K3 included, so no formula covers the cell it is
  // evaluated for.
  CellAddress own = At("J10");
};

// About 1.5e-12 below the true value of pi. "=@PI" is compared with it for equality, so a more
// exact constant from the maths library would fail that case.
const double kPi = 3.1415926535883045;

// The table fixes precedence as well as results: -2^2 is -(2^2) = -4, and 2^3^2 groups from the
// left, (2^3)^2 = 64. Adding a number and a text depends on the order: the text on the right gives
// plain text, the text on the left gives an error holding the number.
TEST_F(EvaluateTest, OperatorsAndGuards) {
  // The range limits aren't symmetric. 9E36+9E36 is an error, yet -9E36+(-9E36) yields -1.8e37,
  // while the same sum written as the subtraction -9E36-9E36 is an error again.
  CheckAll({
      {"=1+2*3", Num(7)},
      {"=(1+2)*3", Num(9)},
      {"=-2^2", Num(-4)},
      {"=2^3^2", Num(64)},
      {"=2^0.5", Near(std::sqrt(2.0))},
      {"=(-8)^(1/3)", Err()},
      {"=(-2)^3", Num(-8)},
      {"=(-2)^21", Near(-2097152)},
      {"=(-2)^22", Near(4194304)},
      {"=0^-1", Num(0)},
      {"=0^0", Num(0)},
      {"=5^0", Num(1)},
      {"=10^40", Err()},
      {"=1/0", Err()},
      {"=\"ab\"+\"cd\"", Str("abcd")},
      {"=\"ab\"+1", Err(1)},
      {"=1+\"ab\"", Str("ab")},
      {"=\"abc\"=\"ABC\"", Num(1)},
      {"=\"a\"<\"b\"", Num(1)},
      {"=\"b\"<\"A\"", Num(0)},
      {"=\"ab\"<\"abc\"", Num(1)},
      {"=-\"abc\"", Num(0)},
      {"=1E36*100", Err()},
      {"=-9E36-9E36", Err()},
      {"=-9E36+(-9E36)", Near(-1.8e37)},
      {"=9E36+9E36", Err()},
      {"=~0", Num(1)},
      {"=~5", Num(0)},
      {"=1&0", Num(0)},
      {"=1|0", Num(1)},
      {"=\"a\"&1", Err(0)},
      {"=2<3", Num(1)},
      {"=3<=3", Num(1)},
      {"=3<>3", Num(0)},
      {"=4>=5", Num(0)},
      {"=+5", Num(5)},
      {"=1-2-3", Num(-4)},
  });
}

// @@ turns text into a reference. A block gives its first corner whichever way round it is
// written, so "A3..A1" reads A1, and anything after a valid address is ignored.
TEST_F(EvaluateTest, References) {
  // Rows count from 0 here, so 511 is row 512, the cell that the wrapped reference at the end of
  // this test must reach.
  sheet.SetNumber(MakeAddress(0, 511, 0), 42);
  CheckAll({
      {"=A1+A2", Num(3)},
      {"=B2", Str("hello")},
      {"=C1", Str("Centre")},
      {"=B1", Err()},
      {"=B1*0+1", Err(1)},
      {"=G1", Str("xyz")},
      {"=Z99", Num(0)},
      {"=K1", Num(0)},
      {"=@@(\"A2\")", Num(2)},
      {"=@@(\"a3;1\")", Num(3)},
      {"=@@(\"B1\")", Err()},
      {"=@@(\"B2\")", Str("hello")},
      {"=@@(\"A1..A3\")", Num(1)},
      {"=@@(\"A3..A1\")", Num(1)},
      {"=@@(\"TOT\")", Num(1)},
      {"=@@(\"A2 and more\")", Num(2)},
      {"=@@(\"xyz\")", Err()},
      {"=@@(5)", Err()},
  });
  // A relative reference one row above, compiled in row 2 and evaluated in
  // row 1, wraps to row 512.
  std::uint8_t record[kRecordBufferSize] = {};
  // The reference is held as one row up from the compiling cell. From row index 0 that gives -1,
  // which wraps to 511, so evaluating at A1 must read 42 and not A1's own 1.
  ASSERT_EQ(sheet.Compile("=A1", At("A2"), record), 0);
  evaluator.Evaluate(record, At("A1"), EvaluationMode::kInBuffer);
  EXPECT_EQ(RecordValue(record).ToDouble(), 42);
}

TEST_F(EvaluateTest, SubstitutionValue) {
  evaluator.SetSubstitutionValue(real::Real::FromInt(4));
  CheckAll({{"=#*2", Num(8)}, {"=#", Num(4)}});
}

// In B1..B3 the error cell adds 0 but passes on its mark and the label adds nothing, hence Err(5),
// while @COUNT counts all three. Over empty cells SUM and COUNT give 0, but AVG, MIN and VAR have
// no answer. VAR divides by the count: 1, 2, 3 give (1+0+1)/3 = 2/3.
TEST_F(EvaluateTest, ListFunctions) {
  CheckAll({
      {"=@SUM(A1..A3)", Num(6)},
      {"=@SUM(A1..A3,10,A1)", Num(17)},
      {"=@SUM(B1..B3)", Err(5)},
      {"=@COUNT(B1..B3)", Num(3)},
      {"=@COUNT(A1..A3,5)", Num(4)},
      {"=@COUNT(J1..K3)", Num(0)},  // the FORMAT cell K1 is not counted
      {"=@COUNT(H1..H3)", Num(3)},
      {"=@SUM(H1..I3)", Num(6)},    // labels are not numbers
      {"=@SUM(\"abc\",1)", Num(1)},
      {"=@SUM(1/0,1)", Err(1)},
      {"=@AVG(A1..A3)", Num(2)},
      {"=@AVG(Z1..Z3)", Err()},
      {"=@MIN(A1..A3,-1)", Num(-1)},
      {"=@MIN(Z1..Z3)", Err()},
      {"=@MAX(A1..A3)", Num(3)},
      {"=@MAX(D1..E3,A1)", Num(300)},
      {"=@VAR(A1..A3)", Near(2.0 / 3)},
      {"=@STD(A1..A3)", Near(std::sqrt(2.0 / 3))},
      {"=@VAR(Z1..Z3)", Err()},
      {"=@SUM(Z1..Z3)", Num(0)},
      {"=@COUNT(Z1..Z3)", Num(0)},
      {"=@SUM(9E36,9E36)", Err()},
      {"=@AVG(9E36,9E36)", Err()},
      {"=@VAR(1E30,1E30)", Err()},  // the sum of squares overflows
  });
}

// The sample forms divide by one less than the count. For 1, 2, 3 that is (1+0+1)/2 = 1, and its
// square root is 1 too, so both codes expect the same number.
TEST_F(EvaluateTest, SampleFormsOfStdAndVar) {
  // Codes 207 and 208 have no name; a stream holding them evaluates them.
  for (const auto& [code, expected] : {std::pair{207, 1.0}, std::pair{208, 1.0}}) {
    // Compiles a named function with the same argument shape, so that only the function code has
    // to be swapped.
    std::vector<std::uint8_t> r = Run("=@SUM(A1..A3)");
    // Confirms that the byte after the block token really is SUM's code before it is overwritten.
    // If the token layout changed, the test would stop here instead of damaging some other byte.
    ASSERT_EQ(Area(r.data())[kHeaderSize + kBlockTokenSize], 202);
    r[kRecordArea + kHeaderSize + kBlockTokenSize] = static_cast<std::uint8_t>(code);
    evaluator.Evaluate(r.data(), own, EvaluationMode::kInBuffer);
    EXPECT_EQ(r[kRecordKind], kFormulaKind);
    EXPECT_NEAR(RecordValue(r.data()).ToDouble(), expected, 1e-9) << code;
  }
}

// Halves round away from zero, so @FACT(4.5) is 5! = 120. @INT cuts towards zero and @MOD takes
// the dividend's sign. @ATAN2 takes x first, and a y of 0 gives 0 even for negative x. @EXP(85.2)
// fails because the result, about 1.004E37, passes 1E37.
TEST_F(EvaluateTest, MathFunctions) {
  CheckAll({
      {"=@PI", Num(kPi)},
      {"=@TRUE", Num(1)},
      {"=@FALSE", Num(0)},
      {"=@ERROR", Err()},
      {"=@ROUND(2.5,0)", Num(3)},
      {"=@ROUND(-2.5,0)", Num(-3)},
      {"=@ROUND(1234,-2)", Near(1200)},
      {"=@ROUND(3.14159,2)", Near(3.14)},
      {"=@ROUND(1E30,10)", Err()},
      {"=@FACT(31)", Near(8.22283865417792e33)},
      {"=@FACT(32)", Err()},
      {"=@FACT(-3)", Num(1)},
      {"=@FACT(0)", Num(1)},
      {"=@FACT(4.5)", Num(120)},
      {"=@MOD(7,0)", Err()},
      {"=@MOD(-7,3)", Near(-1)},
      {"=@MOD(7,-3)", Near(1)},
      {"=@MOD(7.5,2)", Near(1.5)},
      {"=@ABS(-3)", Num(3)},
      {"=@INT(-2.7)", Num(-2)},
      {"=@FRAC(-2.5)", Num(-0.5)},
      {"=@SIGN(-5)", Num(-1)},
      {"=@SIGN(0)", Num(0)},
      {"=@SQRT(16)", Num(4)},
      {"=@SQRT(-1)", Err()},
      {"=@LN(0)", Err()},
      {"=@LN(-1)", Err()},
      {"=@LN(1)", Num(0)},
      {"=@LOG(100)", Near(2)},
      {"=@EXP(1)", Near(std::exp(1.0))},
      {"=@EXP(85.2)", Err()},
      {"=@EXP(-100)", Near(0)},
      {"=@SIN(0)", Num(0)},
      {"=@COS(0)", Num(1)},
      {"=@TAN(@PI/4)", Near(1)},
      {"=@ATAN(1)", Near(kPi / 4)},
      {"=@ASIN(2)", Err()},
      {"=@ASIN(1)", Num(kPi / 2, 2e-5)},
      {"=@ASIN(0.5)", Near(std::asin(0.5))},
      {"=@ACOS(0)", Near(kPi / 2)},
      {"=@ACOS(1)", Num(0, 2e-5)},
      {"=@ACOS(-1.5)", Err()},
      {"=@DEGREES(@PI)", Near(180)},
      {"=@RADIANS(180)", Near(kPi)},
      {"=@DEGREES(1E37)", Err()},
      {"=@ATAN2(1,1)", Near(kPi / 4)},
      {"=@ATAN2(-1,0)", Num(0)},
      {"=@ATAN2(-1,1)", Near(3 * kPi / 4)},
      {"=@ATAN2(-1,-1)", Near(-3 * kPi / 4)},
      {"=@ATAN2(0,1)", Err()},
  });
}

TEST_F(EvaluateTest, RandomNumbersFollowTheGenerator) {
  // From state 0 the first draw is 1/2^32 and the second 134775814/2^32, matching a step of state
  // * 134775813 + 1. Each Check evaluates once and so draws once; another draw in between, or
  // swapping the two lines, would break the expected values.
  model::SetRandomState(0);
  Check({"=@RAND", Num(1.0 / 4294967296.0, 1e-15)});
  Check({"=@RAND", Num(134775814.0 / 4294967296.0, 1e-12)});
}

// An error in the branch not taken is dropped, but one in the condition stays: @IF(1/0,1,2) treats
// the condition as false, picks 2 and keeps the mark. @CHOOSE counts from 1 and rounds its index,
// so 1.5 picks the second value.
TEST_F(EvaluateTest, LogicFunctions) {
  CheckAll({
      {"=@IF(1,\"yes\",1/0)", Str("yes")},
      {"=@IF(0,\"yes\",1/0)", Err()},
      {"=@IF(1/0,1,2)", Err(2)},
      {"=@IF(0,1/0,7)", Num(7)},
      {"=@ISERR(1/0)", Num(1)},
      {"=@ISERR(B1)", Num(1)},
      {"=@ISERR(1)", Num(0)},
      {"=@ISNUM(B2)", Num(0)},
      {"=@ISNUM(Z99)", Num(1)},
      {"=@ISTEXT(B2)", Num(1)},
      {"=@ISTEXT(1)", Num(0)},
      {"=@CHOOSE(1,\"a\",\"b\")", Str("a")},
      {"=@CHOOSE(2,\"a\",\"b\")", Str("b")},
      {"=@CHOOSE(0,1,2)", Err()},
      {"=@CHOOSE(3,1,2)", Err()},
      {"=@CHOOSE(2,1/0,5)", Num(5)},
      {"=@CHOOSE(1,1/0,5)", Err()},
      {"=@CHOOSE(1.5,1,2)", Num(2)},
      {"=@CHOOSE(100,1,2)", Err()},
  });
}

// Day 1 is 1 January of year 0, and year 0 has a 29 February (day 60), so year 1 starts at 366 + 1
// = 367. Month 13 runs on into the next January, but month 14 is an error. @HOUR uses the size of
// the fraction: -1.25 gives 0.25 * 24 = 6.
TEST_F(EvaluateTest, DateAndTimeFunctions) {
  CheckAll({
      {"=@DATE(0,1,1)", Num(1)},
      {"=@DATE(0,2,29)", Num(60)},
      {"=@DATE(0,3,1)", Num(61)},
      {"=@DATE(1,1,1)", Num(367)},
      {"=@DATE(87,1,17)", Num(31794)},
      {"=@DATE(88,1,1)", Num(32143)},
      {"=@DAY(32143)", Num(1)},
      {"=@MONTH(32143)", Num(1)},
      {"=@YEAR(32143)", Num(88)},
      {"=@DATE(200,1,1)", Err()},
      {"=@DATE(90,13,1)", Num(33239)},
      {"=@DATE(91,1,1)", Num(33239)},
      {"=@DATE(90,14,1)", Err()},
      {"=@DATE(90,0,1)", Err()},
      {"=@DATE(-1,1,1)", Err()},
      {"=@DATE(90,1,61)", Err()},
      {"=@DATE(1E30,1,1)", Err()},
      {"=@YEAR(60)", Num(0)},
      {"=@MONTH(60)", Num(2)},
      {"=@DAY(60)", Num(29)},
      {"=@MONTH(61)", Num(3)},
      {"=@DAY(61)", Num(1)},
      {"=@DAY(@DATE(100,12,31))", Num(31)},
      {"=@MONTH(@DATE(100,12,31))", Num(12)},
      {"=@YEAR(@DATE(100,12,31))", Num(100)},
      {"=@YEAR(@DATE(103,6,15)+0.75)", Num(103)},
      {"=@TIME(12,0,0)", Num(0.5)},
      {"=@HOUR(0.5)", Num(12)},
      {"=@TIME(200,0,0)", Err()},
      {"=@TIME(1,61,0)", Err()},
      {"=@MINUTE(@TIME(1,30,0))", Num(30)},
      {"=@SECOND(@TIME(1,2,3))", Num(3)},
      {"=@HOUR(-1.25)", Num(6)},
  });
}

TEST_F(EvaluateTest, NowAndTodayReadTheClock) {
  // A fixed clock makes the result repeatable. Noon adds the .5 to day 45356, which @NOW keeps and
  // @TODAY drops.
  evaluator.SetClock([] { return DateTime{2024, 3, 5, 12, 0, 0}; });
  CheckAll({{"=@NOW", Num(45356.5)}, {"=@TODAY", Num(45356)}});
}

TEST_F(EvaluateTest, FinancialFunctions) {
  CheckAll({
      {"=@FV(100,0.1,2)", Near(210)},
      {"=@FV(100,0,2)", Err()},
      {"=@PV(100,0.1,2)", Near(173.55371900826)},
      {"=@PMT(1000,0.1,2)", Near(576.19047619048)},
      {"=@RATE(121,100,2)", Near(0.1)},
      {"=@TERM(100,0.1,210)", Near(2)},
      {"=@CTERM(0.1,121,100)", Near(2)},
      {"=@CTERM(0.1,-1,100)", Err()},
      {"=@SLN(1000,100,9)", Num(100)},
      {"=@SLN(1000,100,0)", Err()},
      {"=@SYD(1000,100,9,1)", Num(180)},
      {"=@DDB(1000,100,5,1)", Near(400)},
      {"=@DDB(1000,100,5,2)", Near(240)},
      {"=@DDB(1000,100,5,5)", Near(29.6)},
      {"=@DDB(1000,100,5,0)", Num(0)},
      {"=@NPV(0.1,D1..D3)", Near(10 / 1.1 + 20 / 1.21 + 30 / 1.331)},
      {"=@NPV(0.1,B1..B3)", Near(5 / 1.1)},  // only numeric cells count
      {"=@NPV(0.1,5)", Err()},
      {"=@IRR(0,F1..F2)", Near(0.1)},
      {"=@IRR(0,Z1..Z2)", Err()},
  });
}

// Positions count from 1, and position 0 is an error. Too long a count is clipped by @LEFT but
// refused by @RIGHT. @REPLACE beyond the end appends, and @REPEAT stops at 255 characters,
// although 255 copies of "abc" would need 765.
TEST_F(EvaluateTest, StringFunctions) {
  CheckAll({
      {"=@LEN(\"abc\")", Num(3)},
      {"=@LEN(5)", Num(0)},
      {"=@LEFT(\"abc\",-2)", Str("ab")},
      {"=@LEFT(\"abc\",5)", Str("abc")},
      {"=@RIGHT(\"abc\",5)", Err()},
      {"=@RIGHT(\"abc\",2)", Str("bc")},
      {"=@MID(\"abcdef\",2,3)", Str("bcd")},
      {"=@MID(\"abc\",0,1)", Err()},
      {"=@MID(\"abc\",5,1)", Str("")},
      {"=@FIND(\"b\",\"abc\",1)", Num(2)},
      {"=@FIND(\"z\",\"abc\",1)", Num(0)},
      {"=@FIND(\"a\",\"abc\",0)", Err()},
      {"=@FIND(\"c\",\"abcabc\",4)", Num(6)},
      {"=@FIND(\"a\",\"abc\",9)", Num(0)},
      {"=@REPLACE(\"abcdef\",2,3,\"X\")", Str("aXef")},
      {"=@REPLACE(\"abc\",0,1,\"X\")", Err()},
      {"=@REPLACE(\"abc\",10,1,\"X\")", Str("abcX")},
      {"=@REPLACE(\"abc\",2,0,\"X\")", Str("aXbc")},
      {"=@REPLACE(\"abc\",2,9,\"X\")", Str("aX")},
      {"=@REPEAT(\"ab\",3)", Str("ababab")},
      {"=@LEN(@REPEAT(\"abc\",255))", Num(255)},
      {"=@STRING(1.5,2)", Str("1.50")},
      {"=@STRING(-2,0)", Str("-2")},
      {"=@VALUE(\"1 1/2\")", Num(1.5)},
      {"=@VALUE(\"3/0\")", Err()},
      {"=@VALUE(\" 12 \")", Num(12)},
      {"=@VALUE(\"abc\")", Err()},
      {"=@VALUE(\"\")", Err()},
      {"=@VALUE(7)", Num(7)},
      {"=@VALUE(\"1e3\")", Num(1000)},
      {"=@VALUE(\"1E38 1E38\")", Err()},
      {"=@TRIM(\"  a   b  \")", Str("a b")},
      {"=@UPPER(\"aBc1\")", Str("ABC1")},
      {"=@LOWER(\"aBc1\")", Str("abc1")},
      {"=@PROPER(\"o'neil mc2x\")", Str("O'Neil Mc2X")},
      {"=@CHAR(65)", Str("A")},
      {"=@CHAR(-66)", Str("B")},
      {"=@CODE(\"A\")", Num(65)},
      {"=@CODE(5)", Err()},
      {"=@CODE(\"\")", Err()},
      {"=@EXACT(\"a\",\"A\")", Num(0)},
      {"=@EXACT(\"a\",\"a\")", Num(1)},
      {"=@EXACT(1,\"a\")", Err()},
  });
}

// @INDEX offsets count from 0 as column, row, page, so 1,2,0 in D1..E3 is E3. Numeric lookups take
// the last key not above the one sought: 25 stops at 20 and returns 200, 99 takes the last row,
// and 5, below the first key, is an error. @CELL wants a block, so a bare A1 fails.
TEST_F(EvaluateTest, BlockAndCellFunctions) {
  CheckAll({
      {"=@COLS(A1..C2)", Num(3)},
      {"=@ROWS(A1..C2)", Num(2)},
      {"=@PAGES(A1..C2;3)", Num(3)},
      {"=@COLS(TOT)", Num(1)},
      {"=@INDEX(D1..E3,1,2,0)", Num(300)},
      {"=@INDEX(D1..E3,0,0,0)", Num(10)},
      {"=@INDEX(D1..E3,2,0,0)", Err()},
      {"=@INDEX(D1..E3,-1,0,0)", Err()},
      {"=@INDEX(D1..E3,0,0,1/0)", Err()},
      {"=@VLOOKUP(25,D1..E3,1,0)", Num(200)},
      {"=@VLOOKUP(20,D1..E3,0,0)", Num(20)},
      {"=@VLOOKUP(5,D1..E3,1,0)", Err()},
      {"=@VLOOKUP(99,D1..E3,1,0)", Num(300)},
      {"=@VLOOKUP(\"banana\",H1..I3,1,0)", Num(2)},
      {"=@VLOOKUP(\"CHERRY\",H1..I3,1,0)", Num(3)},
      {"=@VLOOKUP(\"zzz\",H1..I3,1,0)", Num(3)},
      {"=@HLOOKUP(50,D1..E3,2,0)", Num(30)},
      {"=@HLOOKUP(100,D1..E3,1,0)", Num(200)},
      {"=@VLOOKUP(25,5,1,0)", Err()},
      {"=@CELL(\"TYPE\",A1..A1)", Str("NUMBER")},
      {"=@CELL(\"TYPE\",A1)", Err()},
      {"=@CELL(\"type\",B2..B2)", Str("TEXT")},
      {"=@CELL(\"TYPE\",Z9..Z9)", Str("BLANK")},
      {"=@CELL(\"TYPE\",K1..K1)", Str("FORMAT")},
      {"=@CELL(\"TYPE\",G1..G1)", Str("TXTFORM")},
      {"=@CELL(\"TYPE\",B1..B1)", Str("ERROR")},
      {"=@CELL(\"ADDRESS\",B2..B3)", Str("B2;1")},
      {"=@CELL(\"ROW\",B3..B3)", Num(3)},
      {"=@CELL(\"COL\",C3..C3)", Num(3)},
      {"=@CELL(\"PAGE\",B2;4..B2;4)", Num(4)},
      {"=@CELL(\"CONTENTS\",B2..B2)", Str("hello")},
      {"=@CELL(\"CONTENTS\",B1..B1)", Err()},
      {"=@CELL(\"PREFIX\",B2..B2)", Str("'")},
      {"=@CELL(\"PREFIX\",A1..A1)", Str("")},
      {"=@CELL(\"PROTECT\",A1..A1)", Num(1)},
      {"=@CELL(\"PROTECT\",A3..A3)", Num(0)},
      {"=@CELL(\"FORMAT\",A3..A3)", Num(129)},
      {"=@CELL(\"BOGUS\",A1..A1)", Err()},
      {"=@CELL(5,A1..A1)", Err()},
      {"=@POINTER(\"type\")", Str("TEXT")},
      {"=@POINTER(\"TYPE\")", Str("TEXT")},
      {"=@POINTER(\"ADDRESS\")", Str("B2;1")},
  });
}

TEST_F(EvaluateTest, CellAttributesFollowTheView) {
  // Compiled in the front view; in the right-side view axis 3 is the
  // column and axis 1 the page, while COLS still counts axis 1.
  const char* texts[] = {"=@CELL(\"COL\",B3;4..B3;4)", "=@CELL(\"ROW\",B3;4..B3;4)",
                         "=@CELL(\"PAGE\",B3;4..B3;4)", "=@COLS(A1..C1)"};
  // Matched to texts by index. B3;4 is column 2, row 3, page 4 in the front view; from the right,
  // column and page trade places and the row stays.
  const double in_right_view[] = {4, 3, 2, 3};
  for (int i = 0; i < 4; ++i) {
    // The previous round left the right-side view set, and compiling under it would read the
    // address along other axes.
    sheet.SetView(View::Front);
    std::vector<std::uint8_t> r = Run(texts[i]);
    sheet.SetView(View::Right);
    // Evaluates the same tokens again without recompiling, so any change in the result comes from
    // the view alone.
    evaluator.Evaluate(r.data(), own, EvaluationMode::kInBuffer);
    EXPECT_EQ(RecordValue(r.data()).ToDouble(), in_right_view[i]) << texts[i];
  }
}

TEST_F(EvaluateTest, CodeOneNineNineSearchesAlongPages) {
  // Column U holds the keys 10, 20, 30 and column V the results 100, 200, 300, one pair to a page,
  // all in row 1.
  for (int page = 0; page < 3; ++page) {
    sheet.SetNumber(MakeAddress(20, 0, page), 10.0 * (page + 1));
    sheet.SetNumber(MakeAddress(21, 0, page), 100.0 * (page + 1));
  }
  std::vector<std::uint8_t> r = Run("=@VLOOKUP(25,U1;1..V1;3,1,0)");
  // The function code is the last but one byte of the formula area. The assertion below checks
  // that it is VLOOKUP's 198 before it is replaced.
  std::uint8_t* code = &r[kRecordArea + AreaLength(r.data()) - 2];
  ASSERT_EQ(*code, 198);
  *code = 199;
  evaluator.Evaluate(r.data(), own, EvaluationMode::kInBuffer);
  // Along the pages, 25 falls between 20 on page 2 and 30 on page 3, so the match is page 2 and
  // the result comes from V1;2.
  EXPECT_EQ(RecordValue(r.data()).ToDouble(), 200);
}

}  // namespace
}  // namespace formula

namespace formula {
namespace {

TEST(DisplayTextSource, StringLookupsCompareWithTheGridText) {
  testing::TestSheet sheet;
  sheet.SetNumber(testing::At("A1"), 5);
  sheet.SetNumber(testing::At("A2"), 7);
  sheet.SetNumber(testing::At("B1"), 50);
  sheet.SetNumber(testing::At("B2"), 70);
  // The grid shows these numbers as currency.
  sheet.SetDisplayTextSource([](const std::uint8_t* record, const CellAddress&, int width) {
    // Sits inside the callback, so it checks the width the lookup passes whenever it asks for a
    // cell's text.
    EXPECT_EQ(width, 240);
    // The blanks around the amount aren't in the key "$7.00", so the match succeeds only if the
    // comparison disregards them.
    return " $" + std::to_string(static_cast<int>(RecordValue(record).ToDouble())) + ".00 ";
  });
  std::vector<std::uint8_t> r(kRecordBufferSize, 0);
  ASSERT_EQ(sheet.Compile("=@VLOOKUP(\"$7.00\",A1..B2,1,0)", testing::At("D1"), r.data()), 0);
  Evaluator(sheet).Evaluate(r.data(), testing::At("D1"), EvaluationMode::kInBuffer);
  // A2 is displayed as " $7.00 ", so the match is the second row and column offset 1 leads to B2.
  // The 50 in B1 would show that the wrong row was taken.
  EXPECT_EQ(RecordValue(r.data()).ToDouble(), 70);
}

}  // namespace
}  // namespace formula
