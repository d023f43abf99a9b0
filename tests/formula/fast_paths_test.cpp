// The evaluator's fast paths against its general ones: random formulas over
// random cells, damaged copies of their token streams, and list functions
// over random blocks must leave byte-identical records and the same last
// found handle either way.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/record_view.h"
#include "sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

class FastPathsTest : public ::testing::Test {
 protected:
  FastPathsTest() : random_(20261222) {}

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Number() {
    static const char* const kNumbers[] = {"0",    "1",     "2",      "3",     "0.5",  "20",   "19",
                                           "1E36", "9E36",  "1E-30",  "85.2",  "1.1",  "7",    "1E37",
                                           "100",  "0.001", "123.45", "65535", "1E-37"};
    return kNumbers[Pick(static_cast<int>(std::size(kNumbers)))];
  }

  // A reference to one of A1..F6; the outer row and column stay empty.
  std::string Cell() {
    std::string s(1, static_cast<char>('A' + Pick(6)));
    return s + std::to_string(1 + Pick(6));
  }

  // Fills A1..E5 with every kind of cell.
  void FillCells() {
    for (int c = 0; c < 5; ++c) {
      for (int r = 0; r < 5; ++r) {
        const std::string at = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
        switch (Pick(8)) {
          case 0: break;  // empty
          case 1: sheet.SetLabel(At(at), "'label"); break;
          case 2: sheet.SetFormula(At(at), "=\"ab\""); break;
          case 3: sheet.SetFormula(At(at), "=1/0"); break;
          case 4: sheet.SetFormat(At(at), 2); break;
          case 5: sheet.SetFormula(At(at), "=2^0.5"); break;
          default: {
            static const double kValues[] = {0, 1, -1, 2.5, 1e36, -9e36, 1e-30, 3, -0.125, 1e37, 7};
            sheet.SetNumber(At(at), kValues[Pick(static_cast<int>(std::size(kValues)))]);
            break;
          }
        }
      }
    }
  }

  std::string Operand(int depth) {
    switch (depth <= 0 ? Pick(2) : Pick(9)) {
      case 0: return Number();
      case 1: return Cell();
      case 2: return "(" + Expression(depth - 1) + ")";
      case 3: return std::string(Pick(2) == 0 ? "-" : "~") + Operand(depth - 1);
      case 4: return "+" + Operand(depth - 1);
      case 5: return "#";
      // Tokens the numbers-only run hands over to the general stack.
      case 6: return "@ABS(" + Expression(depth - 1) + ")";
      case 7: return Pick(2) == 0 ? "@SUM(A1..C3)" : "\"x\"";
      default: return Expression(depth - 1);
    }
  }

  std::string Expression(int depth) {
    static const char* const kOperators[] = {"+", "-", "*", "/", "^", "=", "<>", "<", "<=", ">", ">=", "&", "|"};
    std::string s = Operand(depth);
    const int more = Pick(4);
    for (int i = 0; i < more; ++i) {
      s += kOperators[Pick(static_cast<int>(std::size(kOperators)))];
      s += Operand(depth);
    }
    return s;
  }

  // Evaluates a copy of `record` both ways and compares every byte.
  void ExpectSameBothWays(const std::vector<std::uint8_t>& record, const std::string& what) {
    std::vector<std::uint8_t> fast = record;
    std::vector<std::uint8_t> general = record;
    Evaluator evaluator(sheet);
    evaluator.SetSubstitutionValue(real::Real::FromDouble(2.5));
    evaluator.SetFastPaths(true);
    evaluator.Evaluate(fast.data(), kOwn, EvaluationMode::kInBuffer, fast.size());
    const model::RecordHandle fast_found = sheet.book.cells.LastFoundHandle();
    evaluator.SetFastPaths(false);
    evaluator.Evaluate(general.data(), kOwn, EvaluationMode::kInBuffer, general.size());
    ASSERT_EQ(fast, general) << what;
    ASSERT_EQ(fast_found, sheet.book.cells.LastFoundHandle()) << what;
  }

