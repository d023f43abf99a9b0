// Printer setup names: the setup index of the current cell, of the cells of
// a block and of the default cell record, each chosen in the setup picker
// (which sets the worksheet modified flag).
#include <string_view>

#include "formula/block_ops.h"
#include "frame/commands.h"
#include "frame/pointing.h"
#include "frame/setup_picker.h"
#include "model/cell_record.h"

namespace frame {

namespace {

constexpr std::string_view kBlockSetupPrompt = "Set setup of which block?:";

}  // namespace

// Only an existing cell asks and takes an index; the index changes neither
// the record's size nor its kind, so it is written in place.
std::uint8_t CellSetup(Program& program) {
  model::CellStore& cells = program.Worksheet().cells;
  const model::CellAddress current = program.state.CurrentCell();
  if (cells.FindCell(current) == cells.EmptyRecord()) return kCommandDone;
  int index = 0;
  if (SetupPicker(program, index)) return kStayInMenu;
  cells.NoteInPlaceChange(current);
  model::SetRecordSetupIndex(cells.FindCell(current), static_cast<std::uint8_t>(index));
  return kCommandDone;
}

std::uint8_t BlockSetup(Program& program) {
  int index = 0;
  if (SetupPicker(program, index)) return kStayInMenu;
  model::Block block = CurrentCellBlock(program);
  if (BlockPrompt(program, false, kBlockSetupPrompt, block.first, block.last)) return kStayInMenu;
  program.state.block_operations.SparseWalk(
      block, formula::Request(formula::BlockOperation::SetupIndex, static_cast<std::uint8_t>(index)));
  return kCommandDone;
}

std::uint8_t DefaultSetup(Program& program) {
  int index = 0;
  if (SetupPicker(program, index)) return kStayInMenu;
  model::Worksheet& worksheet = program.Worksheet();
  worksheet.settings.defaultSetupIndex = static_cast<std::uint8_t>(index);
  worksheet.cells.SetDefaultSetupIndex(static_cast<std::uint8_t>(index));
  return kCommandDone;
}

}  // namespace frame
