// Editing a view's list of column-width entries. The list is kept in page
// order (page -1, every page, first); within a page entries keep the order in
// which they were added. The grid's column positions and the structural
// commands that shift, copy and move widths share these lists and this code.
#pragma once

#include <vector>

#include "model/worksheet_settings.h"

namespace model {

// Every page: an entry for page -1 applies to all pages unless the page has
// an entry of its own for the same column.
inline constexpr int kEveryPage = -1;

// Adds or changes the entry for (page, column) with `on`, or removes it
// without. The list is searched in page order; a new entry goes before the
// first entry with a greater page. Returns true when the list was written
// (an entry set, or one removed).
bool SetWidthEntry(std::vector<ColumnWidthEntry>& list, int page, int column, int width, bool on);

// The entry for exactly (page, column), or nullptr.
const ColumnWidthEntry* FindWidthEntry(const std::vector<ColumnWidthEntry>& list, int page, int column);

// The width of a column on a page: its own entry for that page, else the
// every-page entry, else the default width.
int ColumnWidthOn(const std::vector<ColumnWidthEntry>& list, int page, int column, int default_width);

}  // namespace model
