// Out-of-memory behaviour of the cell store: the 10000-byte reserve, index
// nodes eating into it, an exhausted expanded-memory pool, and every
// allocation failed on purpose in turn.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "real/real.h"
#include "store_fixture.h"

namespace model::testing {
namespace {

using real::Real;

constexpr CellAddress kA1{0, 0, 0};
constexpr std::size_t kPathNodes = 260 + 260 + 36;  // one new path, granule-rounded

CellRecord Number(double v, std::uint8_t format = 0) { return CellRecord::Number(Real::FromDouble(v), format, 0); }

CellRecord Formula() {
  const std::array<std::uint8_t, 2> tokens{7, 7};
  return CellRecord::Formula(CellKind::Formula, tokens);
}

CellRecord LongLabel() { return CellRecord::Label("'" + std::string(254, 'y')); }

// The index agrees with itself: visited records match the count, every
// formula cell is on the chain once, and erasing gives back every byte.
void ExpectConsistentThenErase(CellStore& store, ConventionalHeap& heap) {
  std::size_t records = 0;
  std::size_t formulas = 0;
  store.ForEachCell([&](CellAddress, RecordHandle h) {
    ++records;
    if (IsFormulaKind(RecordKindByte(store.MapRecord(h)))) ++formulas;
  });
  EXPECT_EQ(records, store.NodeCounts().records);
  std::size_t chained = 0;
  RecordHandle previous = kChainHead;
  for (RecordHandle h = store.ChainHead(); h != kNoRecord && chained <= formulas; ++chained) {
    EXPECT_EQ(PreviousLink(store.MapRecord(h)), previous);
    previous = h;
    h = NextLink(store.MapRecord(h));
  }
  EXPECT_EQ(chained, formulas);
  store.EraseAll();
  EXPECT_EQ(heap.BytesInUse(), 0u) << "a node or record was lost";
}

using MemoryTest = StoreTest;

TEST_P(MemoryTest, StoreBelowTheReserveIsRefused) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(1).data()));
  modified = false;
  IndexNodeCounts before = store->NodeCounts();
  heap.SetLimit(heap.BytesInUse() + kHeapReserve - 1);
  EXPECT_FALSE(store->StoreCell(kA1, Number(2).data()));
  EXPECT_FALSE(store->StoreCell({200, 200, 200}, Number(2).data()));
  EXPECT_EQ(errors, (std::vector<int>{kErrorMemory, kErrorMemory}));
  EXPECT_EQ(RecordValue(store->FindCell(kA1)).ToDouble(), 1) << "cell unchanged";
  EXPECT_EQ(store->NodeCounts(), before);
  EXPECT_FALSE(modified);
}

TEST_P(MemoryTest, StoreAtExactlyTheReserveGoesOn) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(1).data()));
  heap.SetLimit(heap.BytesInUse() + kHeapReserve);
  EXPECT_TRUE(store->StoreCell(kA1, LongLabel().data()));
  EXPECT_TRUE(errors.empty());
}

TEST_P(MemoryTest, NewNodesUsingUpTheReserveLeaveTheCellEmpty) {
  if (Expanded()) GTEST_SKIP() << "records come from the pool, not the reserve";
  heap.SetLimit(kHeapReserve + kPathNodes / 2);
  EXPECT_FALSE(store->StoreCell({300, 300, 300}, Number(1).data()));
  EXPECT_EQ(errors, std::vector<int>{kErrorMemory});
  EXPECT_EQ(store->FindCell({300, 300, 300}), store->EmptyRecord());
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{}) << "no node without a cell under it";
  EXPECT_EQ(heap.BytesInUse(), 0u);
  EXPECT_TRUE(modified);
}

// A leaf node refused under new upper nodes: those go again, restored or
// stored, so that no node is left without a cell under it.
TEST_P(MemoryTest, ARefusedLeafNodeLeavesNoNodeAbove) {
  heap.SetFaultHook([](std::size_t size) { return size == kLeafNodeSize; });
  EXPECT_FALSE(store->StoreCell({300, 300, 300}, Number(1).data()));
  EXPECT_FALSE(store->RestoreCell({300, 300, 300}, Number(1).data()));
  EXPECT_EQ(errors, (std::vector<int>{kErrorMemory, kErrorMemory}));
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
  EXPECT_EQ(store->NodeCount({300, 300, 300}, 2), -1);
  EXPECT_EQ(heap.BytesInUse(), 0u);
  // Beside a cell whose upper nodes stay.
  heap.SetFaultHook(nullptr);
  ASSERT_TRUE(store->StoreCell({300, 300, 300}, Number(1).data()));
  heap.SetFaultHook([](std::size_t size) { return size == kLeafNodeSize; });
  EXPECT_FALSE(store->RestoreCell({302, 300, 300}, Number(2).data()));
  EXPECT_EQ(store->NodeCounts(), (IndexNodeCounts{1, 1, 1, 1}));
  heap.SetFaultHook(nullptr);
  ExpectConsistentThenErase(*store, heap);
}

TEST_P(MemoryTest, AllocateRecordKeepsTheReserve) {
  if (Expanded()) GTEST_SKIP() << "the pool has no reserve";
  heap.SetLimit(kHeapReserve + 12);
  RecordHandle h = kNoRecord;
  ASSERT_TRUE(store->AllocateRecord(12, h));
  RecordHandle second = kNoRecord;
  EXPECT_FALSE(store->AllocateRecord(12, second)) << "10000 bytes or less free";
  EXPECT_EQ(second, kNoRecord);
  store->FreeRecord(h, 12);
}

