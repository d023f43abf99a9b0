// The faces that stand for the sixteen graph fonts in the files: DejaVu
// (fonts-dejavu-core) in its sans, serif and mono families, upright or
// slanted, book or bold, chosen to keep each font's character; and the size
// of each kind of text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "chart/graph_input.h"

namespace chart {

struct Face {
  std::string_view family;
  bool italic;
  bool bold;
};

// By font number, in the order of the font names.
inline constexpr std::array<Face, kFontCount> kFaces{{
    {"DejaVu Serif", false, false},      // Roman1
    {"DejaVu Serif", true, false},       // Italics1
    {"DejaVu Serif", false, true},       // Roman2
    {"DejaVu Serif", true, true},        // Italics2
    {"DejaVu Serif", false, false},      // Antique
    {"DejaVu Serif", false, true},       // Antique Bold
    {"DejaVu Sans", false, false},       // Greek
    {"DejaVu Serif", true, true},        // Bold Script
    {"DejaVu Serif", false, true},       // Old English
    {"DejaVu Serif", true, false},       // Script
    {"DejaVu Sans", false, false},       // Helvetica
    {"DejaVu Serif", false, false},      // Roman3
    {"DejaVu Sans", false, false},       // Optima
    {"DejaVu Sans", false, true},        // Block
    {"DejaVu Sans Mono", false, false},  // Typewriter1
    {"DejaVu Sans Mono", false, true},   // Typewriter2
}};

inline const Face& FaceOf(std::uint8_t font) { return kFaces[font % kFontCount]; }

// Point sizes by text kind, in the order of TextRole, for a page canvas.
inline constexpr std::array<double, kTextRoleCount> kTextSizes{20, 14, 12, 12, 11, 10};

}  // namespace chart
