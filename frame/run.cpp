#include "frame/run.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "display/error_box.h"
#include "display/grid.h"
#include "formula/formula_text.h"
#include "frame/help_viewer.h"
#include "frame/locate_file.h"
#include "frame/macro_runtime.h"
#include "frame/main_loop.h"
#include "frame/modules/mouse_click.h"
#include "frame/program.h"
#include "frame/ready_screen.h"
#include "frame/run_emergency.h"
#include "frame/run_output.h"
#include "frame/shell_command.h"
#include "frame/startup.h"
#include "frame/status_note.h"
#include "macro/key_names.h"
#include "platform/screen_dump.h"
#include "platform/signal_watch.h"
#include "platform/terminal_console.h"
#include "platform/virtual_console.h"

namespace frame {

namespace {

constexpr int kMacroFailedExitCode = 3;

void SetClock(Program& program) {
  const char* now = std::getenv(kClockVariable);
  formula::DateTime fixed;
  if (now == nullptr || !ReadIsoDateTime(now, fixed)) return;
  program.state.clock = [fixed] { return fixed; };
}

void InstallKeyHooks(Program& program) {
  KeySource::Hooks hooks;
  hooks.refused_characters = [&program](int count, char32_t first) { NoteRefusedCharacters(program, count, first); };
  hooks.left_click = [&program](int column, int row) {
    std::vector<platform::KeyPair> keys;
    if (!modules::LeftClickKeys(program.state, column, row, keys)) return false;
    for (const platform::KeyPair key : keys) program.keys.Pending().PushBack(key);
    return true;
  };
  hooks.show_help = [&program] { ShowHelp(program); };
  hooks.draw_key_bar = [&program](bool ctrl) { WriteKeyBar(program, ctrl); };
  hooks.macro_running = [&program] { return program.macros->Interpreter().Running(); };
  program.keys.SetHooks(std::move(hooks));
}

// A macro from the command line: it runs as if its key had been pressed,
// and the run ends with it. Returns the exit code: 3 when the macro was
// refused, stopped by an error or a break, or its keys ran out.
int RunCommandLineMacro(Program& program, const std::string& file) {
  MacroRuntime& macros = *program.macros;
  macros.EndInputWithMacros();
  if (macros.StartMacro(file)) RunMainLoop(program);
  const std::optional<macro::MacroFailure>& failure = macros.Interpreter().LastFailure();
  if (!failure) return 0;
  if (failure->error == macro::kBrokenOff) {
    std::fprintf(stderr, "tblite: macro stopped at line %d of %s\n", failure->line, failure->file.c_str());
  } else if (failure->error == macro::kKeysRanOut) {
    std::fprintf(stderr, "tblite: the keys ran out at line %d of %s\n", failure->line, failure->file.c_str());
  } else {
    std::fprintf(stderr, "tblite: macro error %d at line %d of %s\n", failure->error, failure->line,
                 failure->file.c_str());
  }
  return kMacroFailedExitCode;
}

// An output file named against the directory at start: the commands of the
// run may change the current directory. "-" stays standard output.
std::string NamedAtStart(const std::string& name) {
  if (name.empty() || name == "-") return name;
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(name, ignored);
  return full.empty() ? name : full.string();
}

// The keys of a headless run's key text: the key names, and <Paste> (in
// any case) for a paste of the next --paste-file. Only scripts know that
// name; a macro's keys have no paste.
std::vector<platform::KeyPair> ScriptKeys(std::string_view text) {
  constexpr std::string_view kPasteName = "<paste>";
  std::vector<platform::KeyPair> keys;
  std::size_t from = 0;
  for (std::size_t at = 0; at + kPasteName.size() <= text.size(); ++at) {
    bool paste = true;
    for (std::size_t i = 0; i < kPasteName.size() && paste; ++i)
      paste = std::tolower(static_cast<unsigned char>(text[at + i])) == kPasteName[i];
    if (!paste) continue;
    const std::vector<platform::KeyPair> before = macro::TextToKeys(text.substr(from, at - from));
    keys.insert(keys.end(), before.begin(), before.end());
    keys.push_back(platform::kPasteKey);
    from = at + kPasteName.size();
    at = from - 1;
  }
  const std::vector<platform::KeyPair> rest = macro::TextToKeys(text.substr(from));
  keys.insert(keys.end(), rest.begin(), rest.end());
  return keys;
}

// The run under way, for the last line of defence below.
Program* g_running = nullptr;

// Any fatal ending (an exception nothing caught, memory that could not be
// had where no failure path exists) gives the terminal back first, then
// keeps the unsaved work when it still can.
[[noreturn]] void EndFatally() {
  platform::TerminalConsole::RestoreAfterFatalError();
  ReleaseSwapAtExit();
  bool out_of_memory = false;
  if (const std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
    } catch (...) {
    }
  }
  std::fputs(out_of_memory ? "tblite: Not Enough Memory\n" : "tblite: ended by an internal error\n", stderr);
  if (g_running != nullptr) {
    Program* program = g_running;
    g_running = nullptr;
    try {
      std::string path;
      if (KeepUnsavedWork(*program, path)) std::fprintf(stderr, "tblite: unsaved work kept in %s\n", path.c_str());
    } catch (...) {
    }
  }
  std::_Exit(kFatalEndingStatus);
}

// Long operations (block walks, recalculation) stop as they go once the
// program is asked to end, so that it ends within a moment.
void InstallInterruptChecks(Program& program) {
  const auto end_requested = [] { return platform::PendingEndSignal() != 0; };
  program.state.block_operations.SetInterruptCheck(end_requested);
  program.state.recalc.SetInterruptCheck(end_requested);
}

// Ending on a request from outside: the unsaved work goes to the emergency
// file; the exit status is 128 + the signal, as for a process the signal
// ended.
int EndOnSignal(Program& program, int signal_number, std::string& end_note) {
  const std::string ended = "tblite: ended by signal " + std::to_string(signal_number);
  std::string path;
  if (KeepUnsavedWork(program, path)) {
    end_note = ended + "; unsaved work kept in " + path;
  } else if (program.state.worksheet.modified) {
    end_note = ended + "; unsaved work could not be kept in " + path;
  }
  return 128 + signal_number;
}

// --strict: the first error box ends the run; its text goes to standard
// error once the run is over.
void EndAtFirstErrorBox(Program& program, std::string& box_text) {
  program.state.error_box.SetShownHook([&program, &box_text](const display::ErrorMessage& message) {
    if (!box_text.empty()) return;
    box_text = "tblite: " + message.title;
    for (const std::string& line : message.lines) {
      const std::size_t first = line.find_first_not_of(' ');
      if (first != std::string::npos) box_text += "\n  " + line.substr(first, line.find_last_not_of(' ') + 1 - first);
    }
    program.keys.EndInputNow();
  });
}

int Run(platform::Console& console, const RunOptions& options, const std::vector<platform::KeyPair>& type_ahead,
        std::string& fatal_message, std::string& end_note) {
  const std::string screen_out = NamedAtStart(options.screen_out);
  const std::string cells_out = NamedAtStart(options.cells_out);
  Program program(console);
  g_running = &program;
  struct Forget {
    ~Forget() { g_running = nullptr; }
  } forget;
  program.keys.TypeAhead(type_ahead);
  program.keys.SetScriptedKeyboard(options.headless);
  InstallKeyHooks(program);
  // The screen as the keys left it: at the ready state, in an entry, a
  // prompt, a menu or an error box, before the end of the input closes it.
  std::optional<std::vector<std::string>> final_screen;
  if (options.headless) {
    KeySource::Hooks hooks = program.keys.GetHooks();
    hooks.input_ended = [&console, &final_screen] {
      console.Present();
      final_screen = platform::ScreenTextLines(console.Grid());
    };
    program.keys.SetHooks(std::move(hooks));
  }
  SetClock(program);
  InstallInterruptChecks(program);
  std::string box_text;
  if (options.headless && options.strict) EndAtFirstErrorBox(program, box_text);
  StartUpOptions start;
  start.places = ProcessSearchPlaces();
  start.keep_lines = options.headless && options.lines_given;
  if (!StartUpSettings(program, options.arguments, start, fatal_message)) return 0;
  MakeWorksheetWindow(program);
  RedrawWorksheet(program);
  StartUpWorksheets(program);
  RedrawWorksheet(program);
  OfferEmergencyFile(program);
  RedrawWorksheet(program);
  int code = 0;
  if (options.macro.empty()) {
    RunMainLoop(program);
  } else {
    code = RunCommandLineMacro(program, options.macro);
  }
  if (const int signal_number = platform::PendingEndSignal(); signal_number != 0) {
    return EndOnSignal(program, signal_number, end_note);
  }

  if (code == 0) code = program.state.exit_code;
  if (!box_text.empty()) {
    std::fprintf(stderr, "%s\n", box_text.c_str());
    code = kStrictErrorBoxStatus;
  }
  if (options.headless) {
    // A run that ends by itself (quit) before its keys are used up shows
    // its last screen.
    console.Present();
    if (!final_screen) final_screen = platform::ScreenTextLines(console.Grid());
    if (!screen_out.empty() && !WriteLines(screen_out, *final_screen)) {
      std::fprintf(stderr, "tblite: cannot write %s\n", screen_out.c_str());
      code = 1;
    }
    if (!cells_out.empty() && !WriteLines(cells_out, CellListing(program))) {
      std::fprintf(stderr, "tblite: cannot write %s\n", cells_out.c_str());
      code = 1;
    }
  }
  RunExitSteps(program);
  return code;
}

}  // namespace

int RunSpreadsheet(const RunOptions& options) {
  std::string fatal_message;
  std::string end_note;
  int code = 0;
  platform::WatchSignals();
  std::set_terminate(EndFatally);
  if (options.headless) {
    platform::VirtualConsole console(options.lines);
    console.AddKeys(ScriptKeys(options.keys));
    for (const std::string& paste : options.pastes) console.AddPaste(paste);
    code = Run(console, options, {}, fatal_message, end_note);
  } else {
    std::unique_ptr<platform::TerminalConsole> console = platform::TerminalConsole::Open();
    if (!console) {
      std::fprintf(stderr, "tblite: the spreadsheet needs a terminal; use --headless to run without one\n");
      return 1;
    }
    // Keys given on the command line are typed before the keyboard.
    code = Run(*console, options, macro::TextToKeys(options.keys), fatal_message, end_note);
  }
  // The fatal start-up messages go to standard output once the screen is
  // given back; the note of an ending by signal to standard error.
  if (!fatal_message.empty()) std::printf("%s\n", fatal_message.c_str());
  if (!end_note.empty()) std::fprintf(stderr, "%s\n", end_note.c_str());
  return code;
}

}  // namespace frame
