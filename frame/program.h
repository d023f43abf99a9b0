// The program object: one run of the spreadsheet. It owns the worksheet-wide
// state shared with the command modules (modules::ProgramState), the key
// source, the worksheet window and the state of the ready state. A plain
// aggregate: start-up (frame/startup.h), the main loop (frame/main_loop.h),
// the dispatcher, the prompts and the help viewer work on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/key_source.h"
#include "frame/modules/program_state.h"
#include "frame/present_gate.h"
#include "model/cell_types.h"
#include "platform/console.h"

namespace display {
class WorksheetGrid;
}
namespace print {
class PrintModule;
}

namespace frame {

class MacroRuntime;

// Kept by the ready state between turns.
struct ReadyState {
  bool end_mode = false;       // "END": the next direction key jumps
  bool enter_move = false;     // Enter repeats the last direction key
  bool has_direction = false;  // a direction key was used
  platform::KeyPair last_direction;
  model::CellAddress mark;     // Ctrl+F4 remembers, Ctrl+F5 returns
  bool editing = false;        // "EDIT" while F2 edits the current cell
  // Pointing sets it to its anchored flag when it starts, and on when it
  // ends without being cancelled.
  bool pointing_result = false;
  // A macro run's undo step is open (a macro run is one step).
  bool macro_step = false;
  // The ready rows were not drawn while the window's drawing was put off:
  // they are drawn with it, with the note of the turn that skipped them.
  bool rows_owed = false;
  std::string owed_note;
};

struct Program {
  explicit Program(platform::Console& screen);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The device's console behind the gate that holds back screens nobody
  // could see; everything in the program shows the screen through `console`.
  PresentGate gate;
  platform::Console& console;
  modules::ProgramState state;
  KeySource keys;
  ReadyState ready;
  // The worksheet window, made once the configuration is read.
  std::unique_ptr<display::WorksheetGrid> grid;
  // The macro interpreter and recorder of the run.
  std::unique_ptr<MacroRuntime> macros;
  // The print module: the print entries and the printer device of macros.
  std::unique_ptr<print::PrintModule> print;
  // Installed by start-up; run newest first when the program ends.
  std::vector<std::function<void()>> exit_steps;

  // Shorthands.
  model::Worksheet& Worksheet() { return state.worksheet; }
  model::WorksheetSettings& Settings() { return state.worksheet.settings; }
  platform::ScreenGrid& Screen() { return console.Grid(); }
};

// Makes the worksheet window once the configuration is read: its colours,
// formatting characters and texts come from the program state.
void MakeWorksheetWindow(Program& program);

}  // namespace frame
