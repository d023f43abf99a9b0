// The types every subsystem uses to talk about cells: the cell address, the
// view orientation that maps the three stored axes onto column, row and page,
// the absolute flags of a reference, the block and the cell kinds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace model {

// Each stored axis runs from 0 to kMaxCoordinate.
inline constexpr int kMaxCoordinate = 511;
inline constexpr int kAxisSize = kMaxCoordinate + 1;
inline constexpr int kAxisCount = 3;

// Three signed 16-bit coordinates, axis 1, axis 2, axis 3, passed by value.
// In records the address is six bytes, the three coordinates little-endian in
// this order (ReadAddressBytes / WriteAddressBytes).
struct CellAddress {
  std::int16_t axis1 = 0;
  std::int16_t axis2 = 0;
  std::int16_t axis3 = 0;

  // axis is 0, 1 or 2 (stored axis 1, 2, 3).
  constexpr std::int16_t Get(int axis) const {
    return axis == 0 ? axis1 : axis == 1 ? axis2 : axis3;
  }
  constexpr void Set(int axis, int value) {
    auto v = static_cast<std::int16_t>(value);
    if (axis == 0) {
      axis1 = v;
    } else if (axis == 1) {
      axis2 = v;
    } else {
      axis3 = v;
    }
  }
  // True when every coordinate lies in 0..kMaxCoordinate.
  constexpr bool IsValid() const {
    return axis1 >= 0 && axis1 <= kMaxCoordinate && axis2 >= 0 && axis2 <= kMaxCoordinate &&
           axis3 >= 0 && axis3 <= kMaxCoordinate;
  }
  friend constexpr bool operator==(CellAddress, CellAddress) = default;
};

