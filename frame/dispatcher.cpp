#include "frame/dispatcher.h"

#include <vector>

#include "display/grid.h"
#include "frame/commands.h"
#include "frame/file_menu_commands.h"
#include "model/cell_record.h"
#include "model/worksheet_settings.h"

namespace frame {

namespace {

// Command groups, as the menu items carry them.
enum Group : std::uint8_t {
  kNothing = 0x00,
  kQuit = 0x01,
  kView = 0x02,
  kFormatCell = 0x03,
  kDefaultFormat = 0x05,
  kColumnWidth = 0x06,
  kEraseCell = 0x09,
  kEraseWorksheet = 0x0B,
  kAlignCell = 0x0C,
  kDefaultAlignment = 0x0E,
  kTitles = 0x0F,
  kModuleGroup16 = 0x16,
  kModuleGroup1F = 0x1F,
  kPrintClear = 0x23,
  kPrintPending = 0x24,
  kModuleGroup2A = 0x2A,
  kProtectCell = 0x2F,
  kProtection = 0x32,
  kEraseColumn = 0x34,
  kEraseRow = 0x3A,
  kPageFormat = 0x3F,
  kErasePage = 0x40,
  kPrintClearDone = 0x55,
  kZeroSuppression = 0x58,
  kRecalcSettings = 0x59,
  kModuleGroup66 = 0x66,
  // Whole columns, rows and pages; names; setup names.
  kCellSetup = 0x12,
  kNames = 0x15,
  kBlockSetup = 0x17,
  kDefaultSetup = 0x18,
  kCopyColumns = 0x35,
  kMoveColumns = 0x36,
  kInsertColumns = 0x37,
  kDeleteColumns = 0x38,
  kCopyRows = 0x3B,
  kMoveRows = 0x3C,
  kInsertRows = 0x3D,
  kDeleteRows = 0x3E,
  kCopyPages = 0x41,
  kMovePages = 0x42,
  kInsertPages = 0x43,
  kDeletePages = 0x44,
  // Block commands.
  kBlockFormat = 0x04,
  kBlockWidth = 0x07,
  kDefaultWidth = 0x08,
  kEraseBlock = 0x0A,
  kAlignBlock = 0x0D,
  kCopyCell = 0x10,
  kMoveCell = 0x11,
  kCopyBlock = 0x13,
  kMoveBlock = 0x14,
  kFillBlock = 0x28,
  kModifyBlock = 0x29,
  kProtectBlock = 0x30,
  kBlockValues = 0x31,
};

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

    case kFormatCell: return FormatCell(program, item);
    case kDefaultFormat: return DefaultFormat(program, item);
    case kPageFormat: return PageFormat(program, item);
    case kZeroSuppression:
      program.Settings().zeroSuppression = item == 1;
      SetModified(program);
      return kCommandDone;

    case kColumnWidth: return ColumnWidth(program, item);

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

    case kAlignCell: return AlignCell(program, item);
    case kDefaultAlignment: return DefaultAlignment(program, item);

    case kProtectCell: return ProtectCell(program, item);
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

    case kModuleGroup16: return ModuleGroup16(program, item);
    case kModuleGroup1F:
      if (entries.group1f) entries.group1f();
      return kStayInMenu;
    case kModuleGroup2A:
      if (entries.group2a_dialog && entries.group2a_dialog() && entries.group2a_action) entries.group2a_action();
      return kCommandDone;
    case kRetrieveGroup:
    case kCombineGroup:
    case kSaveGroup:
    case kNewDirectoryGroup:
    case kFileListGroup:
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
    case kAlignBlock: return AlignBlock(program, item);
    case kCopyCell: return CopyCell(program);
    case kMoveCell: return MoveCell(program);
    case kCopyBlock: return CopyBlock(program);
    case kMoveBlock: return MoveBlock(program);
    case kFillBlock: return FillBlock(program);
    case kModifyBlock: return ModifyBlock(program);
    case kProtectBlock: return ProtectBlock(program, item);
    case kBlockValues: return BlockValues(program);

    // Groups that no case names do nothing.
    default: return kCommandDone;
  }
}

std::uint8_t Dispatch(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  std::vector<ui::Menu*> hidden;
  if (state.main_menu != nullptr) state.menus.HideMenus(state.main_menu, hidden);
  const std::uint8_t result = RunCommand(program, code);
  if (state.menus_taken) {
    state.menus_taken = false;
  } else if (state.main_menu != nullptr) {
    state.menus.ShowMenus(state.main_menu, hidden);
    if (result != kStayInMenu) state.menus.CloseMenus(state.main_menu, false);
  }
  return result;
}

}  // namespace frame
