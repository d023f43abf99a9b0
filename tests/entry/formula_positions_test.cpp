// The formula positions a pass gathers, queried by block, against a plain
// filter of every position.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "formula/formula_positions.h"

namespace formula {
namespace {

TEST(FormulaPositions, FindGivesTheBlocksPositionsInScanOrder) {
  std::mt19937 random(7);
  auto coordinate = [&](int span) {
    // Mostly near the edges of the worksheet and of the words of the bitmap.
    const int corners[] = {0, 1, 62, 63, 64, 65, 255, 256, 510, 511};
    return random() % 2 ? corners[random() % 10] : static_cast<int>(random() % static_cast<unsigned>(span));
  };
  FormulaPositions positions;
  for (int round = 0; round < 20; ++round) {
    positions.Clear();
    std::vector<model::CellAddress> all;
    const int count = round == 0 ? 0 : 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i) {
      const model::CellAddress a{static_cast<std::int16_t>(coordinate(512)), static_cast<std::int16_t>(coordinate(512)),
                                 static_cast<std::int16_t>(coordinate(8))};
      if (std::find(all.begin(), all.end(), a) == all.end()) {
        all.push_back(a);
        positions.Add(a);
      }
    }
    positions.Seal();
    ASSERT_EQ(positions.size(), all.size());
    for (int query = 0; query < 50; ++query) {
      model::Block block{{static_cast<std::int16_t>(coordinate(512)), static_cast<std::int16_t>(coordinate(512)),
                          static_cast<std::int16_t>(coordinate(8))},
                         {static_cast<std::int16_t>(coordinate(512)), static_cast<std::int16_t>(coordinate(512)),
                          static_cast<std::int16_t>(coordinate(8))}};
      if (query == 0) block = {{0, 0, 0}, {511, 511, 511}};
      model::Normalise(block);
      std::vector<PackedAddress> expected;
      for (const model::CellAddress& a : all) {
        if (model::BlockContains(block, a)) expected.push_back(PackAddress(a));
      }
      std::sort(expected.begin(), expected.end());
      expected.insert(expected.begin(), 12345);
      // Asked twice: the second answer of a large block is the kept one,
      // and a block asked in an earlier round was answered from other
      // positions.
      for (int again = 0; again < 2; ++again) {
        std::vector<PackedAddress> found{12345};  // Find appends
        positions.Find(block, found);
        ASSERT_EQ(found, expected) << "round " << round << " query " << query << " again " << again;
      }
    }
  }
}

TEST(FormulaPositions, PackedOrderIsTheScanOrder) {
  // Axis 1 fastest, then axis 2, then axis 3.
  EXPECT_LT(PackAddress({511, 0, 0}), PackAddress({0, 1, 0}));
  EXPECT_LT(PackAddress({511, 511, 0}), PackAddress({0, 0, 1}));
  const model::CellAddress corner{511, 511, 511};
  EXPECT_EQ(UnpackAddress(PackAddress(corner)), corner);
}

}  // namespace
}  // namespace formula
