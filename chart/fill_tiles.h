// The fill patterns as tiles for the drawings in files: an 8 by 8 square,
// repeated, of the background with strokes or squares of the fill colour.
// The SVG writer and cairo draw the same tiles.
#pragma once

#include <array>
#include <span>

#include "chart/graph_input.h"

namespace chart {

inline constexpr double kTileSize = 8;

struct TileMark {
  bool square;  // a filled square from (x0, y0) to (x1, y1); else a stroke
  double x0, y0, x1, y1;
};

// The marks of a tile; none for a solid fill.
inline std::span<const TileMark> TileMarks(FillPattern pattern) {
  static constexpr std::array<TileMark, 2> kDithered{{{true, 0, 0, 4, 4}, {true, 4, 4, 8, 8}}};
  static constexpr std::array<TileMark, 2> kHatch{{{false, 0, 4, 8, 4}, {false, 4, 0, 4, 8}}};
  static constexpr std::array<TileMark, 3> kBackSlash{{{false, 0, 0, 8, 8}, {false, -2, 6, 2, 10}, {false, 6, -2, 10, 2}}};
  static constexpr std::array<TileMark, 3> kSlash{{{false, 0, 8, 8, 0}, {false, -2, 2, 2, -2}, {false, 6, 10, 10, 6}}};
  switch (pattern) {
    case FillPattern::kSolid: return {};
    case FillPattern::kDithered: return kDithered;
    case FillPattern::kHatch: return kHatch;
    case FillPattern::kBackSlash: return kBackSlash;
    case FillPattern::kSlash: return kSlash;
  }
  return {};
}

}  // namespace chart
