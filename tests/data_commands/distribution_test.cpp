// The distribution: a table of counts for bins in order, out of order and
// repeated, values equal to a bin edge; then on a worksheet: labels, blanks
// and errors left out, formulas counted by value, values over pages, and
// the bins blocks that count nothing (a bin not a number, no room for the
// counts, counts over the values, protection).
#include <gtest/gtest.h>

#include <vector>

#include "frame/modules/data/distribution.h"
#include "model/cell_store.h"
#include "data_fixture.h"

namespace data::testing {
namespace {

using blocks::testing::Range;

struct CountCase {
  const char* name;
  std::vector<double> values;
  std::vector<double> bins;
  std::vector<std::int64_t> counts;  // per bin, then above every bin
};

const CountCase kCountCases[] = {
    {"bins in rising order; a value equal to a bin counts in it",
     {5, 10, 11, 20, 25, 31, 40},
     {10, 20, 30},
     {2, 2, 1, 2}},
    {"bins out of order count as if sorted, beside their own bins",
     {5, 10, 11, 20, 25, 31, 40},
     {30, 10, 20},
     {1, 2, 2, 2}},
    {"of two equal bins the first takes the count", {5, 10, 15}, {10, 10, 20}, {2, 0, 1, 0}},
    {"negative and fractional values and bins",
     {-3, -0.5, -0.25, 0, 0.25},
     {-1, -0.25, 0},
     {1, 2, 1, 1}},
    {"no values", {}, {1, 2}, {0, 0, 0}},
    {"one bin", {1, 2, 3}, {2}, {2, 1}},
};

TEST(CountInBins, CountsEachValueInTheLowestBinNotBelowIt) {
  for (const CountCase& c : kCountCases) EXPECT_EQ(CountInBins(c.values, c.bins), c.counts) << c.name;
}

class Distribution : public DataSheetTest {};

// Values A1..B5 (with a label, a blank, an error and a formula), bins D1..D3.
TEST_F(Distribution, WritesTheCountsBesideTheBinsAndOneBelow) {
  Type("A1", {{"1", "7"}, {"abc", "=A1*4"}, {"5", ""}, {"=1/0", "12"}, {"3", "2"}});
  Type("D1", {{"2", "old"}, {"4"}, {"8"}});
  ASSERT_EQ(Distribute(sheet, Range("A1", "B5"), Range("D1", "D3"), model::View::Front, Hooks()),
            DataResult::kDone);
  // 1, 2 | 3 and =A1*4 | 5, 7 | 12
  EXPECT_EQ(Read("E1", 5, 1), (Rows{{"2"}, {"2"}, {"2"}, {"1"}, {""}}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Distribution, CountsTheValuesOfEveryPage) {
  PutNumber("A1", 1);
  PutNumber("A1;2", 5);
  PutNumber("B3;3", 9);
  PutNumber("A1;4", 9);  // outside the values block
  Type("D1", {{"4"}, {"8"}});
  ASSERT_EQ(Distribute(sheet, Range("A1", "B3;3"), Range("D1", "D2"), model::View::Front, Hooks()),
            DataResult::kDone);
  EXPECT_EQ(Read("E1", 3, 1), (Rows{{"1"}, {"1"}, {"1"}}));
}

TEST_F(Distribution, RefusesBinsThatCannotBeCountedAndWritesNothing) {
  struct Case {
    const char* name;
    Rows bins;  // typed from D1
    const char* values_last;  // values A1..values_last
    const char* bins_first;
    const char* bins_last;
    int error;
  };
  const Case cases[] = {
      {"a label among the bins", {{"2"}, {"x"}}, "A3", "D1", "D2", kErrorBinNotNumber},
      {"a blank bin", {{"2"}, {""}, {"6"}}, "A3", "D1", "D3", kErrorBinNotNumber},
      {"bins in the last column leave no column for the counts", {}, "A3", "SR1", "SR2", kErrorNoRoomForCounts},
      {"the last bin in the last row leaves no row for the extra count", {}, "A3", "D511", "D512",
       kErrorNoRoomForCounts},
      {"counts over the values", {{"2"}, {"4"}}, "E3", "D1", "D2", kErrorCountsOverlap},
  };
  for (const Case& c : cases) {
    sheet.cells.EraseAll();
    errors.clear();
    Type("A1", {{"1"}, {"3"}, {"5"}});
    Type("D1", c.bins);
    PutNumber("SR1", 2);
    PutNumber("SR2", 4);
    PutNumber("D511", 2);
    PutNumber("D512", 4);
    PutLabel("E1", "keep");
    EXPECT_EQ(Distribute(sheet, Range("A1", c.values_last), Range(c.bins_first, c.bins_last), model::View::Front,
                         Hooks()),
              DataResult::kRefused)
        << c.name;
    EXPECT_EQ(errors, std::vector<int>{c.error}) << c.name;
    EXPECT_EQ(Label("E1"), "keep") << c.name;
  }
}

TEST_F(Distribution, ProtectionOfACountCellRefusesEveryCount) {
  PutNumber("A1", 1);
  PutNumber("D1", 2, model::kUnprotectedBit);
  PutNumber("E1", 0, model::kUnprotectedBit);  // the bin's count cell; the one below is protected
  sheet.settings.protection = true;
  EXPECT_EQ(Distribute(sheet, Range("A1", "A1"), Range("D1", "D1"), model::View::Front, Hooks()),
            DataResult::kRefused);
  EXPECT_EQ(errors, std::vector<int>{model::kErrorProtected});
  EXPECT_EQ(Number("E1"), 0);
}

}  // namespace
}  // namespace data::testing
