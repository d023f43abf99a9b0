#include "frame/dispatcher.h"

#include <vector>

#include "display/grid.h"
#include "model/cell_record.h"
#include "model/worksheet_settings.h"

namespace frame {

namespace {

// Command groups, as the menu items carry them.
enum Group : std::uint8_t {
  kNothing = 0x00,
  kQuit = 0x01,
  kView = 0x02,
  kEraseCell = 0x09,
  kEraseWorksheet = 0x0B,
  kCellAlignment = 0x0C,
  kDefaultAlignment = 0x0E,
  kTitles = 0x0F,
  kEraseColumn = 0x34,
  kEraseRow = 0x3A,
  kErasePage = 0x40,
  kModuleGroup16 = 0x16,
  kModuleGroup1F = 0x1F,
  kPrintPending = 0x24,
  kPrintClear = 0x23,
  kPrintClearDone = 0x55,
  kModuleGroup2A = 0x2A,
  kProtection = 0x32,
  kZeroSuppression = 0x58,
  kRecalcSettings = 0x59,
  kModuleGroup66 = 0x66,
};

constexpr std::uint8_t kLabelKind = 3;
constexpr std::uint8_t kLabelKindOld = 6;

void ShowView(Program& program, std::uint8_t item) {
  if (!model::IsValidView(item)) return;
  model::WorksheetSettings& settings = program.Settings();
  settings.view = static_cast<model::View>(item);
  display::WorksheetGrid& grid = *program.state.grid;
  grid.ShowPage(model::PageOf(settings.currentCell, settings.view));
  grid.GoToCell(settings.currentCell);
  grid.ShowCellPointer();
}

// The alignment prefix of the current cell's label.
void SetCellAlignment(Program& program, std::uint8_t item) {
  if (item >= model::kLabelPrefixes.size()) return;
  model::CellStore& cells = program.Worksheet().cells;
  const model::CellAddress current = program.state.CurrentCell();
  const std::uint8_t* record = cells.FindCell(current);
  const std::uint8_t kind = model::RecordKindByte(record);
  if ((kind != kLabelKind && kind != kLabelKindOld) || model::TextLength(record) == 0) return;
  model::CellRecord copy = model::CellRecord::Copy(record);
  model::TextPart(copy.data())[0] = static_cast<std::uint8_t>(model::kLabelPrefixes[item]);
  cells.StoreCell(current, copy.data());
}

void ClearPrintBlocks(Program& program, std::uint8_t item) {
  modules::PrintSettings& print = program.state.print;
  if (item == 0 || item == 3) print.block_defined = false;
  if (item == 1 || item == 3) print.border_defined[0] = false;
  if (item == 2 || item == 3) print.border_defined[1] = false;
  program.Worksheet().modified = true;
}

std::uint8_t RecalcSettings(Program& program, std::uint8_t item) {
  model::WorksheetSettings& settings = program.Settings();
  switch (item) {
    case 0:
      settings.autoRecalc = true;
      program.Worksheet().modified = true;
      break;
    case 1:
      settings.autoRecalc = false;
      program.Worksheet().modified = true;
      break;
    case 3:
      program.state.recalc.ResetCalcBlock();
      break;
    default:
      break;
  }
  return kCommandDone;
}

}  // namespace

std::uint8_t RunCommand(Program& program, std::uint16_t code) {
  modules::ProgramState& state = program.state;
  modules::ModuleEntries& entries = state.entries;
  const std::uint8_t item = CommandItem(code);
  switch (CommandGroup(code)) {
    case kNothing:
      return kCommandDone;
    case kQuit:
      if (entries.quit && !entries.quit()) return kStayInMenu;
      if (!entries.quit) state.exit_requested = true;
      return kCommandDone;
    case kView:
      ShowView(program, item);
      return kCommandDone;
    case kEraseCell:
      program.Worksheet().cells.ClearCell(state.CurrentCell());
      return kCommandDone;
    case kEraseWorksheet:
      if (program.Worksheet().modified) return kStayInMenu;
      if (entries.new_worksheet) entries.new_worksheet(modules::kNewWorksheetFromErase);
      return kCommandDone;
    case kCellAlignment:
      SetCellAlignment(program, item);
      return kCommandDone;
    case kDefaultAlignment:
      if (item < model::kLabelPrefixes.size()) {
        program.Settings().labelAlignment = item;
        program.Worksheet().modified = true;
      }
      return kCommandDone;
    case kTitles:
      state.grid->ToggleTitles();
      return kCommandDone;
    case kEraseColumn:
      state.structure.EraseColumn();
      return kCommandDone;
    case kEraseRow:
      state.structure.EraseRow();
      return kCommandDone;
    case kErasePage:
      state.structure.ErasePage();
      return kCommandDone;
    case kModuleGroup16:
      if (item == 0 && entries.group16_first) entries.group16_first(0, 0);
      if (item >= 1 && item <= 4 && entries.group16_second) entries.group16_second(item);
      return kCommandDone;
    case kModuleGroup1F:
      if (entries.group1f) entries.group1f();
      return kStayInMenu;
    case kPrintClear:
      ClearPrintBlocks(program, item);
      return kStayInMenu;
    case kPrintClearDone:
      ClearPrintBlocks(program, item);
      return kCommandDone;
    case kPrintPending:
      state.print.pending = true;
      return kStayInMenu;
    case kModuleGroup2A:
      if (entries.group2a_dialog && entries.group2a_dialog() && entries.group2a_action) entries.group2a_action();
      return kCommandDone;
    case kProtection:
      if (item == 1) {
        program.Settings().protection = true;
        program.Settings().lock.clear();
        program.Worksheet().modified = true;
      }
      return kCommandDone;
    case kZeroSuppression:
      program.Settings().zeroSuppression = item == 1;
      program.Worksheet().modified = true;
      return kCommandDone;
    case kRecalcSettings:
      return RecalcSettings(program, item);
    case kModuleGroup66:
      if (entries.group66) entries.group66(item);
      return item == 4 ? kCommandDone : kStayInMenu;
    default:
      return kCommandDone;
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
