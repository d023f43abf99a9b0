// The keys that move between the lines of the print module's dialogs: Up
// and Down one line (wrapping), Home and End to the first and last.
#pragma once

#include <cstdint>

#include "ui/menu_keys.h"

namespace print {

// Moves `current` (0 to count - 1) for a moving key; false for any other key.
inline bool MoveBetweenLines(std::uint8_t code, int& current, int count) {
  switch (code) {
    case ui::kKeyCodeUp: current = (current + count - 1) % count; return true;
    case ui::kKeyCodeDown: current = (current + 1) % count; return true;
    case ui::kKeyCodeHome: current = 0; return true;
    case ui::kKeyCodeEnd: current = count - 1; return true;
    default: return false;
  }
}

}  // namespace print
