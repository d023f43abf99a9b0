// The column-width commands' changes to a view's width entries: set or
// remove the entry of a column for one page or for every page, for one
// column or for every page and column of a block. The width prompt and the
// redrawing belong to the frame; this is the bookkeeping.
#pragma once

#include <cstdint>
#include <vector>

#include "model/worksheet_settings.h"

namespace model {

// The items of the width commands, as the menu items carry them.
enum class WidthChange : std::uint8_t {
  RemoveThisPage = 0,   // the column goes back to the every-page or default width
  SetThisPage = 1,      // a width for this page only
  SetEveryPage = 2,     // a width for every page (page -1)
  RemoveEveryPage = 4,  // the every-page entry goes
};

// False for an item that is no width change.
bool ReadWidthChange(std::uint8_t item, WidthChange& change);
constexpr bool AsksForWidth(WidthChange change) {
  return change == WidthChange::SetThisPage || change == WidthChange::SetEveryPage;
}
constexpr bool ChangesEveryPage(WidthChange change) {
  return change == WidthChange::SetEveryPage || change == WidthChange::RemoveEveryPage;
}

// Columns and pages in the axes of the current view, inclusive.
struct WidthSpan {
  int first_page = 0;
  int last_page = 0;
  int first_column = 0;
  int last_column = 0;
};

// Makes the change for every page and column of the span: a page-only
// change on each page of the span, an every-page change once per column
// whatever pages the span covers. `width` (0 to 70) is used by the setting
// changes. Returns true when the list was written.
bool ApplyWidthChange(std::vector<ColumnWidthEntry>& list, WidthChange change, const WidthSpan& span, int width);

}  // namespace model
