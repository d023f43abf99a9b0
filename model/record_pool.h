// The record pool: cell records in expanded memory. One EMS handle owns all
// pool pages; records are whole 16-byte paragraphs inside a 16 KB logical
// page (1024 paragraphs, numbered from 1). A pool handle holds the logical
// page in its low 16 bits and the first paragraph in its high 16 bits.
//
// Space comes first from the free-run table (first fit, scanned from the
// last entry), then from a bump position that fills one page after another.
// Records are reached through physical pages 1 to 3 of the page frame; each
// counts its accesses since the last remapping, and a miss replaces the page
// used least (ties keep the higher page).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace model {

class RecordPool {
 public:
  static constexpr std::uint32_t kParagraphBytes = 16;
  static constexpr int kParagraphsPerPage = 1024;
  static constexpr int kPageFull = kParagraphsPerPage + 1;  // bump paragraph of a full page
  static constexpr int kWindowPages = 3;
  static constexpr int kMaxRunLength = 255;
  // The free-run table holds at least kMinFreeRuns runs, and five per page
  // (a whole free page takes five runs of at most 255 paragraphs), so that
  // freeing records in the order they were made never overflows it. When it
  // is full, a freed area that joins no run displaces the shortest run if it
  // is longer; the paragraphs that drop out are lost until the pool holds no
  // record any more (they leave the free-byte count, which therefore stays
  // what can be allocated). A pool whose last record is freed starts afresh,
  // so lost paragraphs come back then.
  static constexpr std::size_t kMinFreeRuns = 4096;
  static constexpr std::size_t kRunsPerPage = 5;

  struct FreeRun {
    std::uint16_t page;
    std::uint16_t paragraph;
    std::uint8_t length;  // paragraphs
  };

  // Paragraphs taken by a record of `size` bytes.
  static constexpr int Paragraphs(std::size_t size) { return static_cast<int>((size - 1) / kParagraphBytes + 1); }
  static constexpr std::uint16_t PageOf(std::uint32_t handle) { return static_cast<std::uint16_t>(handle & 0xFFFF); }
  static constexpr std::uint16_t ParagraphOf(std::uint32_t handle) { return static_cast<std::uint16_t>(handle >> 16); }
  static constexpr std::uint32_t MakeHandle(int page, int paragraph) {
    return static_cast<std::uint32_t>(page) | (static_cast<std::uint32_t>(paragraph) << 16);
  }

  RecordPool() = default;
  ~RecordPool() { Release(); }
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  // Allocates `pages` logical pages from the driver and switches the pool in
  // use. False (pool stays off) without a driver or when the pages are not
  // there.
  bool Setup(int pages);
  // Frees the EMS handle and switches the pool off.
  void Release();
  // Forgets every record (the store has freed or dropped them all) and
  // starts again from page 0, paragraph 1.
  void Reset();

  bool InUse() const { return inUse_; }

  bool PoolAllocate(std::size_t size, std::uint32_t& handle);
  void PoolFree(std::uint32_t handle, std::size_t size);
  // Address of the record inside the page frame; valid until another logical
  // page is mapped into the same physical page. Handle 0 gives nullptr.
  std::uint8_t* PoolMap(std::uint32_t handle);

  // State, for inspection.
  int EmsHandle() const { return emsHandle_; }
  int PageCount() const { return pageCount_; }
  int NextPage() const { return nextPage_; }
  int NextParagraph() const { return nextParagraph_; }
  std::uint32_t FreeBytes() const { return freeBytes_; }
  std::uint32_t TotalBytes() const { return static_cast<std::uint32_t>(pageCount_) * kPageBytes; }
  const std::vector<FreeRun>& FreeRuns() const { return runs_; }
  std::size_t FreeRunCapacity() const { return runCapacity_; }
  int WindowPage(int physical) const { return windowMap_[static_cast<std::size_t>(physical - 1)]; }
  std::uint32_t UseCounter(int physical) const { return useCounters_[static_cast<std::size_t>(physical - 1)]; }
  std::uint32_t LostParagraphs() const { return lostParagraphs_; }
  std::uint32_t LiveParagraphs() const { return liveParagraphs_; }

 private:
  static constexpr std::uint32_t kPageBytes = 16384;

  void AddRun(int page, int paragraph, int length);
  void StartPage(int page);

  bool inUse_ = false;
  int emsHandle_ = -1;
  int pageCount_ = 0;
  std::uint8_t* windowBase_ = nullptr;
  int nextPage_ = 0;
  int nextParagraph_ = 1;
  std::uint32_t freeBytes_ = 0;
  std::vector<FreeRun> runs_;
  std::size_t runCapacity_ = kMinFreeRuns;
  std::array<int, kWindowPages> windowMap_{-1, -1, -1};
  std::array<std::uint32_t, kWindowPages> useCounters_{};
  std::uint32_t lostParagraphs_ = 0;
  std::uint32_t liveParagraphs_ = 0;
};

}  // namespace model
