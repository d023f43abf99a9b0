/*
 * Tests the counted heap with its built-in failures, and the strings and node lists that live on
 * it. The fault counter and the byte limit are global state, so the fixture clears both before and
 * after a test and compares the use counts at the end with those at the start. The size passed
 * when freeing is the size that was allocated, which keeps the byte count exact.
 */
#include "ui/heap_utils.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

// Every test starts and ends with no fault armed and checks it leaks nothing.
class Heap : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAllocationFault(0);
    SetHeapLimit(0);
    // Blocks may already be in use when a test starts, so the counts are a baseline and are not
    // expected to be zero.
    blocks_ = HeapBlocksInUse();
    bytes_ = HeapBytesInUse();
  }
  void TearDown() override {
    SetAllocationFault(0);
    SetHeapLimit(0);
    EXPECT_EQ(HeapBlocksInUse(), blocks_);
    EXPECT_EQ(HeapBytesInUse(), bytes_);
  }

  std::size_t blocks_ = 0;
  std::size_t bytes_ = 0;
};

TEST_F(Heap, TryAllocAndFree) {
  void* p = nullptr;
  ASSERT_TRUE(TryAlloc(p, 100));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HeapBytesInUse(), bytes_ + 100);
  FreeIfSet(p, 100);
  EXPECT_EQ(p, nullptr);
  FreeIfSet(p, 100);  // none: nothing happens
  ASSERT_TRUE(TryAlloc(p, 0));
  FreeIfSet(p, 0);
}

TEST_F(Heap, FailsTheNthAllocation) {
  SetAllocationFault(3);
  void* blocks[4] = {};
  EXPECT_TRUE(TryAlloc(blocks[0], 8));
  EXPECT_TRUE(TryAlloc(blocks[1], 8));
  std::size_t failed = FailedAllocations();
  blocks[2] = &blocks;  // a failed call clears p
  EXPECT_FALSE(TryAlloc(blocks[2], 8));
  EXPECT_EQ(blocks[2], nullptr);
  EXPECT_EQ(FailedAllocations(), failed + 1);
  EXPECT_TRUE(TryAlloc(blocks[3], 8));  // a single fault
  // blocks[2] is null after the failed call and is passed over.
  for (void*& p : blocks) FreeIfSet(p, 8);
}

TEST_F(Heap, PersistentFaultAndLimit) {
  SetAllocationFault(1, true);
  void* p = nullptr;
  EXPECT_FALSE(TryAlloc(p, 1));
  EXPECT_FALSE(TryAlloc(p, 1));
  SetAllocationFault(0);
  // The limit includes bytes already in use: with 10 to spare, 11 are refused and 10 accepted, and
  // then not even 1 fits until the block is freed.
  SetHeapLimit(bytes_ + 10);
  EXPECT_FALSE(TryAlloc(p, 11));
  ASSERT_TRUE(TryAlloc(p, 10));
  void* q = nullptr;
  EXPECT_FALSE(TryAlloc(q, 1));
  FreeIfSet(p, 10);
  EXPECT_TRUE(TryAlloc(q, 1));
  FreeIfSet(q, 1);
}

// A heap string takes one length byte plus its characters: 1 byte for the empty one, 9 + 1 = 10
// for Worksheet. A length byte goes no higher than 255, so 300 characters are cut to 255 and take
// 256 bytes.
TEST_F(Heap, HeapStrings) {
  std::uint8_t* empty = StringToHeap("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(HeapBytesInUse(), bytes_ + 1);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(StringFromHeap(empty), "");
  DisposeHeapString(empty);
  EXPECT_EQ(empty, nullptr);

  std::uint8_t* text = StringToHeap("Worksheet");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(HeapBytesInUse(), bytes_ + 10);
  EXPECT_EQ(StringFromHeap(text), "Worksheet");
  DisposeHeapString(text);

  std::uint8_t* cut = StringToHeap(std::string(300, 'z'));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(HeapBytesInUse(), bytes_ + 256);
  EXPECT_EQ(StringFromHeap(cut).size(), 255u);
  DisposeHeapString(cut);

  EXPECT_EQ(StringFromHeap(nullptr), "");
  std::uint8_t* none = nullptr;
  DisposeHeapString(none);

  SetAllocationFault(1);
  EXPECT_EQ(StringToHeap("x"), nullptr);
}

TEST_F(Heap, NodeList) {
  int a = 1, b = 2, c = 3;
  ListNode* list = nullptr;
  ASSERT_TRUE(PushNode(list, &a));
  ASSERT_TRUE(PushNode(list, &b));
  ASSERT_TRUE(PushNode(list, &c));
  EXPECT_EQ(list->item, &c);
  EXPECT_EQ(HeapBlocksInUse(), blocks_ + 3);
  // PopNode gives the item of the node now in front.
  EXPECT_EQ(PopNode(list), &b);
  EXPECT_EQ(PopNode(list), &a);
  EXPECT_EQ(PopNode(list), nullptr);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(PopNode(list), nullptr);
}

// Fails each allocation of a build-up in turn: a failed push leaves the list
// as it was, and everything built so far is freed cleanly.
TEST_F(Heap, EveryFailedPushLeavesTheListIntact) {
  int items[5] = {};
  for (int fail = 1; fail <= 6; ++fail) {
    SetAllocationFault(fail);
    ListNode* list = nullptr;
    int pushed = 0;
    for (int& item : items) {
      ListNode* before = list;
      if (!PushNode(list, &item)) {
        EXPECT_EQ(list, before);
        break;
      }
      ++pushed;
    }
    // The push with number `fail` is the one refused: 3 lets two through. There is no sixth push,
    // so 6 lets all five through.
    EXPECT_EQ(pushed, fail <= 5 ? fail - 1 : 5);
    for (int i = pushed - 1; i >= 0; --i) {
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->item, &items[i]);
      PopNode(list);
    }
    EXPECT_EQ(list, nullptr);
    // After the round with 6 the fault is still armed and would hit a later allocation.
    SetAllocationFault(0);
  }
}

}  // namespace
}  // namespace ui
