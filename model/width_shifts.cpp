#include "model/width_shifts.h"

#include <algorithm>
#include <cstdint>

#include "model/cell_types.h"
#include "model/column_widths.h"

namespace model {
namespace {

// Moves the coordinate chosen by `field` of every entry selected by
// `selected` by n towards higher (insert) or lower (delete) positions,
// dropping entries that leave the worksheet or fall into deleted positions.
template <typename Selected, typename Field>
void ShiftEntries(std::vector<ColumnWidthEntry>& list, int n, int at, bool remove, bool& modified,
                  Selected selected, Field field) {
  auto out = list.begin();
  for (auto it = list.begin(); it != list.end(); ++it) {
    ColumnWidthEntry entry = *it;
    std::int16_t& coordinate = field(entry);
    if (selected(entry) && coordinate >= at) {
      const int moved = remove ? coordinate - n : coordinate + n;
      modified = true;
      if (remove ? moved < at : moved > kMaxCoordinate) continue;  // the entry goes
      coordinate = static_cast<std::int16_t>(moved);
    }
    *out++ = entry;
  }
  list.erase(out, list.end());
}

}  // namespace

void ShiftWidthColumns(std::vector<ColumnWidthEntry>& list, int page, int n, int column, bool remove,
                       bool& modified) {
  ShiftEntries(
      list, n, column, remove, modified, [page](const ColumnWidthEntry& e) { return e.page == page; },
      [](ColumnWidthEntry& e) -> std::int16_t& { return e.column; });
}

void ShiftWidthPages(std::vector<ColumnWidthEntry>& list, int n, int page, bool remove, bool& modified) {
  // Page -1 (every page) lies below every real page, so a shift from page
  // 0 or beyond never selects it.
  ShiftEntries(
      list, n, std::max(page, 0), remove, modified, [](const ColumnWidthEntry& e) { return e.page >= 0; },
      [](ColumnWidthEntry& e) -> std::int16_t& { return e.page; });
}

void CopyWidthPage(std::vector<ColumnWidthEntry>& list, int source, int first, int last, bool remove,
                   bool& modified) {
  std::vector<ColumnWidthEntry> entries;
  for (const ColumnWidthEntry& e : list) {
    if (e.page == source) entries.push_back(e);
  }
  if (entries.empty()) return;
  for (int page = first; page <= last; ++page) {
    if (page == source) continue;  // copying a page onto itself changes nothing
    for (const ColumnWidthEntry& e : entries) SetWidthEntry(list, page, e.column, e.width, true);
  }
  modified = true;
  if (!remove || (source >= first && source <= last)) return;
  for (const ColumnWidthEntry& e : entries) SetWidthEntry(list, source, e.column, 0, false);
}

}  // namespace model
