// Conventional memory: an arena that hands out blocks by 32-bit handle under a
// size limit. It grows by adding 1 MiB chunks and never moves a block, so a
// pointer obtained for a handle stays valid until that block is freed.
//
// Blocks are sized in 4-byte granules and recycled through one free list per
// size; the caller passes the size back when freeing (as the cell store does
// for records and index nodes), so blocks carry no header. The limit counts
// the granule-rounded bytes of live blocks; FreeBytes is what remains of it.
// A fault hook can fail any allocation on purpose.
//
// Chunks start on a memory page, so that the shell's swap can give their
// pages back to the system and have them again at the same addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace model {

class ConventionalHeap {
 public:
  using Handle = std::uint32_t;
  static constexpr std::size_t kDefaultLimit = std::size_t{1} << 30;
  static constexpr std::size_t kGranule = 4;
  static constexpr std::size_t kMaxBlock = 65520;
  static constexpr int kChunkBits = 20;
  static constexpr std::size_t kChunkBytes = std::size_t{1} << kChunkBits;
  // Chunk indexes stay below 4095, so no handle reaches 0xFFF00000 and the
  // reserved handle values (0 and all ones) are never handed out.
  static constexpr std::size_t kMaxChunks = 4095;

  explicit ConventionalHeap(std::size_t limit = kDefaultLimit);
  ConventionalHeap(const ConventionalHeap&) = delete;
  ConventionalHeap& operator=(const ConventionalHeap&) = delete;

  // The limit may be set below the bytes in use; nothing is freed, later
  // allocations fail until enough is returned.
  void SetLimit(std::size_t limit) { limit_ = limit; }
  std::size_t Limit() const { return limit_; }
  std::size_t BytesInUse() const { return inUse_; }
  std::size_t FreeBytes() const { return inUse_ >= limit_ ? 0 : limit_ - inUse_; }
  std::size_t BlockCount() const { return blocks_; }
  // Bytes of the chunks themselves (what the process really holds).
  std::size_t ReservedBytes() const { return chunks_.size() * kChunkBytes; }

  // Returns true and a non-zero handle, or false (handle set to 0) when the
  // size is 0 or above kMaxBlock, the limit would be passed, the fault hook
  // says so, or no chunk can be added.
  bool Allocate(std::size_t size, Handle& handle);
  // Returns the block; `size` must be the size it was allocated with. Sets
  // the handle to 0; a 0 handle is ignored.
  void Free(Handle& handle, std::size_t size);
  // Address of a live block; 0 gives nullptr.
  std::uint8_t* Address(Handle handle) const {
    if (handle == 0) return nullptr;
    return chunks_[handle >> kChunkBits].get() + (handle & (kChunkBytes - 1));
  }

  // Called with the size before every allocation; returning true fails it.
  using FaultHook = std::function<bool(std::size_t size)>;
  void SetFaultHook(FaultHook hook) { fault_ = std::move(hook); }
  // A hook that fails the `n`th (from 1) allocation after it is set, and
  // no other.
  static FaultHook FailNthAllocation(int n);

  // The bytes that hold the heap's blocks and free lists, chunk by chunk:
  // every chunk whole but the last, of which the part in use rounded up to
  // whole pages. What the shell swaps out and reads back.
  std::vector<std::span<std::uint8_t>> UsedRegions() const;

 private:
  struct ChunkRelease {
    void operator()(std::uint8_t* chunk) const;
  };
  using Chunk = std::unique_ptr<std::uint8_t[], ChunkRelease>;

  static std::size_t Rounded(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }
  bool AddChunk();
  void PushFree(Handle handle, std::size_t rounded);

  std::size_t limit_;
  std::size_t inUse_ = 0;
  std::size_t blocks_ = 0;
  std::vector<Chunk> chunks_;
  std::size_t bumpOffset_ = kChunkBytes;  // in the last chunk; full until one exists
  std::vector<Handle> freeLists_;         // by rounded size / kGranule
  FaultHook fault_;
};

}  // namespace model
