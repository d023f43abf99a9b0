#include "frame/modules/print/print_block_adjust.h"

#include <cstddef>

#include "frame/modules/program_state.h"

namespace print {
namespace {

// A block not defined follows too: the print commands offer it again as
// the prompt's start.
void FollowBlock(bool& defined, model::Block& block, const formula::CellsChange& change) {
  if (formula::FollowChange(block, change)) return;
  defined = false;
  block = {};
}

}  // namespace

void AdjustPrintSettings(modules::PrintSettings& print, const formula::CellsChange& change) {
  FollowBlock(print.block_defined, print.block, change);
  for (std::size_t i = 0; i < print.borders.size(); ++i) FollowBlock(print.border_defined[i], print.borders[i], change);
}

void AdjustPrintBlocks(modules::ProgramState& state, const formula::CellsChange& change) {
  AdjustPrintSettings(state.print, change);
}

}  // namespace print
