// The macro interpreter: runs the lines of macro files. Keystroke lines hand
// their keys to the key source for playback; command lines prompt, draw
// boxes, windows and menus, write cells, test conditions and loop; label
// lines are jump targets.
//
// Levels nest: a macro whose keys start another (through the command that
// runs a macro) gets the next of at most kMaxLevels levels. When an inner
// level ends, the calling level goes on one line further than the line after
// the keystroke line that started it.
//
// Invariants: every level holds at least one line; a level's current line
// is an index into its lines or their count (the end); the call stack holds
// at most kMaxCalls return points; at most kMaxMacroWindows macro windows
// are open, all above any window opened before the macro started.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macro/arguments.h"
#include "macro/command_table.h"
#include "macro/macro_file.h"
#include "macro/macro_host.h"

namespace macro {

inline constexpr std::size_t kMaxLevels = 4;
inline constexpr std::size_t kMaxCalls = 3;
inline constexpr std::size_t kMaxMacroWindows = 20;

// Error numbers of macros.
enum MacroErrorNumber : int {
  kNotEnoughMemoryError = 1,
  kMacroNotFoundError = 6,
  kInvalidLineError = 7,
  kLabelNotFoundError = 9,
  kInvalidPositionError = 10,
  kNotANumberError = 11,
  kInvalidCellError = 18,
  kWindowWithoutTextError = 27,
  kCallsTooDeepError = 60,
  kReturnWithoutCallError = 61,
  kTooManyWindowsError = 63,
  kUnbalancedBlocksError = 100,
  kLevelsTooDeepError = 101,
  kTooManyBlocksError = 102,
};

struct MacroLevel {
  std::vector<MacroLine> lines;
  std::size_t current = 0;
  std::string file_name;  // with the macro extension
  std::array<std::size_t, kMaxCalls> calls{};
  std::size_t call_depth = 0;
  int keys_line = 0;  // the keystroke line whose keys are being played
};

// The failure of a macro whose command waited for a key when the input had
// ended for good (a headless run's keys ran out).
inline constexpr int kKeysRanOut = 0;
// The failure of a macro stopped by a break.
inline constexpr int kBrokenOff = -1;

// Where and why the last macro stopped with an error.
struct MacroFailure {
  int error = 0;
  int line = 0;  // 0 when the file was refused before any line ran
  std::string file;
};

class MacroInterpreter {
 public:
  explicit MacroInterpreter(MacroHost& host) : host_(host) {}
  MacroInterpreter(const MacroInterpreter&) = delete;
  MacroInterpreter& operator=(const MacroInterpreter&) = delete;

  // Loads the file (the macro extension forced onto `name`) onto the next
  // level and starts it there. False when nothing was started: the file is
  // missing (error 6) or refused, or holds no line to run.
  bool StartMacro(std::string_view name);

  // Runs lines of the current level until keys are queued, every macro has
  // ended, or an error stops it. Called by the key source when a macro runs,
  // no keys are queued and the interpreter is not already active.
  void InterpretMacro();

  // Frees the current level and returns to the one below.
  void EndMacroLevel();
  // Stops every macro: switches off, macro windows closed, levels ended,
  // the main help file in use again.
  void EndAllMacros();
  // Shows the error, stops every macro and, with edit-on-error on, opens
  // the macro editor at the failing line.
  void MacroError(int number);
  // Stops every macro now, whatever the break switch says (Ctrl+Break), and
  // says where it stopped.
  void BreakOff();

  // With the step switch on: shows the current line and waits for a key.
  void StepMacroLine();

  bool Running() const { return !levels_.empty(); }
  bool Interpreting() const { return interpreting_; }
  std::size_t Level() const { return levels_.size(); }
  // Ctrl+F3 seen while a macro runs.
  void RequestBreak() { break_request_ = true; }
  // True when the break switch and a break request are both on.
  bool BreakPending() const { return break_switch_ && break_request_; }
  bool ScreenUpdate() const { return screen_update_; }
  bool StepSwitch() const { return step_; }
  bool EditOnError() const { return edit_on_error_; }
  // The file and line about to run at the current level.
  std::string CurrentFile() const { return Running() ? levels_.back().file_name : std::string(); }
  int CurrentLineNumber() const;
  // The line at fault: the one running, or while its keys are played
  // (the interpreter is not active), the keystroke line that queued them.
  int FaultLineNumber() const;

  const std::optional<MacroFailure>& LastFailure() const { return failure_; }
  void ClearLastFailure() { failure_.reset(); }

 private:
  enum class Flow { kNext, kYield, kStop };

  MacroLevel& Top() { return levels_.back(); }
  const MacroLine& Line() { return Top().lines[Top().current]; }
  // Moves the current line of the current level one line on, never past the
  // end.
  void Advance();
  // Moves to a jump target; the line after it comes next.
  void JumpTo(int target);
  // Ends the file of the current level: every macro at level 1, else the
  // level, the caller going on one line further.
  Flow EndOfLevel();
  void FinishMacros();
  bool CheckKeyboard();
  bool ReadKey(platform::KeyPair& key);
  void KeysRanOut();

  Flow KeystrokeLine();
  Flow CommandLine();
  Flow Execute(Command command, const Arguments& args);

  // ---- commands ----
  std::optional<Argument> EvaluateArgument(std::string_view expression);
  Arguments ReadArguments(std::string_view line);
  bool Position(const Arguments& args, int& column, int& row);
  bool Cell(const Argument& argument, MacroCell& cell);
  bool Truth(std::string_view condition);
  Flow Input(const Arguments& args, bool edit);
  Flow Key(const Arguments& args);
  Flow Wait(const Arguments& args);
  Flow Output(const Arguments& args);
  Flow Window(const Arguments& args);
  Flow Box(const Arguments& args);
  Flow DrawBox(int x1, int y1, int x2, int y2, int kind, std::string_view title);
  Flow WinText(const Arguments& args);
  void CloseMacroWindow();
  Flow Menu(const Arguments& args);
  Flow Print(const Arguments& args, bool end_line);
  Flow Locate(const Arguments& args);
  Flow Assign(const Arguments& args);
  Flow Step(const Arguments& args, double sign);
  Flow For(const Arguments& args);
  Flow GoTo(const Arguments& args, bool call);
  Flow Return();
  Flow Exit();
  void WriteText(int column, int row, std::string_view text, std::uint8_t attribute);

  MacroHost& host_;
  std::vector<MacroLevel> levels_;
  bool interpreting_ = false;
  bool returning_from_next_ = false;
  bool screen_update_ = true;
  bool break_switch_ = false;
  bool step_ = false;
  bool edit_on_error_ = true;
  bool break_request_ = false;
  int text_column_ = 1;
  int text_row_ = 1;
  std::uint8_t text_attribute_ = 0x07;
  std::vector<ui::Window*> windows_;
  std::optional<MacroFailure> failure_;
};

}  // namespace macro
