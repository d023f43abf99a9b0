// Screen dumps for window and menu tests: a rectangle of the grid as text
// lines (code page 437 shown as UTF-8) and as an
// attribute map (one letter per cell, from a legend the test gives).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/screen_grid.h"
#include "ui/heap_utils.h"

namespace ui::testing {

// The characters of `area`, one line per row, each line ended by '\n'.
inline std::string DumpText(const platform::ScreenGrid& grid, const platform::Rect& area) {
  std::string out;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) platform::AppendUtf8(out, platform::Cp437ToUnicode(grid.At(column, row).character));
    out += '\n';
  }
  return out;
}

// The attributes of `area` as letters of `legend`; '?' for an attribute the
// legend does not name.
inline std::string DumpAttributes(const platform::ScreenGrid& grid, const platform::Rect& area,
                                  const std::map<std::uint8_t, char>& legend) {
  std::string out;
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      auto found = legend.find(grid.At(column, row).attribute);
      out += found != legend.end() ? found->second : '?';
    }
    out += '\n';
  }
  return out;
}

// Fills the screen with a pattern so that restoring what was under a box
// is visible cell by cell.
inline void FillPattern(platform::ScreenGrid& grid) {
  for (int row = 1; row <= grid.Lines(); ++row)
    for (int column = 1; column <= grid.Columns(); ++column)
      grid.Put(column, row, static_cast<std::uint8_t>('a' + (column + row) % 26),
               static_cast<std::uint8_t>((column * 7 + row) & 0x7F));
}

// Arms the heap to fail its nth allocation from now for the duration of one
// step; Hit() tells whether that allocation was reached.
class AllocationFaultScope {
 public:
  explicit AllocationFaultScope(int nth) : failed_before_(FailedAllocations()) { SetAllocationFault(nth); }
  ~AllocationFaultScope() { SetAllocationFault(0); }
  AllocationFaultScope(const AllocationFaultScope&) = delete;
  AllocationFaultScope& operator=(const AllocationFaultScope&) = delete;
  bool Hit() const { return FailedAllocations() != failed_before_; }

 private:
  std::size_t failed_before_;
};

}  // namespace ui::testing
