// The geometry of the worksheet window: the column position table of the
// page on screen, the window arithmetic that decides which columns and rows
// are visible and how far the window may scroll, and the page default
// formats of a view.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/value_format.h"
#include "model/cell_types.h"
#include "model/worksheet_settings.h"

namespace display {

inline constexpr int kColumnCount = model::kAxisSize;
// The widest column a cell can be drawn in. Widths come from the width
// commands (0 to 70) or from a retrieved worksheet; larger bytes count as
// this.
inline constexpr int kMaxColumnWidth = 240;

// T[c] is the distance in screen characters from the start of column 0 to the
// start of column c, for c = 0 to 512; T[c + 1] - T[c] is the width of column
// c. Entries are 32 bits wide so that no list of widths can make them wrap.
class ColumnPositions {
 public:
  ColumnPositions() { Build({}, 9, 0); }

  // Rebuilds the table for `page`: every column the default width, then each
  // entry of the list whose page is -1 or `page`, in list order, so that a
  // page's own entry (after the every-page ones in the sorted list) wins.
  void Build(const std::vector<model::ColumnWidthEntry>& entries, int default_width, int page);

  // column 0 to 512.
  int Start(int column) const { return positions_[static_cast<std::size_t>(column)]; }
  // column 0 to 511.
  int Width(int column) const { return Start(column + 1) - Start(column); }
  // Characters from the start of `from` to the start of `to`.
  int Span(int from, int to) const { return Start(to) - Start(from); }

 private:
  std::array<std::int32_t, kColumnCount + 1> positions_{};
};

// The last column shown when the window starts at `first` and `available`
// characters are free: a column is shown only whole, and its right edge must
// lie strictly inside the available width. The first column always counts as
// shown; the result never passes 511.
int LastVisibleColumn(const ColumnPositions& t, int first, int available);

// The largest first column: the first visible column from which the window
// still reaches column 511, placing as many whole columns before it as fit.
int MaxFirstColumn(const ColumnPositions& t, int available);

// Rows: the last visible row, and the largest first row that still keeps
// the window inside the worksheet.
constexpr int LastVisibleRow(int first, int visible_rows) { return first + visible_rows - 1; }
constexpr int MaxFirstRow(int visible_rows) { return model::kMaxCoordinate - visible_rows + 1; }

// Page default formats of a view, sorted by page. Code 0 removes the page's
// entry; any other code changes it or inserts it before the first entry with
// a greater page. True when the list was written.
bool SetPageFormatEntry(std::vector<model::PageFormatEntry>& list, int page, int code, int decimals);

// The default pair for a page: its entry in the list, else the global one.
FormatPair PageDefaultFormat(const std::vector<model::PageFormatEntry>& list, int page, FormatPair global);

}  // namespace display
