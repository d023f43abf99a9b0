#include "frame/main_loop.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "display/grid.h"
#include "display/screen_layout.h"
#include "frame/dispatcher.h"
#include "frame/file_keys.h"
#include "frame/line_editor.h"
#include "frame/macro_runtime.h"
#include "frame/modules/command_codes.h"
#include "frame/modules/menu_tree.h"
#include "frame/paste_cells.h"
#include "frame/pointer_movement.h"
#include "frame/prompts.h"
#include "frame/ready_screen.h"
#include "frame/store_entry.h"
#include "frame/undo_commands.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "ui/menu_keys.h"

namespace frame {

namespace {

constexpr std::uint8_t kRightButtonCode = 26;
constexpr int kShortScreenLines = 25;
constexpr int kLongScreenLines = 50;
constexpr int kDeepTitlesRows = 20;
constexpr int kDeepTitlesError = 21;
constexpr std::uint16_t kDescriptionHelpTopic = 83;
constexpr int kDescriptionPromptLength = 60;

// The labels of the undo steps that the ready state opens itself.
constexpr std::string_view kEntryLabel = "Entry";
constexpr std::string_view kEditLabel = "Edit";
constexpr std::string_view kPasteLabel = "Paste";
struct FunctionKeyStep {
  platform::KeyPair key;
  std::string_view label;
  model::RecalcAfter recalc;
};
constexpr std::array<FunctionKeyStep, 4> kFunctionKeySteps{{
    {macro::kKeyF6, "Search and Replace", model::RecalcAfter::kFull},
    {macro::kKeyF7, "Retrieve", model::RecalcAfter::kNone},
    {macro::ExtendedKeyNamed("^F1"), "Description", model::RecalcAfter::kNone},
    {macro::ExtendedKeyNamed("^F6"), "Files", model::RecalcAfter::kFull},
}};

constexpr display::MouseTable kWorksheetMouse{
    25, 7, {platform::KeyPair{'/', false}, platform::KeyPair{kRightButtonCode, true}, platform::KeyPair{27, false}}};
constexpr display::MouseTable kMenuMouse{
    25, 2000, {platform::KeyPair{13, false}, platform::KeyPair{27, false}, platform::KeyPair{8, false}}};

// Groups after which the main loop runs a full recalculation.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 13> kRecalcGroups{{
    {0x09, 0x0A}, {0x10, 0x11}, {0x13, 0x14}, {0x16, 0x16}, {0x1D, 0x1E}, {0x28, 0x2A}, {0x34, 0x38},
    {0x3A, 0x3E}, {0x40, 0x44}, {0x49, 0x49}, {0x57, 0x57}, {0x61, 0x64}, {0x68, 0x68},
}};

constexpr bool IsFunctionKey(platform::KeyPair key) {
  return key.extended && ((key.code >= 0x3B && key.code <= 0x44) || (key.code >= 0x5E && key.code <= 0x67));
}

void FullRecalculation(Program& program) {
  program.state.recalc.Recalculate(program.state.CurrentCell(), false);
}

// Edits an entry of the current cell on the contents line, from `text`
// with the cursor at the 1-based `cursor`, and stores it; a formula that
// does not compile opens the editor again at the failing character.
// The entry is one undo step, labelled `label` and the cell.
// `keep_deferred`: the drawing put off stays put off while the entry is
// edited (its keys are all queued, and the window is drawn after it).
void EditAndStore(Program& program, std::string_view text, int cursor, std::uint8_t options,
                  std::string_view label, bool keep_deferred = false) {
  const model::CellAddress address = program.state.CurrentCell();
  UndoStep step(program, std::string(label) + " " + model::AddressText(address, program.Settings().view),
                model::RecalcAfter::kPartial, address);
  const bool kept = program.Screen().KeepDeferred(keep_deferred);
  const LineEditResult result = EditEntryLine(program, text, cursor, options);
  program.Screen().KeepDeferred(kept);
  if (result.cancelled || result.broken) return;
  if (StoreEntry(program, address, result.text, result.end_key)) RecalculateAfterEntry(program, address);
}

void EditCurrentCell(Program& program) {
  modules::ProgramState& state = program.state;
  const model::CellAddress current = state.CurrentCell();
  const std::uint8_t* record = state.worksheet.cells.FindCell(current);
  if (model::RecordKindByte(record) == 0) return;
  state.SetHelpTopic(kEditHelpTopic);
  program.ready.editing = true;
  WriteIndicators(program);
  EditAndStore(program, state.ContentsText(record, current), 1, kEditFormulaPointing, kEditLabel);
  program.ready.editing = false;
}

