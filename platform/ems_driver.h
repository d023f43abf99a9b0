// Emulated LIM expanded-memory driver: 16 KB logical pages owned by handles,
// and a page frame of four 16 KB physical pages into which logical pages are
// mapped. The frame is real address space: mapping a logical page makes its
// bytes appear at that physical page, so a pointer into the frame shows
// whatever page is mapped there now, exactly as with the hardware.
//
// Every call stands for one function of the driver and returns its status
// byte (0 = ok, otherwise the usual LIM error codes below). The device is
// present only when installed (InstallEmsDevice).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

namespace ems_status {
inline constexpr std::uint8_t kOk = 0x00;
inline constexpr std::uint8_t kInternalError = 0x80;
inline constexpr std::uint8_t kInvalidHandle = 0x83;
inline constexpr std::uint8_t kNoMoreHandles = 0x85;
inline constexpr std::uint8_t kSaveRestoreError = 0x86;
inline constexpr std::uint8_t kNotEnoughTotalPages = 0x87;
inline constexpr std::uint8_t kNotEnoughFreePages = 0x88;
inline constexpr std::uint8_t kZeroPages = 0x89;
inline constexpr std::uint8_t kLogicalPageOutOfRange = 0x8A;
inline constexpr std::uint8_t kPhysicalPageOutOfRange = 0x8B;
inline constexpr std::uint8_t kMapAlreadySaved = 0x8D;
inline constexpr std::uint8_t kNoSavedMap = 0x8E;
}  // namespace ems_status

class EmsDriver {
 public:
  static constexpr std::size_t kPageBytes = 16384;
  static constexpr int kPhysicalPages = 4;
  static constexpr int kMaxHandles = 255;
  static constexpr std::uint8_t kVersion = 0x40;  // LIM 4.0, as BCD major.minor
  // Logical page number that unmaps a physical page.
  static constexpr std::uint16_t kUnmap = 0xFFFF;

  explicit EmsDriver(std::uint16_t totalPages);
  ~EmsDriver();
  EmsDriver(const EmsDriver&) = delete;
  EmsDriver& operator=(const EmsDriver&) = delete;

  std::uint8_t GetStatus() const;                                              // 40h
  std::uint8_t GetPageFrame(std::uint8_t*& frame) const;                       // 41h
  std::uint8_t GetPageCounts(std::uint16_t& freePages, std::uint16_t& totalPages) const;  // 42h
  std::uint8_t AllocatePages(std::uint16_t pages, std::uint16_t& handle);      // 43h
  std::uint8_t MapPage(std::uint16_t handle, std::uint16_t logical, std::uint8_t physical);  // 44h
  std::uint8_t FreePages(std::uint16_t handle);                                // 45h
  std::uint8_t GetVersion(std::uint8_t& version) const;                        // 46h
  std::uint8_t SaveMap(std::uint16_t handle);                                  // 47h
  std::uint8_t RestoreMap(std::uint16_t handle);                               // 48h
  std::uint8_t GetHandleCount(std::uint16_t& count) const;                     // 4Bh
  std::uint8_t GetHandlePages(std::uint16_t handle, std::uint16_t& pages) const;  // 4Ch

  // Number of MapPage calls that changed the frame (for tests and benchmarks).
  std::uint64_t MapCount() const { return mapCount_; }

 private:
  // Which backing page shows in a physical page: -1 = none.
  using FrameMap = std::array<int, kPhysicalPages>;
  struct HandleState {
    bool open = false;
    std::vector<int> pages;  // backing page of each logical page
    bool mapSaved = false;
    FrameMap savedMap{};
  };

  bool ValidHandle(std::uint16_t handle) const;
  bool ShowPage(int physical, int backingPage);

  int fd_ = -1;
  std::uint8_t* frame_ = nullptr;
  std::uint16_t totalPages_ = 0;
  std::vector<bool> pageUsed_;
  std::vector<HandleState> handles_;
  FrameMap frameMap_{};
  std::uint64_t mapCount_ = 0;
};

// The installed driver, or nullptr when expanded memory is not present.
EmsDriver* EmsDevice();
// Installs a driver with the given number of pages (replacing any other), or
// removes it with 0 pages. Returns false when the emulation cannot be set up.
bool InstallEmsDevice(std::uint16_t totalPages);
void RemoveEmsDevice();

}  // namespace platform
