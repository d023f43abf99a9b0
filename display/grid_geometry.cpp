#include "display/grid_geometry.h"

#include <algorithm>

#include "model/column_widths.h"

namespace display {

namespace {

int DrawableWidth(int width) { return std::clamp(width, 0, kMaxColumnWidth); }

}  // namespace

void ColumnPositions::Build(const std::vector<model::ColumnWidthEntry>& entries, int default_width, int page) {
  const int base = DrawableWidth(default_width);
  positions_[0] = 0;
  for (std::size_t i = 1; i < positions_.size(); ++i) positions_[i] = base;
  for (const model::ColumnWidthEntry& entry : entries) {
    if (entry.page != model::kEveryPage && entry.page != page) continue;
    if (entry.column < 0 || entry.column > model::kMaxCoordinate) continue;  // foreign data
    positions_[static_cast<std::size_t>(entry.column) + 1] = DrawableWidth(entry.width);
  }
  for (std::size_t i = 1; i < positions_.size(); ++i) positions_[i] += positions_[i - 1];
}

int LastVisibleColumn(const ColumnPositions& t, int first, int available) {
  int c = first;
  while (c < model::kMaxCoordinate && t.Span(first, c + 2) < available) ++c;
  return c;
}

// A window starting at f reaches column 511 when f is 511 or columns f..511
// together are narrower than the available width (the strict rule of
// LastVisibleColumn). Going down from 510, the first d for which they are not
// gives d + 1. Testing "not narrower" rather than "wider" keeps column 511 on
// screen when the widths add up to exactly the available width.
int MaxFirstColumn(const ColumnPositions& t, int available) {
  for (int d = model::kMaxCoordinate - 1; d >= 0; --d) {
    if (t.Span(d, kColumnCount) >= available) return d + 1;
  }
  return 0;
}

bool SetPageFormatEntry(std::vector<model::PageFormatEntry>& list, int page, int code, int decimals) {
  auto it = list.begin();
  for (; it != list.end() && it->page <= page; ++it) {
    if (it->page != page) continue;
    if (code == 0) {
      list.erase(it);
    } else {
      it->code = static_cast<std::uint8_t>(code);
      it->decimals = static_cast<std::uint8_t>(decimals);
    }
    return true;
  }
  if (code == 0) return false;
  list.insert(it, model::PageFormatEntry{static_cast<std::int16_t>(page), static_cast<std::uint8_t>(code),
                                         static_cast<std::uint8_t>(decimals)});
  return true;
}

FormatPair PageDefaultFormat(const std::vector<model::PageFormatEntry>& list, int page, FormatPair global) {
  for (const model::PageFormatEntry& entry : list) {
    if (entry.page > page) break;
    if (entry.page == page) return FormatPair{entry.code, entry.decimals};
  }
  return global;
}

}  // namespace display