// Switches between the short and the long screen, keeping the pointer's row
// on screen.
void ToggleLongScreen(Program& program) {
  platform::ScreenGrid& screen = program.Screen();
  const int lines = screen.Lines() == kShortScreenLines ? kLongScreenLines : kShortScreenLines;
  if (!program.console.SetLines(lines)) return;
  model::WorksheetSettings& settings = program.Settings();
  display::WorksheetGrid& grid = *program.state.grid;
  if (lines != kShortScreenLines) {
    const int past = grid.LastVisibleRow() - model::kMaxCoordinate;
    if (past > 0) settings.firstRow = static_cast<std::int16_t>(std::max(0, settings.firstRow - past));
  } else {
    model::ViewTitles& titles = settings.CurrentView().titles;
    if (titles.on && model::RowOf(titles.corner, settings.view) - model::RowOf(titles.origin, settings.view) >=
                         kDeepTitlesRows) {
      grid.ToggleTitles();
      program.state.ReportError(kDeepTitlesError);
    }
  }
  const int row = model::RowOf(settings.currentCell, settings.view);
  if (row > grid.LastVisibleRow()) {
    settings.firstRow = static_cast<std::int16_t>(settings.firstRow + (row - grid.LastVisibleRow()));
  }
}

// Ctrl+F1: the worksheet description, edited in a string prompt.
void EditDescription(Program& program) {
  modules::ProgramState& state = program.state;
  state.SetHelpTopic(kDescriptionHelpTopic);
  std::string answer;
  if (StringPrompt(program, "Description", state.description, kDescriptionPromptLength, answer)) return;
  state.description = answer.substr(0, modules::kDescriptionMax);
  state.worksheet.modified = true;
}

void FunctionKeyAction(Program& program, platform::KeyPair key) {
  modules::ProgramState& state = program.state;
  // The keys that change the worksheet make one undo step each (F2 makes
  // its own in the edit).
  std::optional<UndoStep> step;
  for (const FunctionKeyStep& entry : kFunctionKeySteps) {
    if (entry.key == key) step.emplace(program, std::string(entry.label), entry.recalc);
  }
  if (key == macro::kKeyF2) {
    EditCurrentCell(program);
  } else if (key == macro::ExtendedKeyNamed("^F1")) {
    EditDescription(program);
  } else if (key == macro::ExtendedKeyNamed("F5")) {
    GoTo(program);
  } else if (key == macro::kKeyF6) {
    SearchKey(program);
  } else if (key == macro::kKeyF7) {
    RetrieveKey(program);
  } else if (key == macro::kKeyF8) {
    SaveKey(program);
  } else if (key == macro::ExtendedKeyNamed("^F6")) {
    FilesKey(program);
  } else if (key == macro::kKeyF9) {
    state.recalc.RecalculateByKey();
  } else if (key == macro::ExtendedKeyNamed("^F7")) {
    ToggleLongScreen(program);
  } else if (key == macro::ExtendedKeyNamed("^F8")) {
    if (state.entries.status) state.entries.status();
  } else if (key == macro::ExtendedKeyNamed("^F9")) {
    program.ready.enter_move = !program.ready.enter_move;
  } else if (key == macro::ExtendedKeyNamed("F10")) {
    // F10 does nothing else at the ready state: it shows the current graph.
    if (state.entries.group1f) state.entries.group1f();
  }
}

bool IsEntryCharacter(std::uint8_t code) {
  return (code >= 0x20 && code <= 0x2E) || (code >= 0x30 && code <= 0x7E) || (code >= 0x80 && code <= 0xFE);
}

// The ready state's rows and the cell pointer, drawn before each key.
void DrawReadyRows(Program& program) {
  if (program.state.grid->ScreenUpdate()) WriteReadyRows(program);
  program.state.grid->ShowCellPointer();
}

// The window after an entry. While a running macro types with its next key
// already waiting, nobody can see the window before that key changes it
// again: it is drawn only when something next reads or draws the screen
// (or shows it), so that a loop of entries draws it once, not once an
// entry. The ready rows of the turns between join that drawing. It shows
// the cells as they are when it is drawn: a macro command that changed a
// cell since (FOR, INC, ASSIGN) shows its change.
void RedrawAfterEntry(Program& program) {
  const bool deferred = program.macros->Interpreter().Running() && program.keys.KeysWaiting() &&
                        program.state.grid->ScreenUpdate();
  if (!deferred) {
    RedrawWorksheet(program);
    return;
  }
  program.ready.rows_owed = false;
  program.Screen().Defer([&program] {
    RedrawWorksheet(program);
    if (!std::exchange(program.ready.rows_owed, false)) return;
    // A note given since waits for the next turn.
    std::string later = std::exchange(program.state.status_note, std::move(program.ready.owed_note));
    DrawReadyRows(program);
    program.state.status_note = std::move(later);
  });
}

}  // namespace

bool RecalculatesAfter(std::uint8_t group) {
  for (const auto& [first, last] : kRecalcGroups) {
    if (group >= first && group <= last) return true;
  }
  return false;
}

