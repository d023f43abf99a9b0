// Storing typed text in a cell: the text becomes the cell's record through
// cell entry (a formula is compiled and evaluated once), keeping the cell's
// format, setup index and decimals, and a partial recalculation follows.
#pragma once

#include <string_view>

#include "frame/program.h"
#include "model/cell_types.h"

namespace frame {

// Stores `text` in the cell at `address`. Returns 0 when stored, else the
// 1-based position in the text at which the formula failed to compile.
// Empty text empties the cell.
int StoreEntryText(Program& program, model::CellAddress address, std::string_view text);

// Partial recalculation for the cell just entered.
void RecalculateAfterEntry(Program& program, model::CellAddress address);

}  // namespace frame
