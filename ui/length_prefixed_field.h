// A length-prefixed text inside a fixed-size slot of a byte record: one length
// byte, then room for `slot.size() - 1` characters. The record files are read
// as they come, so a length byte larger than the room reads as the whole room;
// characters after the length are ignored.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace ui {

inline std::string_view SlotText(std::span<const std::uint8_t> slot) {
  if (slot.empty()) return {};
  std::size_t length = std::min<std::size_t>(slot[0], slot.size() - 1);
  return std::string_view(reinterpret_cast<const char*>(slot.data() + 1), length);
}

// Stores `text` cut to the slot's room; the unused room is zeroed.
inline void SetSlotText(std::span<std::uint8_t> slot, std::string_view text) {
  if (slot.empty()) return;
  std::size_t length = std::min(text.size(), slot.size() - 1);
  std::fill(slot.begin(), slot.end(), std::uint8_t{0});
  slot[0] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, slot.begin() + 1);
}

}  // namespace ui
