// The command-module entries: the one table through which the program frame
// reaches the menu tree, the worksheet files, the dialogs and the other
// commands that run inside the command modules. The frame calls an entry
// only through this table; an entry left empty is a command module that is
// not part of this build, and the frame says so instead of calling it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/cell_types.h"
#include "platform/console.h"

namespace modules {

// Retrieve options: 0 from the start-up and the file list (an absent file
// is passed over in silence); 1 from the retrieve command and F7 (an absent
// file is reported).
inline constexpr int kRetrieveQuiet = 0;
inline constexpr int kRetrieveCommand = 1;
// Combine mode given by the file list.
inline constexpr int kCombineFromFileList = 129;
// Import type given by the file list.
inline constexpr int kImportFromFileList = 255;
// New-worksheet callers.
inline constexpr int kNewWorksheetAtStart = 0;
inline constexpr int kNewWorksheetFromErase = 1;
// File picker modes: 0 picks a name; 1 also leaves the key that ended the
// pick (F2 to F7) in ProgramState::picker_end_key.
inline constexpr int kPickName = 0;
inline constexpr int kPickWithAction = 1;

struct ModuleEntries {
  // Start-up: runs once, in start-up order, before the configuration is
  // read. Set-up: runs after it is read; sets up expanded memory. Together
  // they build the main menu tree (ProgramState::main_menu).
  std::function<void()> start_up;
  std::function<void()> set_up;
  // Runs first among the exit steps when the program ends.
  std::function<void()> exit_step;
  // Writes the configuration record to the configuration path.
  std::function<void()> write_configuration;
  // Empties the worksheet: 0 at start, 1 from the erase command.
  std::function<void(int caller)> new_worksheet;
  std::function<void(std::string_view name, int option)> retrieve;
  std::function<void(std::string_view name, int mode)> combine;
  std::function<void(std::string_view name, model::CellAddress first, model::CellAddress last)> save;
  std::function<void(std::string_view name, int type)> import_file;
  std::function<void(std::string_view name, int type, model::CellAddress first, model::CellAddress last)>
      export_file;
  // Returns the chosen name; `cancelled` is set when the user left with Esc.
  std::function<std::string(std::string_view mask, int mode, bool& cancelled)> file_picker;
  std::function<void(std::string_view name)> file_list_action;
  std::function<void(int first, int second)> group16_first;
  std::function<void(int item)> group16_second;
  // False: the menu stays open.
  std::function<bool()> quit;
  std::function<void()> status;
  // True: run search and replace over the search block with the settings
  // the dialog filled in.
  std::function<bool()> search_dialog;
  // Print begin: true to go on with the print run; then the run of group
  // 25h or 26h and print end. The group-27h action takes the item.
  std::function<bool()> print_begin;
  std::function<void()> print_run_25;
  std::function<void()> print_run_26;
  std::function<void()> print_end;
  std::function<void(int item)> print_action_27;
  std::function<void()> group1f;
  std::function<void(int item)> group66;
  std::function<bool()> group2a_dialog;
  std::function<void()> group2a_action;
  // Right mouse button at the ready state; may replace the key.
  std::function<void(platform::KeyPair& key)> mouse_click;
  std::function<void(std::string_view file, int line)> macro_editor;
};

}  // namespace modules
