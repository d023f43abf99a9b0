// Ready-made colour sets for every colour item of the colours screen, and
// the contrast measure that keeps each of them readable: every foreground
// against its background at a contrast ratio of at least 4.5 (relative
// luminance of the 16 standard text colours, as web accessibility measures
// it).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "setup/program/colour_table.h"

namespace setup {

struct ItemColour {
  int item;
  std::uint8_t colour;
};

struct ColourPreset {
  std::string_view name;
  std::string_view description;
  std::array<ItemColour, 16> colours;  // every item the colours screen edits
};

std::span<const ColourPreset> ColourPresets();

// Sets every colour item of the preset in the table.
void ApplyPreset(const ColourPreset& preset, ColourTable& table);

// The contrast ratio between the foreground and the background of a text
// attribute (blink bit ignored), from 1 to 21.
double ContrastRatio(std::uint8_t attribute);
inline constexpr double kMinimumContrast = 4.5;

}  // namespace setup
