// Sparse walk order and subtree skipping, the descending walk, the dense
// walk order, and walks whose visitor changes the store under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "block_fixture.h"
#include "formula/block_walk.h"

namespace blocks::testing {
namespace {

using formula::WalkDirection;
using model::CellAddress;

// The index key: axis 1, 2, 3 bits 5-8, then bits 3-4, bits 1-2, bit 0.
std::uint32_t Key(CellAddress a) {
  // Each pair is a shift and a mask. Coordinate 70 splits into 2, 0, 3 and 0, since 2 * 32 + 0 * 8
  // + 3 * 2 + 0 = 70.
  const int groups[4][2] = {{5, 15}, {3, 3}, {1, 3}, {0, 1}};
  // The widths add up to 9 bits an axis and 27 for the key, so it fits 32 bits and two different
  // addresses within 0 to 511 never share a key.
  const int widths[4] = {4, 2, 2, 1};
  std::uint32_t key = 0;
  for (int g = 0; g < 4; ++g) {
    for (int axis = 0; axis < 3; ++axis) {
      key = (key << widths[g]) | static_cast<std::uint32_t>((a.Get(axis) >> groups[g][0]) & groups[g][1]);
    }
  }
  return key;
}

// The visitor keeps returning true, so the walk runs to its end and the list holds the complete
// visiting order.
std::vector<CellAddress> Walk(model::CellStore& store, const model::Block& block, WalkDirection direction) {
  std::vector<CellAddress> visited;
  formula::SparseWalk(store, block, direction, [&](CellAddress a, model::RecordHandle) {
    visited.push_back(a);
    return true;
  });
  return visited;
}

class SparseWalkTest : public SheetTest {};

TEST_F(SparseWalkTest, VisitsTheBlocksCellsInKeyOrderAndTheReverse) {
  // A fixed seed gives the same cells on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 80);
  std::set<std::uint32_t> stored;
  std::vector<CellAddress> all;
  for (int i = 0; i < 3000; ++i) {
    CellAddress a{static_cast<std::int16_t>(coordinate(random)), static_cast<std::int16_t>(coordinate(random)),
                  static_cast<std::int16_t>(coordinate(random) / 8)};
    // Random addresses can repeat. A repeat is dropped before it reaches the list, because the
    // walk meets a stored cell once and the expected list must too.
    if (!stored.insert(Key(a)).second) continue;
    all.push_back(a);
    ASSERT_TRUE(sheet.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromInt(i)).data()));
  }
  const model::Block blocks[] = {
      {{3, 5, 0}, {70, 44, 9}},     // crosses every level's boundaries
      {{33, 0, 2}, {33, 511, 2}},   // one column of one page
      {{0, 17, 0}, {511, 17, 511}}, // one row through every page
      {{64, 64, 1}, {64, 64, 1}},   // one position
      {{70, 44, 9}, {3, 5, 0}},     // corners given the wrong way round
  };
  // The expected order comes from filtering and sorting the plain list, without help from the
  // index. The walk gets the block as written, so the last case also checks that it puts the
  // corners in order itself.
  for (const model::Block& block : blocks) {
    const model::Block ordered = model::Normalised(block);
    std::vector<CellAddress> expected;
    for (CellAddress a : all) {
      if (model::BlockContains(ordered, a)) expected.push_back(a);
    }
    // Keys are distinct, so the sorted order is the one possible answer and its exact reverse is
    // the descending answer.
    std::sort(expected.begin(), expected.end(), [](CellAddress x, CellAddress y) { return Key(x) < Key(y); });
    EXPECT_EQ(Walk(sheet.cells, block, WalkDirection::Ascending), expected) << Text(block.first);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Walk(sheet.cells, block, WalkDirection::Descending), expected) << Text(block.first);
  }
}

