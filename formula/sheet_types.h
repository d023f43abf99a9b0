// The worksheet types the formula engine works with, seen through a few
// accessors so that the engine reads coordinates and record fields in one way.
#pragma once

#include <cstdint>

namespace formula {

// Three signed 16-bit coordinates: axis 1, axis 2, axis 3.
struct CellAddress {
  std::int16_t axis[3] = {0, 0, 0};
  friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

inline constexpr int kMaxCoordinate = 511;
inline constexpr int kAxisPositions = 512;

inline int Coord(const CellAddress& a, int axis) { return a.axis[axis]; }
inline void SetCoord(CellAddress& a, int axis, int value) {
  a.axis[axis] = static_cast<std::int16_t>(value);
}
inline CellAddress MakeAddress(int a1, int a2, int a3) {
  CellAddress a;
  SetCoord(a, 0, a1);
  SetCoord(a, 1, a2);
  SetCoord(a, 2, a3);
  return a;
}
inline bool IsValidAddress(const CellAddress& a) {
  for (int i = 0; i < 3; ++i) {
    if (Coord(a, i) < 0 || Coord(a, i) > kMaxCoordinate) return false;
  }
  return true;
}

// Which stored axis (0-based) each view shows as column, row and page.
struct ViewAxes {
  int column;
  int row;
  int page;
};
inline ViewAxes AxesOfView(int view) {
  static constexpr ViewAxes kViews[6] = {{0, 1, 2}, {2, 1, 0}, {2, 0, 1},
                                         {1, 0, 2}, {1, 2, 0}, {0, 2, 1}};
  if (view < 1 || view > 6) view = 1;
  return kViews[view - 1];
}

}  // namespace formula
