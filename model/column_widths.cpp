/*
 * Scans a page-ordered list linearly: SetWidthEntry keeps the order when inserting, and
 * FindWidthEntry, which ColumnWidthOn uses, relies on it to stop early.
 */
#include "model/column_widths.h"

#include <cstdint>

namespace model {

bool SetWidthEntry(std::vector<ColumnWidthEntry>& list, int page, int column, int width, bool on) {
  auto it = list.begin();
  // Entries of an equal page are passed too, so with pages -1, 0, 2 a new entry for page 0 goes
  // before 2.
  for (; it != list.end() && it->page <= page; ++it) {
    if (it->page == page && it->column == column) {
      if (on) {
        it->width = static_cast<std::uint8_t>(width);
      } else {
        list.erase(it);
      }
      return true;
    }
  }
  if (!on) return false;
  // `it` is the first entry with a greater page, or the end.
  list.insert(it, ColumnWidthEntry{static_cast<std::int16_t>(page), static_cast<std::int16_t>(column),
                                   static_cast<std::uint8_t>(width)});
  return true;
}

// The result points into the list, so a later insertion or removal by SetWidthEntry can leave it
// dangling.
const ColumnWidthEntry* FindWidthEntry(const std::vector<ColumnWidthEntry>& list, int page, int column) {
  for (const ColumnWidthEntry& entry : list) {
    if (entry.page > page) break;
    if (entry.page == page && entry.column == column) return &entry;
  }
  return nullptr;
}

int ColumnWidthOn(const std::vector<ColumnWidthEntry>& list, int page, int column, int default_width) {
  if (const ColumnWidthEntry* own = FindWidthEntry(list, page, column)) return own->width;
  if (const ColumnWidthEntry* every = FindWidthEntry(list, kEveryPage, column)) return every->width;
  return default_width;
}

}  // namespace model
