// The graphs' ranges follow the cells: when columns, rows or pages are
// inserted, deleted or moved, or a block is moved, the X range and the
// ranges A to F of the current graph and of every named graph move as range
// names do.
#pragma once

#include "formula/reference_adjust.h"
#include "frame/modules/graph_settings.h"

namespace graph {

// Each defined range follows the change; one all of whose cells are
// deleted is no longer defined.
void AdjustGraphBook(modules::GraphBook& book, const formula::CellsChange& change);

// The module-data adjuster of the graph module (modules::AdjustModuleBlocks).
void AdjustGraphBlocks(modules::ProgramState& state, const formula::CellsChange& change);

}  // namespace graph