inline constexpr int kAddressBytes = 6;
// Inline: the recalculation and the file code read addresses by the million.
inline CellAddress ReadAddressBytes(const std::uint8_t* six) {
  const auto coordinate = [six](int at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(six[at] | (six[at + 1] << 8)));
  };
  return CellAddress{coordinate(0), coordinate(2), coordinate(4)};
}
inline void WriteAddressBytes(std::uint8_t* six, CellAddress address) {
  const auto put = [six](int at, std::int16_t value) {
    const auto v = static_cast<std::uint16_t>(value);
    six[at] = static_cast<std::uint8_t>(v & 0xFF);
    six[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put(0, address.axis1);
  put(2, address.axis2);
  put(4, address.axis3);
}

// View orientation, 1 to 6.
enum class View : std::uint8_t { Front = 1, Right = 2, Top = 3, Back = 4, Left = 5, Under = 6 };
inline constexpr int kViewCount = 6;

// Which stored axis (0-based) is shown as column, row and page in a view.
struct ViewAxes {
  std::string_view name;
  int column;
  int row;
  int page;
};

inline constexpr std::array<ViewAxes, kViewCount> kViewTable{{
    {"Front", 0, 1, 2},
    {"Right", 2, 1, 0},
    {"Top", 2, 0, 1},
    {"Back", 1, 0, 2},
    {"Left", 1, 2, 0},
    {"Under", 0, 2, 1},
}};

// Out-of-range views are treated as Front, so a bad byte from a file can
// never index past the table.
constexpr const ViewAxes& AxesOf(View view) {
  auto n = static_cast<int>(view);
  return kViewTable[(n >= 1 && n <= kViewCount) ? n - 1 : 0];
}
constexpr std::string_view ViewName(View view) { return AxesOf(view).name; }
constexpr bool IsValidView(int n) { return n >= 1 && n <= kViewCount; }

// Column, row and page of an address as seen in a view.
constexpr int ColumnOf(CellAddress a, View v) { return a.Get(AxesOf(v).column); }
constexpr int RowOf(CellAddress a, View v) { return a.Get(AxesOf(v).row); }
constexpr int PageOf(CellAddress a, View v) { return a.Get(AxesOf(v).page); }
// The address shown at (column, row, page) in a view.
constexpr CellAddress AddressInView(View v, int column, int row, int page) {
  CellAddress a;
  a.Set(AxesOf(v).column, column);
  a.Set(AxesOf(v).row, row);
  a.Set(AxesOf(v).page, page);
  return a;
}

// Absolute flags: bit 1 = axis 1, 2 = axis 2, 4 = axis 3 absolute.
using AbsoluteFlags = std::uint8_t;
inline constexpr AbsoluteFlags kAbsoluteAxis1 = 1;
inline constexpr AbsoluteFlags kAbsoluteAxis2 = 2;
inline constexpr AbsoluteFlags kAbsoluteAxis3 = 4;
inline constexpr AbsoluteFlags kAllAbsolute = 7;
constexpr AbsoluteFlags AbsoluteBit(int axis) { return static_cast<AbsoluteFlags>(1u << axis); }

// Resolves one coordinate of a reference: an absolute coordinate is taken as
// it is; a relative one is a difference added to the formula cell's own
// coordinate, with 512 added when the sum is negative.
// A relative coordinate whose sum falls outside 0..511 wraps round the
// axis: a negative sum has 512 added, and a sum past 511 (a formula copied
// near the last row) has 512 taken away, so that every resolved reference
// names a cell of the worksheet.
constexpr int ResolveCoordinate(int stored, int own, bool absolute) {
  if (absolute) return stored;
  const int sum = stored + own;
  if (sum < 0) return sum + kAxisSize;
  return sum >= kAxisSize ? sum - kAxisSize : sum;
}
constexpr CellAddress ResolveAddress(CellAddress stored, CellAddress own, AbsoluteFlags flags) {
  CellAddress result;
  for (int axis = 0; axis < kAxisCount; ++axis) {
    result.Set(axis, ResolveCoordinate(stored.Get(axis), own.Get(axis), (flags & AbsoluteBit(axis)) != 0));
  }
  return result;
}

// Two corners, inclusive on every axis.
struct Block {
  CellAddress first;
  CellAddress last;
  friend constexpr bool operator==(const Block&, const Block&) = default;
};

// Orders each axis so that first <= last.
constexpr void Normalise(Block& block) {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    const int a = block.first.Get(axis);
    const int b = block.last.Get(axis);
    if (a > b) {
      block.first.Set(axis, b);
      block.last.Set(axis, a);
    }
  }
}
constexpr Block Normalised(Block block) {
  Normalise(block);
  return block;
}
// Signed comparison on each axis, first <= coordinate <= last.
constexpr bool BlockContains(const Block& block, CellAddress address) {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    const int c = address.Get(axis);
    if (c < block.first.Get(axis) || c > block.last.Get(axis)) return false;
  }
  return true;
}
inline bool IsSingleCell(const Block& block) { return block.first == block.last; }

// Cell kinds, as stored in byte 0 of a record.
enum class CellKind : std::uint8_t {
  Blank = 0,
  Format = 1,
  Number = 2,
  Text = 3,
  TxtForm = 4,
  Formula = 5,
  Error = 8,
};

// True for 0-5 and 8; the store refuses every other kind byte.
constexpr bool IsCellKind(std::uint8_t kind) { return kind <= 5 || kind == 8; }
// Kinds 4, 5 and 8 carry a formula header and are on the formula chain.
constexpr bool IsFormulaKind(std::uint8_t kind) { return kind == 4 || kind == 5 || kind == 8; }
constexpr bool IsFormulaKind(CellKind kind) { return IsFormulaKind(static_cast<std::uint8_t>(kind)); }
// "BLANK", "FORMAT", ..., "BAD" for a byte that is no cell kind.
std::string_view KindName(std::uint8_t kind);
inline std::string_view KindName(CellKind kind) { return KindName(static_cast<std::uint8_t>(kind)); }

}  // namespace model
