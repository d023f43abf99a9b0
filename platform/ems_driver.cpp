/*
 * Emulates paged memory by remapping windows of one memory file into a fixed 64 KB address range.
 * AllocatePages gives backing pages to a handle, MapPage looks up a logical page in that handle's
 * list, and ShowPage does the actual mapping for MapPage, FreePages and RestoreMap alike.
 * pageUsed_ records which backing pages are owned and frameMap_ what each physical page shows, so
 * the two must change together with the handles and mappings. A driver whose setup failed has a
 * null frame_, which GetStatus reports.
 */
#include "platform/ems_driver.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kFrameBytes = EmsDriver::kPageBytes * EmsDriver::kPhysicalPages;

std::unique_ptr<EmsDriver>& InstalledDevice() {
  static std::unique_ptr<EmsDriver> device;
  return device;
}

}  // namespace

// There is one slot more than kMaxHandles so that a handle number indexes handles_ directly; slot
// 0 is never opened.
EmsDriver::EmsDriver(std::uint16_t totalPages) : handles_(kMaxHandles + 1) {
  frameMap_.fill(-1);
  // Logical pages live in one anonymous memory file, mapped into the frame
  // on demand; untouched pages cost nothing.
  fd_ = memfd_create("tblite-ems", MFD_CLOEXEC);
  if (fd_ < 0) return;
  if (ftruncate(fd_, static_cast<off_t>(totalPages) * static_cast<off_t>(kPageBytes)) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  // Reserves the address range without access, so the frame keeps one address for the driver's
  // whole life and faults until a page is mapped.
  void* frame = mmap(nullptr, kFrameBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (frame == MAP_FAILED) {
    close(fd_);
    fd_ = -1;
    return;
  }
  // Set only once every step has succeeded; a failure above leaves frame_ null and totalPages_ 0.
  frame_ = static_cast<std::uint8_t*>(frame);
  totalPages_ = totalPages;
  pageUsed_.assign(totalPages, false);
}

EmsDriver::~EmsDriver() {
  if (frame_ != nullptr) munmap(frame_, kFrameBytes);
  if (fd_ >= 0) close(fd_);
}

bool EmsDriver::ValidHandle(std::uint16_t handle) const {
  return handle >= 1 && handle <= kMaxHandles && handles_[handle].open;
}

// Makes physical page `physical` show backing page `backingPage` (-1: nothing;
// the page is then inaccessible, so a stale pointer faults instead of
// silently reading another page).
bool EmsDriver::ShowPage(int physical, int backingPage) {
  std::uint8_t* at = frame_ + static_cast<std::size_t>(physical) * kPageBytes;
  void* result;
  if (backingPage < 0) {
    result = mmap(at, kPageBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  } else {
    // MAP_SHARED sends writes to the memory file, so a page keeps its contents while unmapped and
    // shows the same bytes in two physical pages at once. Physical page 2 showing backing page 5
    // maps file offset 81920 at frame_ + 32768.
    result = mmap(at, kPageBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd_,
                  static_cast<off_t>(backingPage) * static_cast<off_t>(kPageBytes));
  }
  if (result == MAP_FAILED) return false;
  frameMap_[static_cast<std::size_t>(physical)] = backingPage;
  ++mapCount_;
  return true;
}

std::uint8_t EmsDriver::GetStatus() const {
  return frame_ != nullptr ? ems_status::kOk : ems_status::kInternalError;
}

std::uint8_t EmsDriver::GetPageFrame(std::uint8_t*& frame) const {
  frame = frame_;
  return GetStatus();
}

std::uint8_t EmsDriver::GetPageCounts(std::uint16_t& freePages, std::uint16_t& totalPages) const {
  std::uint16_t used = 0;
  for (bool u : pageUsed_) used = static_cast<std::uint16_t>(used + (u ? 1 : 0));
  freePages = static_cast<std::uint16_t>(totalPages_ - used);
  totalPages = totalPages_;
  return GetStatus();
}

// The handle is 0 on failure. With 64 pages in total and 10 free, asking for 65 gives
// kNotEnoughTotalPages, 20 gives kNotEnoughFreePages, and 10 succeeds.
std::uint8_t EmsDriver::AllocatePages(std::uint16_t pages, std::uint16_t& handle) {
  handle = 0;
  if (frame_ == nullptr) return ems_status::kInternalError;
  if (pages == 0) return ems_status::kZeroPages;
  if (pages > totalPages_) return ems_status::kNotEnoughTotalPages;
  std::uint16_t freePages = 0;
  std::uint16_t total = 0;
  GetPageCounts(freePages, total);
  if (pages > freePages) return ems_status::kNotEnoughFreePages;
  std::uint16_t slot = 1;
  while (slot <= kMaxHandles && handles_[slot].open) ++slot;
  if (slot > kMaxHandles) return ems_status::kNoMoreHandles;
  HandleState& state = handles_[slot];
  state = HandleState{};
  state.open = true;
  // Takes the lowest free pages, which need not be adjacent: with 0 and 2 in use, a request for
  // two gets 1 and 3. The free count checked above guarantees enough are found.
  for (int page = 0; page < totalPages_ && state.pages.size() < pages; ++page) {
    if (!pageUsed_[static_cast<std::size_t>(page)]) {
      pageUsed_[static_cast<std::size_t>(page)] = true;
      state.pages.push_back(page);
    }
  }
  handle = slot;
  return ems_status::kOk;
}

std::uint8_t EmsDriver::MapPage(std::uint16_t handle, std::uint16_t logical, std::uint8_t physical) {
  if (!ValidHandle(handle)) return ems_status::kInvalidHandle;
  if (physical >= kPhysicalPages) return ems_status::kPhysicalPageOutOfRange;
  const HandleState& state = handles_[handle];
  // Must come before the range check, which would reject FFFFh because a handle holds at most
  // 65535 pages.
  if (logical == kUnmap) return ShowPage(physical, -1) ? ems_status::kOk : ems_status::kInternalError;
  if (logical >= state.pages.size()) return ems_status::kLogicalPageOutOfRange;
  return ShowPage(physical, state.pages[logical]) ? ems_status::kOk : ems_status::kInternalError;
}

std::uint8_t EmsDriver::FreePages(std::uint16_t handle) {
  if (!ValidHandle(handle)) return ems_status::kInvalidHandle;
  HandleState& state = handles_[handle];
  if (state.mapSaved) return ems_status::kSaveRestoreError;
  for (int page : state.pages) {
    pageUsed_[static_cast<std::size_t>(page)] = false;
    // A page may show in several physical pages, so the whole frame is searched; a mapping left
    // behind would reach the page's next owner.
    for (int physical = 0; physical < kPhysicalPages; ++physical) {
      if (frameMap_[static_cast<std::size_t>(physical)] == page) ShowPage(physical, -1);
    }
  }
  // Freed pages read as zero when handed out again.
  for (int page : state.pages) {
    (void)fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
              static_cast<off_t>(page) * static_cast<off_t>(kPageBytes), static_cast<off_t>(kPageBytes));
  }
  // Closes the handle and drops its page list, so it has to follow both loops over that list.
  state = HandleState{};
  return ems_status::kOk;
}

std::uint8_t EmsDriver::GetVersion(std::uint8_t& version) const {
  version = frame_ != nullptr ? kVersion : 0;
  return GetStatus();
}

std::uint8_t EmsDriver::SaveMap(std::uint16_t handle) {
  if (!ValidHandle(handle)) return ems_status::kInvalidHandle;
  HandleState& state = handles_[handle];
  if (state.mapSaved) return ems_status::kMapAlreadySaved;
  state.mapSaved = true;
  // Saves the whole frame, including pages of other handles. Each handle holds one such copy, and
  // FreePages refuses the handle until it is restored.
  state.savedMap = frameMap_;
  return ems_status::kOk;
}

std::uint8_t EmsDriver::RestoreMap(std::uint16_t handle) {
  if (!ValidHandle(handle)) return ems_status::kInvalidHandle;
  HandleState& state = handles_[handle];
  if (!state.mapSaved) return ems_status::kNoSavedMap;
  for (int physical = 0; physical < kPhysicalPages; ++physical) {
    int page = state.savedMap[static_cast<std::size_t>(physical)];
    // A page freed since the save is not shown again.
    if (page >= 0 && !pageUsed_[static_cast<std::size_t>(page)]) page = -1;
    // Physical pages that already show the right page are skipped, sparing a remap.
    if (frameMap_[static_cast<std::size_t>(physical)] != page && !ShowPage(physical, page)) {
      return ems_status::kInternalError;
    }
  }
  // Cleared only after the full restore, so a failed one can be tried again.
  state.mapSaved = false;
  return ems_status::kOk;
}

std::uint8_t EmsDriver::GetHandleCount(std::uint16_t& count) const {
  count = 0;
  for (const HandleState& state : handles_) count = static_cast<std::uint16_t>(count + (state.open ? 1 : 0));
  return GetStatus();
}

std::uint8_t EmsDriver::GetHandlePages(std::uint16_t handle, std::uint16_t& pages) const {
  pages = 0;
  if (!ValidHandle(handle)) return ems_status::kInvalidHandle;
  pages = static_cast<std::uint16_t>(handles_[handle].pages.size());
  return ems_status::kOk;
}

EmsDriver* EmsDevice() { return InstalledDevice().get(); }

bool InstallEmsDevice(std::uint16_t totalPages) {
  // The old driver goes first, so a failed install leaves no device, and pointers from EmsDevice
  // or into the old frame are no longer valid.
  InstalledDevice().reset();
  if (totalPages == 0) return true;
  auto device = std::make_unique<EmsDriver>(totalPages);
  if (device->GetStatus() != ems_status::kOk) return false;
  InstalledDevice() = std::move(device);
  return true;
}

void RemoveEmsDevice() { InstalledDevice().reset(); }

}  // namespace platform
