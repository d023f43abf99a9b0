#include "model/ems.h"

#include "platform/ems_driver.h"

namespace model {

namespace {

using platform::EmsDevice;
using platform::ems_status::kOk;

bool FitsU16(int value) { return value >= 0 && value <= 0xFFFF; }

}  // namespace

bool EmsDriverPresent() { return EmsDevice() != nullptr; }

bool EmsStatus() { return EmsDevice() != nullptr && EmsDevice()->GetStatus() == kOk; }

int EmsFreePages() {
  std::uint16_t freePages = 0;
  std::uint16_t total = 0;
  if (EmsDevice() == nullptr || EmsDevice()->GetPageCounts(freePages, total) != kOk) return -1;
  return freePages;
}

int EmsTotalPages() {
  std::uint16_t freePages = 0;
  std::uint16_t total = 0;
  if (EmsDevice() == nullptr || EmsDevice()->GetPageCounts(freePages, total) != kOk) return -1;
  return total;
}

std::uint8_t* EmsFrame() {
  std::uint8_t* frame = nullptr;
  if (EmsDevice() == nullptr || EmsDevice()->GetPageFrame(frame) != kOk) return nullptr;
  return frame;
}

int EmsAllocate(int pages) {
  std::uint16_t handle = 0;
  if (EmsDevice() == nullptr || !FitsU16(pages)) return -1;
  if (EmsDevice()->AllocatePages(static_cast<std::uint16_t>(pages), handle) != kOk) return -1;
  return handle;
}

bool EmsMap(int handle, int logicalPage, int physicalPage) {
  if (EmsDevice() == nullptr || !FitsU16(handle) || !FitsU16(logicalPage) || physicalPage < 0 ||
      physicalPage > 255) {
    return false;
  }
  return EmsDevice()->MapPage(static_cast<std::uint16_t>(handle), static_cast<std::uint16_t>(logicalPage),
                              static_cast<std::uint8_t>(physicalPage)) == kOk;
}

bool EmsFree(int handle) {
  return EmsDevice() != nullptr && FitsU16(handle) &&
         EmsDevice()->FreePages(static_cast<std::uint16_t>(handle)) == kOk;
}

int EmsVersion() {
  std::uint8_t version = 0;
  if (EmsDevice() == nullptr || EmsDevice()->GetVersion(version) != kOk) return 0;
  return version;
}

bool EmsSaveMap(int handle) {
  return EmsDevice() != nullptr && FitsU16(handle) &&
         EmsDevice()->SaveMap(static_cast<std::uint16_t>(handle)) == kOk;
}

bool EmsRestoreMap(int handle) {
  return EmsDevice() != nullptr && FitsU16(handle) &&
         EmsDevice()->RestoreMap(static_cast<std::uint16_t>(handle)) == kOk;
}

int EmsHandleCount() {
  std::uint16_t count = 0;
  if (EmsDevice() == nullptr || EmsDevice()->GetHandleCount(count) != kOk) return -1;
  return count;
}

int EmsHandlePages(int handle) {
  std::uint16_t pages = 0;
  if (EmsDevice() == nullptr || !FitsU16(handle)) return -1;
  if (EmsDevice()->GetHandlePages(static_cast<std::uint16_t>(handle), pages) != kOk) return -1;
  return pages;
}

}  // namespace model