void RedrawWorksheet(Program& program) {
  display::WorksheetGrid& grid = *program.state.grid;
  grid.RedrawWindow();
  grid.ShowCellPointer();
}

void RunMainMenu(Program& program) {
  modules::ProgramState& state = program.state;
  if (state.main_menu == nullptr) return;
  modules::FitMainMenuToScreen(state);
  // The menus draw into the screen grid; it is shown before each key.
  const ui::KeySource keys = [&](std::uint8_t& code) {
    program.console.Present();
    return state.menu_keys && state.menu_keys(code);
  };
  std::uint32_t value = 0;
  for (;;) {
    state.menu_active = true;
    state.mouse_table = kMenuMouse;
    std::uint8_t key = 0;
    value = state.menus.RunMenu(state.main_menu, keys, key);
    state.menu_active = false;
    // Keys that ran out leave the menu on screen as it was.
    if (program.keys.InputEnded()) return;
    if (key == ui::kKeyCodeEsc || key == macro::kCodeBkSp) {
      state.menus.CloseMenus(state.main_menu, false);
      break;
    }
    if (key == ui::kKeyCodeF1) {
      state.help_context = value;
      if (program.keys.GetHooks().show_help) program.keys.GetHooks().show_help();
      continue;
    }
    if (const std::string_view note = modules::ComingLaterNote(value); !note.empty()) {
      state.menus.CloseMenus(state.main_menu, false);
      state.status_note = note;
      break;
    }
    // F1 in the command's prompts explains the chosen item unless the
    // command sets a topic of its own.
    state.help_context = value;
    if (Dispatch(program, static_cast<std::uint16_t>(value & 0xFFFF)) != kStayInMenu) break;
    if (state.exit_requested || program.keys.InputEnded()) return;
  }
  const std::uint8_t group = CommandGroup(static_cast<std::uint16_t>(value & 0xFFFF));
  if (RecalculatesAfter(group)) {
    FullRecalculation(program);
  } else if (group == modules::kRecalcSettings && state.worksheet.settings.autoRecalc &&
             state.worksheet.settings.recalcPending) {
    FullRecalculation(program);
  }
  RedrawWorksheet(program);
}

bool MainLoopTurn(Program& program) {
  modules::ProgramState& state = program.state;
  // With the screen update switch off (a macro runs) nothing is shown.
  const bool shown = state.grid->ScreenUpdate();
  if (program.Screen().Deferred()) {
    program.ready.rows_owed = true;
    program.ready.owed_note = std::exchange(state.status_note, std::string());
  } else {
    DrawReadyRows(program);
  }
  state.SetHelpTopic(kReadyHelpTopic);
  state.mouse_table = kWorksheetMouse;
  program.Screen().SetCursorShape(platform::CursorShape::Hidden);
  if (shown) program.console.Present();

  platform::KeyPair key;
  program.keys.SetKeyBarWatch(true);
  const bool read = program.keys.ReadKey(key);
  program.keys.SetKeyBarWatch(false);
  if (!read) return false;
  // An entry whose keys are all queued leaves the drawing put off; any
  // other key finds the screen drawn.
  const bool keep_deferred = IsEntryCharacter(key.code) && !key.extended && program.keys.EntryQueued();
  if (!keep_deferred) program.Screen().CatchUp();

  if (key == platform::KeyPair{kRightButtonCode, true} && state.entries.mouse_click) state.entries.mouse_click(key);
  if (key == platform::kPasteKey) {
    {
      UndoStep step(program, std::string(kPasteLabel), model::RecalcAfter::kFull);
      PasteIntoCells(program, program.keys.TakePaste());
    }
    if (program.keys.InputEnded()) return false;
    RedrawWorksheet(program);
  } else if (key == kUndoKey || key == kRedoKey) {
    if (key == kUndoKey) {
      UndoLast(program);
    } else {
      RedoLast(program);
    }
  } else if (key.extended) {
    MovePointer(program, key);
    if (IsFunctionKey(key)) {
      FunctionKeyAction(program, key);
      if (program.keys.InputEnded()) return false;
      RedrawWorksheet(program);
    }
  } else if (key.code == '/') {
    RunMainMenu(program);
    if (program.keys.InputEnded()) return false;
  } else if (key == macro::kKeyEnter) {
    MovePointer(program, key);
  } else if (IsEntryCharacter(key.code)) {
    const char typed = static_cast<char>(key.code);
    EditAndStore(program, std::string_view(&typed, 1), 2, kEditEntryMode | kEditFormulaPointing, kEntryLabel,
                 keep_deferred);
    if (program.keys.InputEnded()) return false;
    RedrawAfterEntry(program);
  }
  return true;
}

void RunMainLoop(Program& program) {
  while (!program.state.exit_requested) {
    const bool went_on = MainLoopTurn(program);
    FollowMacroRun(program);
    if (!went_on) break;
  }
}

}  // namespace frame
