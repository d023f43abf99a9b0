// The worksheet types the formula engine works with, taken from the model,
// with the few accessors the engine reads coordinates through.
#pragma once

#include <cstdint>

#include "model/cell_types.h"

namespace formula {

using model::CellAddress;
using model::View;
using model::ViewAxes;

inline constexpr int kMaxCoordinate = model::kMaxCoordinate;
inline constexpr int kAxisPositions = model::kAxisSize;

inline int Coord(const CellAddress& a, int axis) { return a.Get(axis); }
inline void SetCoord(CellAddress& a, int axis, int value) { a.Set(axis, value); }
inline CellAddress MakeAddress(int a1, int a2, int a3) {
  CellAddress a;
  a.Set(0, a1);
  a.Set(1, a2);
  a.Set(2, a3);
  return a;
}
inline bool IsValidAddress(const CellAddress& a) { return a.IsValid(); }
inline const ViewAxes& AxesOfView(View view) { return model::AxesOf(view); }

}  // namespace formula
