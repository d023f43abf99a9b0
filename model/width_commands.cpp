#include "model/width_commands.h"

#include <algorithm>
#include <cstddef>

#include "model/column_widths.h"

namespace model {

bool ReadWidthChange(std::uint8_t item, WidthChange& change) {
  switch (item) {
    case 0: case 1: case 2: case 4:
      change = static_cast<WidthChange>(item);
      return true;
    default:
      return false;
  }
}

// One pass over the list instead of one search per position, so that a
// block of many pages and columns costs time in proportion to the list and
// the block: the result is what setting (or removing) each position in turn
// with SetWidthEntry gives. Entries of a page inside the span keep their
// places, taking the new width or going; the span's columns that had no
// entry of that page follow them, in column order, before the next page.
bool ApplyWidthChange(std::vector<ColumnWidthEntry>& list, WidthChange change, const WidthSpan& span, int width) {
  const bool on = AsksForWidth(change);
  // An every-page change names page -1 however many pages the span covers.
  const int first_page = ChangesEveryPage(change) ? kEveryPage : span.first_page;
  const int last_page = ChangesEveryPage(change) ? kEveryPage : span.last_page;
  const int first_column = std::max(span.first_column, 0);
  const int last_column = std::min(span.last_column, kMaxCoordinate);
  if (first_page > last_page || first_column > last_column) return false;
  const auto column_count = static_cast<std::size_t>(last_column - first_column + 1);
  const auto new_width = static_cast<std::uint8_t>(width);

  std::vector<ColumnWidthEntry> result;
  result.reserve(list.size() + (on ? column_count : 0));
  bool written = false;
  std::size_t i = 0;
  while (i < list.size() && list[i].page < first_page) result.push_back(list[i++]);
  std::vector<bool> present(column_count);
  for (int page = first_page; page <= last_page; ++page) {
    std::fill(present.begin(), present.end(), false);
    for (; i < list.size() && list[i].page == page; ++i) {
      ColumnWidthEntry entry = list[i];
      if (entry.column < first_column || entry.column > last_column) {
        result.push_back(entry);
        continue;
      }
      written = true;
      present[static_cast<std::size_t>(entry.column - first_column)] = true;
      if (!on) continue;
      entry.width = new_width;
      result.push_back(entry);
    }
    if (!on) continue;
    for (std::size_t c = 0; c < column_count; ++c) {
      if (present[c]) continue;
      result.push_back(ColumnWidthEntry{static_cast<std::int16_t>(page),
                                        static_cast<std::int16_t>(first_column + static_cast<int>(c)), new_width});
      written = true;
    }
  }
  for (; i < list.size(); ++i) result.push_back(list[i]);
  if (written) list = std::move(result);
  return written;
}

}  // namespace model
