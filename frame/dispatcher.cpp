#include "frame/dispatcher.h"

#include <vector>

#include "display/grid.h"
#include "frame/commands.h"
#include "frame/file_menu_commands.h"
#include "frame/macro_commands.h"
#include "frame/main_loop.h"
#include "frame/modules/command_codes.h"
#include "frame/print_commands.h"
#include "frame/shell_command.h"
#include "frame/undo_commands.h"
#include "model/cell_record.h"
#include "model/worksheet_settings.h"

namespace frame {

using namespace modules;  // the command groups

namespace {

std::uint8_t ShowView(Program& program, std::uint8_t item) {
  if (!model::IsValidView(item)) return kCommandDone;
  model::WorksheetSettings& settings = program.Settings();
  settings.view = static_cast<model::View>(item);
  display::WorksheetGrid& grid = *program.state.grid;
  grid.ShowPage(model::PageOf(settings.currentCell, settings.view));
  grid.GoToCell(settings.currentCell);
  grid.ShowCellPointer();
  return kCommandDone;
}

std::uint8_t ClearPrintBlocks(Program& program, std::uint8_t item) {
  modules::PrintSettings& print = program.state.print;
  if (item == 0 || item == 3) print.block_defined = false;
  if (item == 1 || item == 3) print.border_defined[0] = false;
  if (item == 2 || item == 3) print.border_defined[1] = false;
  if (item == 4) print.border_defined[2] = false;
  SetModified(program);
  return kCommandDone;
}

std::uint8_t RecalcSettings(Program& program, std::uint8_t item) {
  model::WorksheetSettings& settings = program.Settings();
  switch (item) {
    case 0:
    case 1:
      settings.autoRecalc = item == 0;
      SetModified(program);
      break;
    case 2: return CalcBlock(program);
    case 3:
      program.state.recalc.ResetCalcBlock();
      break;
    default:
      break;
  }
  return kCommandDone;
}

std::uint8_t ModuleGroup16(Program& program, std::uint8_t item) {
  modules::ModuleEntries& entries = program.state.entries;
  if (item == 0 && entries.group16_first) entries.group16_first(0, 0);
  if (item >= 1 && item <= 4 && entries.group16_second) entries.group16_second(item);
  return kCommandDone;
}

std::uint8_t Quit(Program& program) {
  modules::ProgramState& state = program.state;
  if (!state.entries.quit) {
    state.exit_requested = true;
    return kCommandDone;
  }
  return ResultOf(!state.entries.quit());
}

}  // namespace

std::uint8_t RunCommand(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  modules::ModuleEntries& entries = state.entries;
  const std::uint8_t item = CommandItem(code);
  switch (CommandGroup(code)) {
    case kNothing: return kCommandDone;
    case kQuit: return Quit(program);
    case kView: return ShowView(program, item);

    case kCellFormat: return FormatCell(program, item);
    case kGlobalFormat: return DefaultFormat(program, item);
    case kPageFormat: return PageFormat(program, item);
    case kZeroSuppression:
      program.Settings().zeroSuppression = item == 1;
      SetModified(program);
      return kCommandDone;

    case kCellWidth: return ColumnWidth(program, item);

    case kEraseCell:
      program.Worksheet().cells.ClearCell(state.CurrentCell());
      return kCommandDone;
    case kEraseWorksheet: return EraseWorksheet(program);
    case kEraseColumn:
      state.structure.EraseColumn();
      return kCommandDone;
    case kEraseRow:
      state.structure.EraseRow();
      return kCommandDone;
    case kErasePage:
      state.structure.ErasePage();
      return kCommandDone;

    case kCellAlign: return AlignCell(program, item);
    case kDefaultLabel: return DefaultAlignment(program, item);

    case kCellProtection: return ProtectCell(program, item);
    case kProtection: return Protection(program, item);

    case kRecalcSettings: return RecalcSettings(program, item);
    case kTitles:
      state.grid->ToggleTitles();
      return kCommandDone;

    case kPrintClear:
      ClearPrintBlocks(program, item);
      return kStayInMenu;
    case kPrintClearDone: return ClearPrintBlocks(program, item);
    case kPrintPending:
      state.print.pending = true;
      return kStayInMenu;
    case kPrintBlock: return PrintBlock(program);
    case kPrintBorders: return PrintBorders(program, item);
    case kPrintGo:
    case kPrintScreen:
    case kPrintAction: return PrintCommand(program, code);

    case kModuleGroup16: return ModuleGroup16(program, item);
    case kModuleGroup1F:
      if (entries.group1f) entries.group1f();
      return kStayInMenu;
    case kShell:
      ShellCommand(program);
      return kCommandDone;
    case kModuleGroup2A:
      if (entries.group2a_dialog && entries.group2a_dialog() && entries.group2a_action) entries.group2a_action();
      return kCommandDone;
    case kRetrieve:
    case kCombine:
    case kSave:
    case kDirectory:
    case kFileList:
    case kImport:
    case kExport:
      return RunFileCommand(program, code);
    case kModuleGroup66:
      if (entries.group66) entries.group66(item);
      return item == 4 ? kCommandDone : kStayInMenu;

    // ---- whole columns, rows and pages; range names; setup names ----
    case kCopyColumns: return CopyLines(program, LineAxis::Column);
    case kCopyRows: return CopyLines(program, LineAxis::Row);
    case kCopyPages: return CopyLines(program, LineAxis::Page);
    case kMoveColumns: return MoveLines(program, LineAxis::Column);
    case kMoveRows: return MoveLines(program, LineAxis::Row);
    case kMovePages: return MoveLines(program, LineAxis::Page);
    case kInsertColumns: return InsertLines(program, LineAxis::Column);
    case kInsertRows: return InsertLines(program, LineAxis::Row);
    case kInsertPages: return InsertLines(program, LineAxis::Page);
    case kDeleteColumns: return DeleteLines(program, LineAxis::Column);
    case kDeleteRows: return DeleteLines(program, LineAxis::Row);
    case kDeletePages: return DeleteLines(program, LineAxis::Page);
    case kNames: return Names(program, item);
    case kCellSetup: return CellSetup(program);
    case kBlockSetup: return BlockSetup(program);
    case kDefaultSetup: return DefaultSetup(program);

    // ---- block commands: formats, widths, erasing, alignment, copy and
    // move, fill and modify by equation, protection, values ----
    case kBlockFormat: return FormatBlock(program, item);
    case kBlockWidth: return BlockWidth(program, item);
    case kDefaultWidth: return DefaultWidth(program);
    case kEraseBlock: return EraseBlock(program, item);
    case kBlockAlign: return AlignBlock(program, item);
    case kCopyCell: return CopyCell(program);
    case kMoveCell: return MoveCell(program);
    case kCopyBlock: return CopyBlock(program);
    case kMoveBlock: return MoveBlock(program);
    case kFill: return FillBlock(program);
    case kModify: return ModifyBlock(program);
    case kBlockProtection: return ProtectBlock(program, item);
    case kValues: return BlockValues(program);

    case kMacroEdit:
    case kMacroDelete:
    case kMacroList:
    case kMacroRun: return RunMacroCommand(program, code);

    case kUndo:
      if (item == 0) UndoLast(program);
      if (item == 1) RedoLast(program);
      return kCommandDone;

    // Groups that no case names do nothing.
    default: return kCommandDone;
  }
}

std::uint8_t Dispatch(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  std::vector<ui::Menu*> hidden;
  if (state.main_menu != nullptr) state.menus.HideMenus(state.main_menu, hidden);
  std::uint8_t result = kCommandDone;
  if (CommandGroup(code) == kUndo) {
    result = RunCommand(program, code);
  } else {
    const std::uint8_t group = CommandGroup(code);
    const bool full = RecalculatesAfter(group) || group == kRecalcSettings;
    UndoStep step(program, CommandLabel(code), full ? model::RecalcAfter::kFull : model::RecalcAfter::kNone);
    result = RunCommand(program, code);
  }
  if (state.menus_taken) {
    state.menus_taken = false;
  } else if (state.main_menu != nullptr) {
    state.menus.ShowMenus(state.main_menu, hidden);
    if (result != kStayInMenu) state.menus.CloseMenus(state.main_menu, false);
  }
  return result;
}

}  // namespace frame
