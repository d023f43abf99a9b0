// The column-width bookkeeping of the structural commands: width entries
// follow the columns and pages that are inserted, deleted, copied and moved.
// Each operation works on one view's list (the current view's, as the
// commands pass it), which stays in page order, and sets the worksheet
// modified flag when it changes the list. Entries for every page (page -1)
// never move.
#pragma once

#include <vector>

#include "model/worksheet_settings.h"

namespace model {

// n columns inserted (remove false) or deleted (remove true) at column c of
// page p: entries of page p at column c or beyond move by n; an entry
// pushed past the last column, or lying in the deleted columns, goes.
void ShiftWidthColumns(std::vector<ColumnWidthEntry>& list, int page, int n, int column, bool remove,
                       bool& modified);

// n pages inserted or deleted at page p: the entries of page p and beyond
// move by n; an entry pushed past the last page, or lying in the deleted
// pages, goes.
void ShiftWidthPages(std::vector<ColumnWidthEntry>& list, int n, int page, bool remove, bool& modified);

// Copies the entries of page s to every page a..b (an existing entry of the
// same page and column takes the width, else a new one goes in page order).
// With `remove` the source entries are deleted afterwards (a move), except
// when the source page is itself one of the targets.
void CopyWidthPage(std::vector<ColumnWidthEntry>& list, int source, int first, int last, bool remove,
                   bool& modified);

}  // namespace model
