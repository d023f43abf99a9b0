// The data commands' kept blocks follow the cells: when columns, rows or
// pages are inserted, deleted or moved, or a block is moved, the sort block,
// the query blocks, the sort keys, the fill block and the distribution's
// values and bins blocks kept in the data module's bytes move as range
// names move, so the next command works on the same cells.
#pragma once

#include "formula/reference_adjust.h"
#include "frame/modules/data/data_settings.h"
#include "model/cell_types.h"

namespace modules {
struct ProgramState;
}

namespace data {

// The settings after the change, in the axes of `view` (the sort's fields
// run along its columns, or its rows when sorting by columns):
// - each block follows as a range name does; a block all of whose cells
//   are deleted is no longer set;
// - a key cell moves as a block corner does; a key whose field (column, or
//   row) is deleted is no longer set, while a key whose row alone is
//   deleted moves to a row that remains, since only its field counts.
DataSettings AdjustedDataSettings(DataSettings settings, const formula::CellsChange& change, model::View view);

// The module-data adjuster of the data module (modules::AdjustModuleBlocks).
void AdjustDataBlocks(modules::ProgramState& state, const formula::CellsChange& change);

}  // namespace data
