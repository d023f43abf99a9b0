/*
 * Wraps malloc and free with a running count of bytes and blocks, kept in one shared state with
 * the test faults. TryAlloc asks FaultHit first and then books what it hands out; FreeIfSet takes
 * off the size its caller passes, which must be the size allocated. Heap strings and list nodes
 * use this pair, so they are counted and can be made to fail too.
 */
#include "ui/heap_utils.h"

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

struct HeapState {
  std::size_t bytes_in_use = 0;
  std::size_t blocks_in_use = 0;
  int fault_countdown = 0;  // 0 = no fault armed
  bool fault_persistent = false;
  bool faulting = false;  // a persistent fault has started
  std::size_t limit = 0;  // 0 = none
  // Counts refusals by FaultHit only, not a nullptr from malloc.
  std::size_t failed = 0;
};

HeapState& Heap() {
  static HeapState state;
  return state;
}

// True when a fault hook turns this allocation down.
bool FaultHit(std::size_t size) {
  HeapState& heap = Heap();
  // Comparing with limit - size avoids a sum that could overflow, and the first test keeps the
  // difference from wrapping. With a limit of 100 and 90 in use, a request for 20 fails because 90
  // > 80.
  if (heap.limit != 0 && (size > heap.limit || heap.bytes_in_use > heap.limit - size)) return true;
  if (heap.faulting) return true;
  if (heap.fault_countdown > 0 && --heap.fault_countdown == 0) {
    heap.faulting = heap.fault_persistent;
    return true;
  }
  return false;
}

}  // namespace

bool TryAlloc(void*& p, std::size_t size) {
  p = nullptr;
  HeapState& heap = Heap();
  if (FaultHit(size)) {
    ++heap.failed;
    return false;
  }
  // malloc(0) may return nullptr, which would look like a failure. One byte is requested, but 0
  // bytes and one block are booked.
  p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) return false;
  heap.bytes_in_use += size;
  ++heap.blocks_in_use;
  return true;
}

void FreeIfSet(void*& p, std::size_t size) {
  if (p == nullptr) return;
  std::free(p);
  p = nullptr;
  HeapState& heap = Heap();
  heap.bytes_in_use -= size;
  --heap.blocks_in_use;
}

std::uint8_t* StringToHeap(std::string_view s) {
  ShortString text(s);
  void* block = nullptr;
  if (!TryAlloc(block, text.size() + 1)) return nullptr;
  std::memcpy(block, text.Bytes(), text.size() + 1);
  return static_cast<std::uint8_t*>(block);
}

ShortString StringFromHeap(const std::uint8_t* p) {
  if (p == nullptr) return ShortString();
  return ShortString::FromBytes(p);
}

void DisposeHeapString(std::uint8_t*& p) {
  if (p == nullptr) return;
  void* block = p;
  // The block size comes from the length byte, so that byte must still be the one StringToHeap
  // stored.
  FreeIfSet(block, std::size_t{p[0]} + 1);
  p = nullptr;
}

bool PushNode(ListNode*& list, void* item) {
  void* block = nullptr;
  if (!TryAlloc(block, sizeof(ListNode))) return false;
  ListNode* node = static_cast<ListNode*>(block);
  node->item = item;
  node->next = list;
  list = node;
  return true;
}

// Only the node is freed, not its item; a caller that still needs the removed item must take it
// from the front node beforehand.
void* PopNode(ListNode*& list) {
  if (list == nullptr) return nullptr;
  ListNode* front = list;
  list = front->next;
  void* block = front;
  FreeIfSet(block, sizeof(ListNode));
  return list == nullptr ? nullptr : list->item;
}

std::size_t HeapBytesInUse() { return Heap().bytes_in_use; }
std::size_t HeapBlocksInUse() { return Heap().blocks_in_use; }

void SetAllocationFault(int nth, bool persistent) {
  HeapState& heap = Heap();
  heap.fault_countdown = nth > 0 ? nth : 0;
  heap.fault_persistent = persistent;
  // Ends a persistent fault that has already started; otherwise a call with 0 would not stop it.
  heap.faulting = false;
}

void SetHeapLimit(std::size_t bytes) { Heap().limit = bytes; }

std::size_t FailedAllocations() { return Heap().failed; }

}  // namespace ui
