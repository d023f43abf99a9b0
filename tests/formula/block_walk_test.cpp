// The sparse block walk: existing cells only, in index-key order, the same
// as visiting every position of the block in that order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

std::vector<CellAddress> Walk(TestSheet& sheet, const CellAddress& first, const CellAddress& last,
                              bool skipping) {
  std::vector<CellAddress> seen;
  auto collect = [&](const CellAddress& at, const std::uint8_t*) { seen.push_back(at); };
  if (skipping) {
    sheet.WalkBlock(first, last, collect);
  } else {
    sheet.Worksheet::WalkBlock(first, last, collect);
  }
  return seen;
}

TEST(BlockWalk, KeyOrderRunsDownEachColumnOfASmallBlock) {
  TestSheet sheet;
  sheet.SetNumber(At("A1"), 1);
  sheet.SetNumber(At("B1"), 2);
  sheet.SetNumber(At("A2"), 4);
  sheet.SetNumber(At("B2"), 8);
  EXPECT_EQ(Walk(sheet, At("A1"), At("B2"), true),
            (std::vector<CellAddress>{At("A1"), At("A2"), At("B1"), At("B2")}));
  // NPV takes the periods in that order: 1/2 + 4/4 + 2/8 + 8/16.
  std::vector<std::uint8_t> r(kRecordBufferSize, 0);
  ASSERT_EQ(sheet.Compile("=@NPV(1,A1..B2)", At("D1"), r.data()), 0);
  Evaluator(sheet).Evaluate(r.data(), At("D1"), EvaluationMode::kInBuffer);
  EXPECT_DOUBLE_EQ(RecordValue(r.data()).ToDouble(), 2.25);
}

TEST(BlockWalk, AlongOneRunTheOrderIsAscending) {
  TestSheet sheet;
  std::vector<CellAddress> row;
  for (int column = 0; column < 40; column += 3) {
    row.push_back(MakeAddress(column, 7, 2));
    sheet.SetNumber(row.back(), column);
  }
  EXPECT_EQ(Walk(sheet, MakeAddress(0, 7, 2), MakeAddress(100, 7, 2), true), row);
}

TEST(BlockWalk, SkippingEmptySubtreesVisitsTheSameCells) {
  TestSheet sheet;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 80);
  for (int i = 0; i < 400; ++i) {
    sheet.SetNumber(MakeAddress(coordinate(random), coordinate(random), coordinate(random) / 8), i);
  }
  for (int i = 0; i < 30; ++i) {
    CellAddress a = MakeAddress(coordinate(random), coordinate(random), coordinate(random) / 8);
    CellAddress b = MakeAddress(coordinate(random), coordinate(random), coordinate(random) / 8);
    CellAddress first, last;
    for (int axis = 0; axis < 3; ++axis) {
      first.Set(axis, std::min(a.Get(axis), b.Get(axis)));
      last.Set(axis, std::max(a.Get(axis), b.Get(axis)));
    }
    const std::vector<CellAddress> skipped = Walk(sheet, first, last, true);
    EXPECT_EQ(skipped, Walk(sheet, first, last, false));
    for (const CellAddress& at : skipped) {
      EXPECT_TRUE(model::BlockContains(model::Block{first, last}, at));
    }
  }
}

TEST(BlockWalk, CountCountsErrorCellsButOtherListFunctionsFail) {
  TestSheet sheet;
  sheet.SetNumber(At("A1"), 1);
  ASSERT_EQ(sheet.SetFormula(At("A2"), "=@ERROR"), 0);
  sheet.SetNumber(At("A3"), 3);
  Evaluator evaluator(sheet);
  for (const auto& [text, kind, value] :
       {std::tuple{"=@SUM(A1..A3)", kErrorKind, 4.0}, std::tuple{"=@COUNT(A1..A3)", kFormulaKind, 3.0},
        std::tuple{"=@MAX(A1..A3)", kErrorKind, 3.0}, std::tuple{"=@NPV(0,A1..A3)", kFormulaKind, 4.0}}) {
    std::vector<std::uint8_t> r(kRecordBufferSize, 0);
    ASSERT_EQ(sheet.Compile(text, At("C1"), r.data()), 0);
    evaluator.Evaluate(r.data(), At("C1"), EvaluationMode::kInBuffer);
    EXPECT_EQ(r[kRecordKind], kind) << text;
    EXPECT_EQ(RecordValue(r.data()).ToDouble(), value) << text;
  }
}

}  // namespace
}  // namespace formula