  const CellAddress kOwn = At("G7");
  TestSheet sheet;
  std::mt19937 random_;
};

TEST_F(FastPathsTest, RandomFormulasGiveTheSameRecords) {
  int compiled = 0;
  for (int sheet_round = 0; sheet_round < 20; ++sheet_round) {
    FillCells();
    for (int i = 0; i < 300; ++i) {
      const std::string text = "=" + Expression(3);
      std::vector<std::uint8_t> record(kRecordBufferSize, 0);
      if (sheet.Compile(text, kOwn, record.data()) != 0) continue;
      ++compiled;
      ExpectSameBothWays(record, text);
    }
  }
  EXPECT_GT(compiled, 3000);  // the generator mostly writes valid formulas
}

TEST_F(FastPathsTest, DamagedStreamsGiveTheSameRecords) {
  FillCells();
  for (int i = 0; i < 3000; ++i) {
    const std::string text = "=" + Expression(2);
    std::vector<std::uint8_t> record(kRecordBufferSize, 0);
    if (sheet.Compile(text, kOwn, record.data()) != 0) continue;
    const int length = AreaLength(record.data()) - kHeaderSize;
    if (length <= 0) continue;
    // Overwrite a few token bytes, or shorten the formula area.
    std::vector<std::uint8_t> damaged = record;
    const int changes = 1 + Pick(3);
    for (int c = 0; c < changes; ++c) {
      damaged[static_cast<std::size_t>(kRecordArea + kHeaderSize + Pick(length))] =
          static_cast<std::uint8_t>(Pick(256));
    }
    if (Pick(4) == 0) damaged[kRecordAreaLength] = static_cast<std::uint8_t>(kHeaderSize + Pick(length));
    ExpectSameBothWays(damaged, text + " (damaged)");
  }
}

// Values that make the list functions' sums round, overflow (both guards),
// land just either side of 1E37 or of the smallest value, cancel to values
// too small for the format, or stay whole; in the mixed rounds whole sums
// are broken now and then by one of them, so that steps of plain addition
// and rounded steps alternate within one block.
TEST_F(FastPathsTest, ListFunctionsOverRandomBlocksGiveTheSameRecords) {
  static const double kValues[] = {0,       1,        2,        -3,       1234,    0.1,     12.34,    -56.78,
                                   1.0 / 3, 1e36,     9e36,     -9e36,    -1.7e38, 1.7e38,  3e-39,    -2.95e-39,
                                   5e-39,   1e-30,    65536,    1e11,     -1e11,   0.5,     7e37,     -7e37,
                                   1e37,    -1e37,    9.99e36,  -9.99e36, 1.2e37,  -1.2e37, 2.94e-39, -2.94e-39,
                                   4.41e-39, -4.41e-39};
  // The sample forms have no name: they are STD and VAR with the code moved
  // on by two.
  static const char* const kFunctions[] = {"AVG", "COUNT", "SUM", "MIN", "MAX", "STD", "VAR", "STD", "VAR"};
  const auto cell_name = [](int c, int r, int p) {
    return std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1) + ";" + std::to_string(p + 1);
  };
  int compared = 0;
  for (int round = 0; round < 30; ++round) {
    // Mostly numbers: integers in some rounds, anything in others, integers
    // with a few of anything in the rest.
    const bool whole = round % 3 == 0;
    const bool mixed = round % 3 == 1;
    for (int p = 0; p < 2; ++p) {
      for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
          const CellAddress at = At(cell_name(c, r, p));
          const int kind = Pick(12);
          if (kind == 0) {
            sheet.book.cells.ClearCell(at);
          } else if (kind == 1) {
            sheet.SetLabel(at, "'x");
          } else if (kind == 2 && !whole) {
            sheet.SetFormula(at, "=1/0");
          } else if (kind == 3) {
            sheet.SetFormat(at, 2);
          } else if (whole || (mixed && Pick(8) != 0)) {
            sheet.SetNumber(at, Pick(2001) - 1000);
          } else {
            sheet.SetNumber(at, kValues[Pick(static_cast<int>(std::size(kValues)))]);
          }
        }
      }
    }
    for (int i = 0; i < 60; ++i) {
      const int function = Pick(static_cast<int>(std::size(kFunctions)));
      std::string text = std::string("=@") + kFunctions[function] + "(";
      const int arguments = 1 + Pick(3);
      for (int a = 0; a < arguments; ++a) {
        if (a > 0) text += ",";
        if (Pick(4) == 0) {
          text += Number();
        } else {
          text += cell_name(Pick(8), Pick(8), Pick(2)) + ".." + cell_name(Pick(8), Pick(8), Pick(2));
        }
      }
      text += ")";
      std::vector<std::uint8_t> record(kRecordBufferSize, 0);
      ASSERT_EQ(sheet.Compile(text, kOwn, record.data()), 0) << text;
      if (function >= 7) {
        record[static_cast<std::size_t>(kRecordArea + AreaLength(record.data()) - 2)] += 2;
        text += " (sample form)";
      }
      ExpectSameBothWays(record, text);
      ++compared;
    }
  }
  EXPECT_EQ(compared, 30 * 60);
}

