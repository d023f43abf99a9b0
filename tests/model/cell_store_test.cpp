#include <gtest/gtest.h>

#include <string>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "real/real.h"
#include "store_fixture.h"

namespace model::testing {
namespace {

using real::Real;

constexpr CellAddress kA1{0, 0, 0};
constexpr CellAddress kLast{511, 511, 511};

TEST_P(StoreTest, EmptyWorksheetFindsTheEmptyRecord) {
  for (CellAddress a : {kA1, kLast, CellAddress{100, 200, 300}}) {
    const std::uint8_t* r = store->FindCell(a);
    EXPECT_EQ(r, store->EmptyRecord());
    EXPECT_EQ(RecordKind(r), CellKind::Blank);
    EXPECT_EQ(RecordSize(r), kBlankRecordSize);
    EXPECT_EQ(store->LastFoundHandle(), kNoRecord);
  }
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, StoresAndFindsANumber) {
  CellRecord number = CellRecord::Number(Real::FromDouble(42.5), 3, 2);
  ASSERT_TRUE(store->StoreCell({5, 6, 7}, number.data()));
  const std::uint8_t* r = store->FindCell({5, 6, 7});
  EXPECT_NE(store->LastFoundHandle(), kNoRecord);
  EXPECT_EQ(RecordKind(r), CellKind::Number);
  EXPECT_EQ(RecordValue(r).ToDouble(), 42.5);
  EXPECT_EQ(RecordFormat(r), 3);
  EXPECT_EQ(RecordDecimals(r), 2);
  EXPECT_EQ(RecordSetupIndex(r), 1) << "setup index 0 becomes 1";
  EXPECT_TRUE(modified);
  EXPECT_TRUE(errors.empty());
}

TEST_P(StoreTest, LongLabelAtTheLastCell) {
  std::string label = "'" + std::string(254, 'x');
  CellRecord text = CellRecord::Label(label);
  ASSERT_EQ(text.size(), 267u);
  ASSERT_TRUE(store->StoreCell(kLast, text.data()));
  const std::uint8_t* r = store->FindCell(kLast);
  EXPECT_EQ(RecordText(r), label);
  EXPECT_EQ(RecordSize(r), 267u);
}

TEST_P(StoreTest, ClearingTheLastCellFreesEveryNode) {
  CellRecord number = CellRecord::Number(Real::FromDouble(1));
  ASSERT_TRUE(store->StoreCell(kLast, number.data()));
  EXPECT_EQ(store->NodeCounts(), (IndexNodeCounts{1, 1, 1, 1}));
  std::size_t heapWithCell = heap.BytesInUse();
  EXPECT_GT(heapWithCell, 0u);
  store->ClearCell(kLast);
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
  EXPECT_EQ(store->Level1Entry(4095), kNoRecord);
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Memories, StoreTest, ::testing::Values(Memory::Conventional, Memory::Expanded), MemoryName);

}  // namespace
}  // namespace model::testing
