/*
 * Rounds a byte range inward to whole pages and lets the kernel drop those, using a page size
 * asked for once.
 */
#include "platform/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

std::size_t MemoryPageSize() {
  static const std::size_t size = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
  }();
  return size;
}

std::size_t GiveBackPages(std::span<std::uint8_t> bytes) {
  const std::size_t page = MemoryPageSize();
  const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
  // With 4096-byte pages, start 5000 and 10000 bytes give first 8192, end 12288.
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t end = (start + bytes.size()) / page * page;
  if (end <= first) return 0;
  if (::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED) != 0) return 0;
  return end - first;
}

}  // namespace platform
