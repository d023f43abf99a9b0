// Heap allocation that reports failure instead of stopping the program, and
// the heap strings and node lists built on it. Every allocation of the
// window and menu library goes through TryAlloc, so running out of memory is
// a result the caller handles.
//
// Faults on purpose: tests can make the Nth allocation from now fail (and
// optionally every one after it), or cap the bytes in use, to walk every
// out-of-memory path. The heap is used from one thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/short_string.h"

namespace ui {

// Allocates `size` bytes (at least one). When memory is short it returns false
// with p = nullptr; it never throws or aborts.
bool TryAlloc(void*& p, std::size_t size);

// Frees p (allocated with `size` bytes) when it is set, and clears it.
void FreeIfSet(void*& p, std::size_t size);

// A heap block of length + 1 bytes holding s as a length byte and its
// characters (s cut to 255); nullptr when memory is short. An empty string
// takes one byte.
std::uint8_t* StringToHeap(std::string_view s);
// The string at p; empty for nullptr.
ShortString StringFromHeap(const std::uint8_t* p);
// Frees the length + 1 bytes at p and clears p; nothing for nullptr.
void DisposeHeapString(std::uint8_t*& p);

// A singly linked list of items, front first; nullptr is the empty list.
struct ListNode {
  void* item;
  ListNode* next;
};

// Puts a node (item, old front) in front of the list; false, with the list
// unchanged, when memory is short.
bool PushNode(ListNode*& list, void* item);
// Removes and frees the front node. Returns the item of the new front node,
// or nullptr when the list is now empty (or was already).
void* PopNode(ListNode*& list);

// Bytes and blocks currently allocated through TryAlloc.
std::size_t HeapBytesInUse();
std::size_t HeapBlocksInUse();

// Fault hooks for tests. SetAllocationFault(n): the nth allocation from now
// fails (1 = the next one); with `persistent` every later one fails as well;
// 0 removes the fault. SetHeapLimit(bytes): an allocation fails when it would
// raise the bytes in use above the limit; 0 removes the limit.
void SetAllocationFault(int nth, bool persistent = false);
void SetHeapLimit(std::size_t bytes);
// Allocations that the hooks turned down so far.
std::size_t FailedAllocations();

}  // namespace ui
