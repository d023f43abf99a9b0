// The items of command group 66h that the data commands take. The group is
// shared with the graph commands, which take items 4 and 5 and 10h to 54h
// (frame/modules/graph_items.h); the data commands take 60h and up. The
// dispatcher keeps the menu open after every 66h item but 4, and does not
// recalculate after the group, so the data commands recalculate
// themselves.
#pragma once

#include <cstdint>

namespace data {

inline constexpr std::uint8_t kItemFill = 0x60;
inline constexpr std::uint8_t kItemDistribution = 0x61;

}  // namespace data
