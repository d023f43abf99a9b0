// The print block and the three border blocks (columns, rows, pages) follow
// the cells when columns, rows or pages are inserted, deleted or moved, or
// a block is moved, as range names do.
#pragma once

#include "formula/reference_adjust.h"

namespace modules {
struct PrintSettings;
struct ProgramState;
}  // namespace modules

namespace print {

// Each block follows the change; one all of whose cells are deleted is no
// longer defined.
void AdjustPrintSettings(modules::PrintSettings& print, const formula::CellsChange& change);

// The module-data adjuster of the print module (modules::AdjustModuleBlocks).
void AdjustPrintBlocks(modules::ProgramState& state, const formula::CellsChange& change);

}  // namespace print
