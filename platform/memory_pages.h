// Memory pages handed back to the operating system while their contents
// are kept elsewhere (the shell's swap): the address range stays reserved,
// so every pointer into it stays valid, and the pages read as zeros until
// they are written again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

std::size_t MemoryPageSize();

// Gives back the whole pages inside `bytes` (a part of a page at either end
// is kept). Returns the number of bytes given back.
std::size_t GiveBackPages(std::span<std::uint8_t> bytes);

}  // namespace platform
