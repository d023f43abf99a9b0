#include "model/record_pool.h"

#include <algorithm>

#include "model/ems.h"

namespace model {

bool RecordPool::Setup(int pages) {
  Release();
  if (!EmsDriverPresent() || pages <= 0 || pages > 0xFFFF) return false;
  int handle = EmsAllocate(pages);
  if (handle < 0) return false;
  std::uint8_t* frame = EmsFrame();
  if (frame == nullptr) {
    EmsFree(handle);
    return false;
  }
  emsHandle_ = handle;
  pageCount_ = pages;
  runCapacity_ = std::max(kMinFreeRuns, kRunsPerPage * static_cast<std::size_t>(pages));
  runs_.reserve(runCapacity_);
  // Physical page 0 is left to others (the swap engine); the pool uses 1-3.
  windowBase_ = frame + kPageBytes;
  windowMap_.fill(-1);
  useCounters_.fill(0);
  Reset();
  inUse_ = true;
  return true;
}

void RecordPool::Release() {
  if (emsHandle_ >= 0) EmsFree(emsHandle_);
  emsHandle_ = -1;
  inUse_ = false;
  pageCount_ = 0;
  windowBase_ = nullptr;
  windowMap_.fill(-1);
  useCounters_.fill(0);
  Reset();
  freeBytes_ = 0;
}

void RecordPool::Reset() {
  nextPage_ = 0;
  nextParagraph_ = 1;
  runs_.clear();
  freeBytes_ = TotalBytes();
  lostParagraphs_ = 0;
  liveParagraphs_ = 0;
}

void RecordPool::AddRun(int page, int paragraph, int length) {
  FreeRun run{static_cast<std::uint16_t>(page), static_cast<std::uint16_t>(paragraph),
              static_cast<std::uint8_t>(length)};
  if (runs_.size() < runCapacity_) {
    runs_.push_back(run);
    return;
  }
  std::size_t shortest = 0;
  for (std::size_t i = 1; i < runs_.size(); ++i) {
    if (runs_[i].length < runs_[shortest].length) shortest = i;
  }
  int dropped = length;
  if (runs_[shortest].length < length) {
    dropped = runs_[shortest].length;
    runs_[shortest] = run;
  }
  lostParagraphs_ += static_cast<std::uint32_t>(dropped);
  freeBytes_ -= static_cast<std::uint32_t>(dropped) * kParagraphBytes;
}

void RecordPool::StartPage(int page) {
  nextPage_ = page;
  nextParagraph_ = 1;
}

bool RecordPool::PoolAllocate(std::size_t size, std::uint32_t& handle) {
  handle = 0;
  if (!inUse_ || size == 0) return false;
  int n = Paragraphs(size);
  if (n > kMaxRunLength) return false;
  // First fit from the end of the table, so the most recently freed space
  // is reused first.
  for (std::size_t i = runs_.size(); i-- > 0;) {
    FreeRun& run = runs_[i];
    if (run.length >= n) {
      handle = MakeHandle(run.page, run.paragraph);
      run.paragraph = static_cast<std::uint16_t>(run.paragraph + n);
      run.length = static_cast<std::uint8_t>(run.length - n);
      if (run.length == 0) {
        run = runs_.back();
        runs_.pop_back();
      }
      freeBytes_ -= static_cast<std::uint32_t>(n) * kParagraphBytes;
      liveParagraphs_ += static_cast<std::uint32_t>(n);
      return true;
    }
  }
  // The bump position may already stand past the last page (after a record
  // filled it exactly); then only freed runs are left.
  if (nextPage_ >= pageCount_) return false;
  if (nextParagraph_ + n > kPageFull) {
    AddRun(nextPage_, nextParagraph_, kPageFull - nextParagraph_);
    StartPage(nextPage_ + 1);
    if (nextPage_ >= pageCount_) return false;
  }
  handle = MakeHandle(nextPage_, nextParagraph_);
  nextParagraph_ += n;
  freeBytes_ -= static_cast<std::uint32_t>(n) * kParagraphBytes;
  liveParagraphs_ += static_cast<std::uint32_t>(n);
  if (nextParagraph_ == kPageFull) StartPage(nextPage_ + 1);
  return true;
}

void RecordPool::PoolFree(std::uint32_t handle, std::size_t size) {
  if (!inUse_ || handle == 0 || size == 0) return;
  int n = Paragraphs(size);
  int page = PageOf(handle);
  int paragraph = ParagraphOf(handle);
  liveParagraphs_ -= std::min(liveParagraphs_, static_cast<std::uint32_t>(n));
  if (liveParagraphs_ == 0) {
    // Nothing is left in the pool: every paragraph is free again.
    Reset();
    return;
  }
  freeBytes_ += static_cast<std::uint32_t>(n) * kParagraphBytes;
  // Join the first run on the same page that touches the freed paragraphs,
  // unless the joined run would pass what its length byte can hold.
  for (std::size_t i = runs_.size(); i-- > 0;) {
    FreeRun& run = runs_[i];
    if (run.page != page || run.length + n > kMaxRunLength) continue;
    if (run.paragraph == paragraph + n) {
      run.paragraph = static_cast<std::uint16_t>(paragraph);
      run.length = static_cast<std::uint8_t>(run.length + n);
      return;
    }
    if (run.paragraph + run.length == paragraph) {
      run.length = static_cast<std::uint8_t>(run.length + n);
      return;
    }
  }
  AddRun(page, paragraph, n);
}

std::uint8_t* RecordPool::PoolMap(std::uint32_t handle) {
  if (!inUse_ || handle == 0) return nullptr;
  int page = PageOf(handle);
  std::size_t offset = (static_cast<std::size_t>(ParagraphOf(handle)) - 1) * kParagraphBytes;
  for (std::size_t slot = 0; slot < kWindowPages; ++slot) {
    if (windowMap_[slot] == page) {
      ++useCounters_[slot];
      return windowBase_ + slot * kPageBytes + offset;
    }
  }
  // Replace the page used least since the last remapping: page 3 against 2,
  // then the winner against 1; a lower page wins only when strictly smaller.
  std::size_t chosen = 2;
  if (useCounters_[1] < useCounters_[chosen]) chosen = 1;
  if (useCounters_[0] < useCounters_[chosen]) chosen = 0;
  useCounters_.fill(0);
  EmsMap(emsHandle_, page, static_cast<int>(chosen) + 1);
  windowMap_[chosen] = page;
  return windowBase_ + chosen * kPageBytes + offset;
}

}  // namespace model
