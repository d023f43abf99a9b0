#include "model/conventional_heap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/memory_pages.h"

namespace model {

namespace {

std::uint32_t LoadLink(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void StoreLink(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

ConventionalHeap::ConventionalHeap(std::size_t limit)
    : limit_(limit), freeLists_(kMaxBlock / kGranule + 1, 0) {}

bool ConventionalHeap::AddChunk() {
  if (chunks_.size() >= kMaxChunks) return false;
  // Memory the system will not give is no room, as the heap's own limit
  // is: the store then reports it by number instead of an exception ending
  // the program. The list gets its slot first, so that adding the chunk
  // cannot fail once it is had.
  Chunk chunk(static_cast<std::uint8_t*>(std::aligned_alloc(platform::MemoryPageSize(), kChunkBytes)));
  if (!chunk) return false;
  try {
    if (chunks_.size() == chunks_.capacity()) chunks_.reserve(std::max<std::size_t>(16, chunks_.capacity() * 2));
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The unused tail of the current chunk goes on its size's free list.
  if (!chunks_.empty() && bumpOffset_ < kChunkBytes) {
    std::size_t tail = kChunkBytes - bumpOffset_;
    if (tail >= kGranule && tail <= kMaxBlock) {
      PushFree(static_cast<Handle>(((chunks_.size() - 1) << kChunkBits) | bumpOffset_), tail);
    }
  }
  chunks_.push_back(std::move(chunk));
  // Offset 0 of chunk 0 would be handle 0, which means "none".
  bumpOffset_ = chunks_.size() == 1 ? kGranule : 0;
  return true;
}

void ConventionalHeap::ChunkRelease::operator()(std::uint8_t* chunk) const { std::free(chunk); }

std::vector<std::span<std::uint8_t>> ConventionalHeap::UsedRegions() const {
  std::vector<std::span<std::uint8_t>> regions;
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    std::size_t used = kChunkBytes;
    if (i + 1 == chunks_.size()) {
      const std::size_t page = platform::MemoryPageSize();
      used = std::min(kChunkBytes, (bumpOffset_ + page - 1) / page * page);
    }
    regions.emplace_back(chunks_[i].get(), used);
  }
  return regions;
}

void ConventionalHeap::PushFree(Handle handle, std::size_t rounded) {
  std::size_t cls = rounded / kGranule;
  StoreLink(Address(handle), freeLists_[cls]);
  freeLists_[cls] = handle;
}

bool ConventionalHeap::Allocate(std::size_t size, Handle& handle) {
  handle = 0;
  if (size == 0 || size > kMaxBlock) return false;
  if (fault_ && fault_(size)) return false;
  std::size_t rounded = Rounded(size);
  if (rounded > FreeBytes()) return false;
  std::size_t cls = rounded / kGranule;
  if (freeLists_[cls] != 0) {
    handle = freeLists_[cls];
    freeLists_[cls] = LoadLink(Address(handle));
    // The next block of this size is read by the next allocation: blocks
    // freed across a large worksheet lie far apart, and fetching it now
    // lets that read overlap with the caller's work instead of waiting.
    if (freeLists_[cls] != 0) __builtin_prefetch(Address(freeLists_[cls]), 1);
  } else {
    if (bumpOffset_ + rounded > kChunkBytes && !AddChunk()) return false;
    handle = static_cast<Handle>(((chunks_.size() - 1) << kChunkBits) | bumpOffset_);
    bumpOffset_ += rounded;
  }
  inUse_ += rounded;
  ++blocks_;
  return true;
}

ConventionalHeap::FaultHook ConventionalHeap::FailNthAllocation(int n) {
  auto seen = std::make_shared<int>(0);
  return [n, seen](std::size_t) { return ++*seen == n; };
}

void ConventionalHeap::Free(Handle& handle, std::size_t size) {
  if (handle == 0) return;
  std::size_t rounded = Rounded(size);
  PushFree(handle, rounded);
  inUse_ -= rounded;
  --blocks_;
  handle = 0;
}

}  // namespace model