// A pool of one page, filled with 12-byte records (one paragraph each).
class ExhaustedPoolTest : public ::testing::Test, protected StoreFixture {
 protected:
  void SetUp() override {
    Open(true, 4, 1);
    for (int i = 0; i < RecordPool::kParagraphsPerPage; ++i) {
      CellAddress at{static_cast<std::int16_t>(i % 32), static_cast<std::int16_t>(i / 32), 0};
      ASSERT_TRUE(store->StoreCell(at, Number(i).data())) << i;
    }
    ASSERT_EQ(pool.FreeBytes(), 0u);
  }
  void TearDown() override { Close(); }
};

TEST_F(ExhaustedPoolTest, NewCellReportsAndStaysEmpty) {
  IndexNodeCounts before = store->NodeCounts();
  EXPECT_FALSE(store->StoreCell({100, 100, 100}, Number(1).data()));
  EXPECT_EQ(errors, std::vector<int>{kErrorMemory});
  EXPECT_EQ(store->FindCell({100, 100, 100}), store->EmptyRecord());
  EXPECT_EQ(store->NodeCounts(), before);
}

TEST_F(ExhaustedPoolTest, ReplacedCellLosesItsContents) {
  IndexNodeCounts before = store->NodeCounts();
  EXPECT_FALSE(store->StoreCell(kA1, LongLabel().data()));
  EXPECT_EQ(errors, std::vector<int>{kErrorMemory});
  EXPECT_EQ(store->FindCell(kA1), store->EmptyRecord()) << "the old record was released first";
  EXPECT_EQ(store->NodeCounts().records, before.records - 1);
  EXPECT_EQ(pool.FreeBytes(), RecordPool::kParagraphBytes);
  // The freed paragraph is there for a record that fits.
  EXPECT_TRUE(store->StoreCell(kA1, Number(5).data()));
  ExpectConsistentThenErase(*store, heap);
}

TEST_F(ExhaustedPoolTest, SameSizeReplacementReusesTheSpace) {
  EXPECT_TRUE(store->StoreCell(kA1, Number(99).data()));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(RecordValue(store->FindCell(kA1)).ToDouble(), 99);
}

// Fails the n-th allocation of the conventional heap from now on, for
// n = 1, 2, ... until the scenario runs without a failure; after each run
// the store must be consistent and give back every byte.
void FailEachAllocationInTurn(ConventionalHeap& heap, CellStore& store, const std::function<void(CellStore&)>& prepare,
                              const std::function<void(CellStore&)>& scenario) {
  for (int failAt = 1; failAt < 50; ++failAt) {
    SCOPED_TRACE("failing allocation " + std::to_string(failAt));
    prepare(store);
    int count = 0;
    bool failed = false;
    heap.SetFaultHook([&](std::size_t) {
      if (++count != failAt) return false;
      failed = true;
      return true;
    });
    scenario(store);
    heap.SetFaultHook(nullptr);
    ExpectConsistentThenErase(store, heap);
    if (!failed) return;
  }
  ADD_FAILURE() << "scenario never ran to the end";
}

TEST_P(MemoryTest, EveryFailedAllocationLeavesAConsistentStore) {
  auto prepare = [](CellStore& s) {
    ASSERT_TRUE(s.StoreCell({1, 1, 1}, Formula().data()));
    ASSERT_TRUE(s.StoreCell({2, 1, 1}, Number(2, 5).data()));
    ASSERT_TRUE(s.StoreCell({3, 1, 1}, Formula().data()));
  };
  FailEachAllocationInTurn(heap, *store, prepare, [](CellStore& s) {
    s.StoreCell({400, 1, 1}, Formula().data());          // new path, into the chain
    s.StoreCell({1, 1, 1}, LongLabel().data());          // replaces a formula
    s.MoveCell({3, 1, 1}, {1, 500, 300});                // to a new path
    s.ClearCell({2, 1, 1});                              // leaves a FORMAT cell
    s.SetCellFormat({9, 9, 9}, s.FindCell({9, 9, 9}), 5, 2);
    s.MoveCell({1, 500, 300}, {3, 1, 1});                // back, freeing that path
  });
}

TEST_P(MemoryTest, FailedMoveKeepsTheRecordAtItsSource) {
  ASSERT_TRUE(store->StoreCell(kA1, Formula().data()));
  heap.SetFaultHook([](std::size_t size) { return size == kBranchNodeSize || size == kLeafNodeSize; });
  EXPECT_FALSE(store->MoveCell(kA1, {511, 511, 511}));
  heap.SetFaultHook(nullptr);
  EXPECT_EQ(errors, std::vector<int>{kErrorMemory});
  EXPECT_EQ(OwnAddress(store->FindCell(kA1)), kA1);
  EXPECT_EQ(store->ChainHead(), store->LastFoundHandle());
  ExpectConsistentThenErase(*store, heap);
}

TEST_P(MemoryTest, FetchRecordWithoutHeapGivesNoCopy) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(1).data()));
  store->FindCell(kA1);
  heap.SetFaultHook([](std::size_t) { return true; });
  std::uint8_t* copy = store->FetchRecord(store->LastFoundHandle());
  heap.SetFaultHook(nullptr);
  EXPECT_EQ(copy == nullptr, Expanded()) << "conventional memory needs no copy";
}

INSTANTIATE_TEST_SUITE_P(Memories, MemoryTest, ::testing::Values(Memory::Conventional, Memory::Expanded), MemoryName);

}  // namespace
}  // namespace model::testing
