// The worksheet-wide state of one run of the spreadsheet, shared by the
// program frame and the command modules: the screen and its window and menu
// library, the configuration and print-setup records, the directories, the
// worksheet with its formula engine and recalculation, the help context and
// the flags that pass between the frame and the modules.
//
// A plain aggregate: it holds the state and wires its parts together; the
// behaviour lives with the frame and the modules that use it.
//
// Conventions that every user of this state keeps:
// - Prompts, pickers and pointing return true when the user cancelled (Esc);
//   the caller then abandons the action.
// - The help context holds the help topic in its high 16 bits
//   (SetHelpTopic); F1 shows that topic.
// - Errors the user sees go through ReportError with their number.
// - The program ends when exit_requested is set: the main loop returns and
//   the exit steps run in the reverse order of their installation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/error_box.h"
#include "display/text_window.h"
#include "display/value_format.h"
#include "formula/block_equations.h"
#include "formula/block_ops.h"
#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "formula/recalc.h"
#include "formula/reference_adjust.h"
#include "formula/structure_ops.h"
#include "formula/model_sheet.h"
#include "frame/modules/module_entries.h"
#include "frame/modules/module_data.h"
#include "frame/modules/print_setup_record.h"
#include "model/cell_types.h"
#include "model/undo_journal.h"
#include "model/worksheet.h"
#include "platform/console.h"
#include "setup/config_record.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace display {
class WorksheetGrid;
}

namespace modules {

class PasswordText;

// The directories and names found at start-up.
struct Directories {
  std::string start;              // current directory at start (no trailing separator but a root)
  std::string program;            // where the program's help and error files are (beside the program file,
                                  // or an installed program's data folder), ending in a separator
  std::string user;               // the configuration file's directory, ending in a separator
  std::string configuration_path; // full name of the configuration file in use
  std::string command_line_file;  // the last non-switch argument
};

// The print block and the three border blocks (columns, rows, pages).
struct PrintSettings {
  model::Block block;
  bool block_defined = false;
  std::array<model::Block, 3> borders{};
  std::array<bool, 3> border_defined{};
  bool pending = false;
  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// The settings of the search dialog, used by search and replace.
struct SearchSettings {
  std::string find;
  std::string replace;
  bool ignore_case = false;
  model::Block block = formula::kWholeWorksheet;
  bool by_column = false;  // direction: rows first (false) or columns first
  friend bool operator==(const SearchSettings&, const SearchSettings&) = default;
};

inline constexpr std::size_t kDescriptionMax = 62;

struct ProgramState {
  explicit ProgramState(platform::Console& screen);
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

  // ---- screen, windows, menus, messages ----
  platform::Console& console;
  ui::ScreenLayer layer;
  ui::WindowStack windows;
  ui::MenuLibrary menus;
  display::TextDevice text_device;
  display::TextWindowDriver text_windows;
  display::ErrorBox error_box;
  // The worksheet window; set by the frame once it is made.
  display::WorksheetGrid* grid = nullptr;
  // The main menu tree, built by the start-up and set-up entries.
  ui::MenuSystem* main_menu = nullptr;

  // ---- files and settings of the run ----
  Directories directories;
  std::string last_file_name;  // default of the save prompt
  setup::ConfigRecord config;
  PrintSetupRecord print_setup;
  bool monochrome = true;
  bool started_in_43_lines = false;
  bool graphics_kernel = false;  // no graphics kernel on this machine
  bool mouse_present = false;

  // ---- the worksheet ----
  model::Worksheet worksheet;
  std::string description;  // at most kDescriptionMax characters
  // Set while the worksheet belongs to a password-protected file (retrieved
  // from one, or last saved as one); the password itself is never kept.
  bool file_password = false;
  formula::ModelSheet engine_sheet{worksheet};
  formula::Evaluator evaluator{engine_sheet};
  formula::Recalculation recalc;
  // The block walks of the block commands, search and replace and extract.
  formula::BlockOperations block_operations{worksheet};
  // Their operations that need the formula engine (fill and modify by
  // equation, values, list, search and replace); its equation is the last
  // fill or modify equation, kept from one command to the next.
  formula::BlockFormulas block_formulas{engine_sheet};
  // Whole columns, rows and pages of the current view.
  formula::StructureOperations structure{worksheet, block_operations};
  // The undo history: before-images of what each command changed.
  model::UndoJournal undo{worksheet};
  // Where NOW, TODAY and date entry read the date and time.
  std::function<formula::DateTime()> clock;

  // ---- command state ----
  PrintSettings print;
  SearchSettings search;
  // The modules' settings kept with the worksheet, each module's own bytes.
  ModuleData module_data;
  model::CellAddress target_origin;
  bool error_stop = false;
  // The blocks of this state that follow the cells when a block moves.
  formula::StoredAddresses moved_with_cells;

  // ---- keys and help ----
  std::uint32_t help_context = 0;
  // The help file in use: the program's own from start-up on; a macro may
  // name another.
  std::string help_file;
  display::MouseTable mouse_table;
  // The key source: every key the program reads comes from here (set by
  // the frame). False when the input has ended for good.
  std::function<bool(platform::KeyPair&)> read_key;
  // The menu key reader for RunMenu.
  ui::KeySource menu_keys;
  // Switches the macro side of the key source (playback, macro lines,
  // recording) off or on, returning the former state.
  std::function<bool(bool on)> set_playback;
  // The hidden-entry question for the password of a protected file (set by
  // the frame; none in a run without prompts): true when cancelled.
  std::function<bool(std::string_view prompt, PasswordText& password)> ask_password;

  // ---- flags between the frame and the modules ----
  bool start_up_load = false;  // set while the start-up worksheet is retrieved
  bool menu_active = false;    // set while the main menu reads a key
  bool menus_taken = false;    // a module took the menus over during a command
  std::uint8_t picker_end_key = 0;  // key that ended a mode-1 file pick
  // A one-turn note that the main loop shows in the status line.
  std::string status_note;
  // What start-up says once about a configuration record of the wrong size.
  std::string configuration_note;
  bool exit_requested = false;
  int exit_code = 0;

  ModuleEntries entries;

  // ---- small accessors ----
  void SetHelpTopic(std::uint16_t topic) { help_context = std::uint32_t{topic} << 16; }
  std::uint16_t HelpTopic() const { return static_cast<std::uint16_t>(help_context >> 16); }
  void ReportError(int number) { error_box.ReportError(static_cast<std::uint16_t>(number)); }
  model::WorksheetSettings& Settings() { return worksheet.settings; }
  model::CellAddress CurrentCell() const { return worksheet.settings.currentCell; }
  // The formula text and entry settings from the configuration and the
  // worksheet: separators, view, cell pointer, names, clock.
  formula::TextContext FormulaTextContext();
  formula::CellEntryContext EntryContext();
  // The block walks, their formula operations reading formulas with the
  // separators of the configuration.
  formula::BlockOperations& BlockWalks();
  display::FormatSettings FormatCharacters() const;
  display::DialogColours DialogColours() const;
  // The contents text of a cell (contents line, edit line).
  std::string ContentsText(const std::uint8_t* record, model::CellAddress address);
  // Shows or removes the blinking "WAIT" indicator of a long recalculation.
  void ShowWait(bool shown);

 private:
  display::ErrorBoxHooks BoxHooks();
  formula::Recalculation::Hooks RecalcHooks();
};

}  // namespace modules
