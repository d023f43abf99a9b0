// The data fill: a table of fills with the block before and after (down the
// columns, negative steps, a stop before the end of the block, fractional
// steps that reach the stop, fills over formulas and labels), a block over
// pages, protection, numbers too large, and the order along another view.
#include <gtest/gtest.h>

#include "frame/modules/data/block_fill.h"
#include "model/cell_store.h"
#include "data_fixture.h"

namespace data::testing {
namespace {

using blocks::testing::At;
using blocks::testing::Range;

FillValues Values(double start, double step) { return FillValues{start, step, false, 0}; }
FillValues Values(double start, double step, double stop) { return FillValues{start, step, true, stop}; }

struct FillCase {
  const char* name;
  Rows before;       // typed from A1
  const char* last;  // the fill block is A1..last
  FillValues values;
  Rows after;  // read from A1, as many rows and columns as `after`
};

const FillCase kFillCases[] = {
    {"down one column", {}, "A4", Values(1, 1), {{"1"}, {"2"}, {"3"}, {"4"}}},
    {"down each column, then along the next",
     {},
     "C2",
     Values(10, 5),
     {{"10", "20", "30"}, {"15", "25", "35"}}},
    {"a negative, fractional step", {}, "A4", Values(3, -1.5), {{"3"}, {"1.5"}, {"0"}, {"-1.5"}}},
    {"a step of zero repeats the start", {}, "B2", Values(7, 0), {{"7", "7"}, {"7", "7"}}},
    {"the stop ends the fill early; the cells after it keep their contents",
     {{"x"}, {"x"}, {"x"}, {"old"}, {"old"}},
     "A5",
     Values(1, 2, 6),
     {{"1"}, {"3"}, {"5"}, {"'old"}, {"'old"}}},
    {"a number equal to the stop is filled",
     {},
     "A4",
     Values(2, 2, 6),
     {{"2"}, {"4"}, {"6"}, {""}}},
    {"tenths reach the stop in spite of rounding",
     {},
     "A6",
     Values(0, 0.1, 0.3),
     {{"0"}, {"0.1"}, {"0.2"}, {"0.3"}, {""}, {""}}},
    {"a negative step stops below the stop", {}, "A5", Values(10, -3, 2), {{"10"}, {"7"}, {"4"}, {""}, {""}}},
    {"a start past the stop fills nothing", {{"keep"}}, "A3", Values(5, 1, 4), {{"'keep"}, {""}, {""}}},
    {"formulas and labels are replaced by the numbers",
     {{"=B9+1"}, {"abc"}, {"@SUM(B1..B3)"}},
     "A3",
     Values(1, 1),
     {{"1"}, {"2"}, {"3"}}},
};

class Fill : public DataSheetTest {};

TEST_F(Fill, FillsTheBlockInOrderUpToTheStop) {
  for (const FillCase& c : kFillCases) {
    sheet.cells.EraseAll();
    Type("A1", c.before);
    EXPECT_EQ(FillBlock(sheet, Range("A1", c.last), c.values, model::View::Front, Hooks()), DataResult::kDone)
        << c.name;
    const int columns = static_cast<int>(c.after.front().size());
    EXPECT_EQ(Read("A1", static_cast<int>(c.after.size()), columns), c.after) << c.name;
    EXPECT_TRUE(errors.empty()) << c.name;
  }
}

// The numbers run on from one page of the block to the next; a cell's
// format stays with it.
TEST_F(Fill, ABlockOverPagesFillsPageAfterPage) {
  PutLabel("B2;2", "old", 0x82);
  ASSERT_EQ(FillBlock(sheet, Range("A1", "B2;3"), Values(1, 1), model::View::Front, Hooks()), DataResult::kDone);
  const std::pair<const char*, const char*> expected[] = {
      {"A1", "1"}, {"A2", "2"}, {"B1", "3"}, {"B2", "4"}, {"A1;2", "5"}, {"B2;2", "8"}, {"B2;3", "12"}};
  for (const auto& [cell, number] : expected) EXPECT_EQ(Contents(cell), number) << cell;
  EXPECT_EQ(Format("B2;2"), 0x82);
  EXPECT_EQ(Kind("C1"), model::CellKind::Blank);
}

// In the Right view the view's columns are the stored pages: the fill runs
// down the view's rows, then along its columns.
TEST_F(Fill, FollowsTheRowsAndColumnsOfTheView) {
  const model::View view = model::View::Right;
  model::Block block;
  block.first = model::AddressInView(view, 0, 0, 0);
  block.last = model::AddressInView(view, 1, 1, 0);
  ASSERT_EQ(FillBlock(sheet, block, Values(1, 1), view, Hooks()), DataResult::kDone);
  EXPECT_EQ(Number(blocks::testing::Text(model::AddressInView(view, 0, 1, 0))), 2);
  EXPECT_EQ(Number(blocks::testing::Text(model::AddressInView(view, 1, 0, 0))), 3);
}

TEST_F(Fill, ProtectionRefusesTheWholeFillBeforeAnythingChanges) {
  PutNumber("A1", 5, model::kUnprotectedBit);
  PutNumber("A3", 9);  // protected
  sheet.settings.protection = true;
  EXPECT_EQ(FillBlock(sheet, Range("A1", "A3"), Values(1, 1), model::View::Front, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, std::vector<int>{model::kErrorProtected});
  EXPECT_EQ(Number("A1"), 5);
  EXPECT_EQ(Number("A3"), 9);
  // A stop before the protected cells lets the fill go on.
  errors.clear();
  EXPECT_EQ(FillBlock(sheet, Range("A1", "A3"), Values(1, 1, 1), model::View::Front, Hooks()), DataResult::kDone);
  EXPECT_EQ(Number("A1"), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Fill, NumbersPastTheLargestACellHoldsFillNothing) {
  PutNumber("A2", 4);
  EXPECT_EQ(FillBlock(sheet, Range("A1", "A3"), Values(1, 1e37), model::View::Front, Hooks()), DataResult::kRefused);
  EXPECT_EQ(errors, std::vector<int>{kErrorFillTooLarge});
  EXPECT_EQ(Kind("A1"), model::CellKind::Blank);
  EXPECT_EQ(Number("A2"), 4);
}

TEST(FillNumbers, ComeFromTheStartAndTheirPlaceAndEndAtTheStop) {
  double number = 0;
  const FillValues tenths{0, 0.1, true, 1};
  ASSERT_TRUE(FillNumber(tenths, 10, 100, number));
  EXPECT_DOUBLE_EQ(number, 1.0);
  EXPECT_FALSE(FillNumber(tenths, 11, 100, number));
  EXPECT_FALSE(FillNumber(Values(0, 1), 5, 5, number));  // past the block
  ASSERT_TRUE(FillNumber(Values(0, 1e-3), 1000000, 2000000, number));
  EXPECT_DOUBLE_EQ(number, 1000.0);
}

}  // namespace
}  // namespace data::testing