// Chains of values down one column whose partial sums step out of the range
// of plain addition and back: below the smallest value (where the rounded
// sum is zero and a later value must start again from zero), onto 1E37 and
// beyond it on the negative side, and onto zero.
TEST_F(FastPathsTest, SumsLeavingThePlainRangeGiveTheSameRecords) {
  static const std::vector<double> kColumns[] = {
      {4.41e-39, -2.94e-39, 2.94e-39, 1},
      {4.41e-39, -2.94e-39, 4.41e-39, -2.94e-39},
      {3e-39, -2.95e-39, 1e-39, 2},
      {9e36, 1e36, -1e36, 5},
      {-9e36, -1e36, 1e36, -5},
      {-9e36, -2e36, 1.5e36, 7},
      {5, -5, 3, -3, 0.25},
      {1e37, -1, 2},
      {-1.7e38, 1e38, 7e37, 1},
  };
  for (std::size_t c = 0; c < std::size(kColumns); ++c) {
    for (int r = 0; r < 8; ++r) sheet.book.cells.ClearCell(At("A" + std::to_string(r + 1)));
    for (std::size_t r = 0; r < kColumns[c].size(); ++r) {
      sheet.SetNumber(At("A" + std::to_string(r + 1)), kColumns[c][r]);
    }
    for (const char* text : {"=@SUM(A1..A8)", "=@AVG(A1..A8)", "=@VAR(A1..A8)"}) {
      std::vector<std::uint8_t> record(kRecordBufferSize, 0);
      ASSERT_EQ(sheet.Compile(text, kOwn, record.data()), 0) << text;
      ExpectSameBothWays(record, std::string(text) + " over column " + std::to_string(c));
    }
  }
}

// The value read as a double for the sums against the value read as a Real
// and widened: every exponent byte with either sign and random fractions,
// in a record whose other bytes are random too.
TEST_F(FastPathsTest, RecordValuesReadAsDoublesAreTheRealValues) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (int exponent = 0; exponent < 256; ++exponent) {
    for (int i = 0; i < 200; ++i) {
      std::uint8_t record[kRecordFixedSize];
      for (std::uint8_t& b : record) b = static_cast<std::uint8_t>(byte(random_));
      record[model::kValueOffset] = static_cast<std::uint8_t>(exponent);
      if (i < 4) {  // the fractions at the ends, both signs
        for (int k = 1; k < 6; ++k) record[model::kValueOffset + k] = (i & 1) != 0 ? 0xFF : 0;
        if ((i & 2) != 0) record[model::kValueOffset + 5] = static_cast<std::uint8_t>(record[model::kValueOffset + 5] ^ 0x80);
      }
      const auto widened = std::bit_cast<std::uint64_t>(RecordValue(record).ToDouble());
      ASSERT_EQ(std::bit_cast<std::uint64_t>(RecordValueAsDouble(record)), widened)
          << "exponent " << exponent << " round " << i;
    }
  }
}

}  // namespace
}  // namespace formula