// The walk that only reads takes its slots from bit masks instead of loops
// over the groups: the same cells and handles in the same order, for random
// blocks over cells scattered through the whole worksheet and packed into
// one corner of it.
TEST_F(SparseWalkTest, TheReadingWalkVisitsWhatTheSparseWalkVisits) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> anywhere(0, model::kMaxCoordinate);
  std::uniform_int_distribution<int> corner(0, 40);
  for (int i = 0; i < 6000; ++i) {
    // Even numbers go into the corner of 0 to 40 on each axis and odd ones anywhere, which gives
    // both crowded and nearly empty parts of the index.
    const bool packed = i % 2 == 0;
    const auto pick = [&] { return static_cast<std::int16_t>(packed ? corner(random) : anywhere(random)); };
    const CellAddress a{pick(), pick(), pick()};
    // A repeated address just overwrites the earlier record, which does no harm here: both walks
    // read the same finished store.
    ASSERT_TRUE(sheet.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromInt(i)).data()));
  }
  using Visit = std::pair<CellAddress, model::RecordHandle>;
  for (int round = 0; round < 400; ++round) {
    const bool small = round % 2 == 0;
    const auto pick = [&] { return static_cast<std::int16_t>(small ? corner(random) : anywhere(random)); };
    // The two corners are picked independently and may be the wrong way round, so the block passes
    // through ClampedBlock before either walk gets it.
    const model::Block block = formula::ClampedBlock({{pick(), pick(), pick()}, {pick(), pick(), pick()}});
    std::vector<Visit> expected;
    formula::SparseWalk(sheet.cells, block, WalkDirection::Ascending, [&](CellAddress a, model::RecordHandle h) {
      expected.emplace_back(a, h);
      return true;
    });
    std::vector<Visit> read;
    // This visitor returns nothing, so unlike the one above it has no way to end the walk.
    formula::ReadingSparseWalk(sheet.cells, block, [&](CellAddress a, model::RecordHandle h) { read.emplace_back(a, h); });
    ASSERT_EQ(read, expected) << Text(block.first) << ".." << Text(block.last);
  }
}

TEST_F(SparseWalkTest, AlongOneRunTheOrderIsPlainAscending) {
  // As coordinates these columns are 16, 0, 27, 511, 1 and 31, stored out of order. With the other
  // two axes fixed, a larger column gives a larger key, so key order equals column order.
  for (std::string_view at : {"Q3", "A3", "AB3", "SR3", "B3", "AF3"}) PutNumber(at, 1);
  PutNumber("C4", 1);  // outside the row
  std::vector<std::string> visited;
  for (CellAddress a : Walk(sheet.cells, Range("A3", "SR3"), WalkDirection::Ascending)) visited.push_back(Text(a));
  EXPECT_EQ(visited, (std::vector<std::string>{"A3;1", "B3;1", "Q3;1", "AB3;1", "AF3;1", "SR3;1"}));
}

TEST_F(SparseWalkTest, ABlockOutsideTheWorksheetHasNoCells) {
  PutNumber("A1", 1);
  // Axis 1 runs from -5 to -1 and misses the worksheet, although the other two axes reach into it.
  EXPECT_TRUE(Walk(sheet.cells, {{-5, -5, -5}, {-1, 3, 3}}, WalkDirection::Ascending).empty());
  // Cut to the worksheet, this block is the single position A1.
  EXPECT_EQ(Walk(sheet.cells, {{-5, -5, -5}, {0, 0, 0}}, WalkDirection::Ascending).size(), 1u);
}

TEST_F(SparseWalkTest, AVisitorMayClearEveryCellItIsGiven) {
  for (int column = 0; column < 40; ++column) {
    for (int row = 0; row < 40; row += 3) PutNumber(Text(CellAddress{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0}), 1);
  }
  int visits = 0;
  formula::SparseWalk(sheet.cells, Range("A1", "SR512"), WalkDirection::Ascending, [&](CellAddress a, model::RecordHandle) {
    ++visits;
    // The cell is removed while the walk still stands on it, so the walk must find its next cell
    // even when the index around the current one has changed.
    sheet.cells.ClearCell(a);
    return true;
  });
  // Rows 0, 3 and so on up to 39 make 14 in each of the 40 columns, 560 cells in all; a skipped or
  // repeated cell would change the count.
  EXPECT_EQ(visits, 40 * 14);
  // The counts must be back at their initial values, so clearing the cells also has to give up the
  // index nodes that held them.
  EXPECT_EQ(sheet.cells.NodeCounts(), model::IndexNodeCounts{});
}

TEST_F(SparseWalkTest, AVisitorEndsTheWalk) {
  for (std::string_view at : {"A1", "A2", "A3"}) PutNumber(at, 1);
  int visits = 0;
  EXPECT_FALSE(formula::SparseWalk(sheet.cells, Range("A1", "A3"), WalkDirection::Ascending,
                                   [&](CellAddress, model::RecordHandle) { return ++visits < 2; }));
  EXPECT_EQ(visits, 2);
}

TEST(DenseWalkTest, PagesOutermostThenColumnsThenRows) {
  std::vector<std::string> visited;
  // The dense walk is given no store, so it visits positions whether or not they hold a cell.
  formula::DenseWalk(Range("A1;1", "B2;2"), [&](CellAddress a) {
    visited.push_back(Text(a));
    return true;
  });
  EXPECT_EQ(visited, (std::vector<std::string>{"A1;1", "A2;1", "B1;1", "B2;1", "A1;2", "A2;2", "B1;2", "B2;2"}));
}

}  // namespace
}  // namespace blocks::testing
