#include "macro/interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "macro/key_names.h"
#include "macro/macro_window.h"
#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace macro {

namespace {

constexpr int kScreenColumns = 80;
constexpr int kMaxFieldLength = 240;
constexpr std::size_t kMenuItemTextMax = 80;
constexpr int kLocateLimit = 511;
// The current line of a level that jumped before its first line.
constexpr std::size_t kBeforeFirst = static_cast<std::size_t>(-1);

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ui::UpperChar(c);
  return upper;
}

// The command word of a stored line, kNone for lines that are not commands.
Command CommandOf(const MacroLine& line) {
  if (line.text.empty() || line.text.front() != '#') return Command::kNone;
  return LookUpCommand(FirstToken(TrimControls(std::string_view(line.text).substr(1))));
}

}  // namespace

int MacroInterpreter::CurrentLineNumber() const {
  if (!Running()) return 0;
  const MacroLevel& level = levels_.back();
  if (level.current < level.lines.size()) return level.lines[level.current].number;
  if (level.current == kBeforeFirst) return level.lines.front().number;
  return level.lines.back().number;
}

int MacroInterpreter::FaultLineNumber() const {
  if (!Running() || interpreting_ || levels_.back().keys_line == 0) return CurrentLineNumber();
  return levels_.back().keys_line;
}

bool MacroInterpreter::StartMacro(std::string_view name) {
  const std::string file(ui::ForceExtension(name, kMacroExtension).view());
  if (levels_.size() >= kMaxLevels) {
    // A fifth level has no room: the macros that asked for it stop.
    MacroError(kLevelsTooDeepError);
    return false;
  }
  std::string text;
  // A file that cannot be run is the run's failure when no macro runs; a
  // running macro whose keys asked for it goes on.
  const bool first = levels_.empty();
  if (!host_.ReadMacroFile(file, text)) {
    host_.ShowError(kMacroNotFoundError);
    if (first) failure_ = MacroFailure{kMacroNotFoundError, 0, file};
    return false;
  }
  MacroLevel level;
  level.file_name = file;
  const LoadResult loaded = LoadMacroLines(text, level.lines);
  if (loaded.fault != LoadFault::kNone) {
    const int error = loaded.fault == LoadFault::kUnbalanced ? kUnbalancedBlocksError : kTooManyBlocksError;
    host_.ShowError(error);
    host_.Note("Macro " + file + " refused: line " + std::to_string(loaded.line_number));
    if (first) failure_ = MacroFailure{error, loaded.line_number, file};
    // As for an error while running, the editor opens on the line at fault;
    // a macro whose keys asked for the file goes on instead.
    if (first && edit_on_error_) host_.OpenEditor(file, loaded.line_number);
    host_.RedrawScreen();
    return false;
  }
  if (level.lines.empty()) return false;
  if (first) host_.UseHelpFile(file);
  levels_.push_back(std::move(level));
  return true;
}

void MacroInterpreter::Advance() {
  MacroLevel& level = Top();
  if (level.current == kBeforeFirst) {
    level.current = 0;
  } else if (level.current < level.lines.size()) {
    ++level.current;
  }
}

void MacroInterpreter::JumpTo(int target) {
  // Before the first line: advancing leads to the first line. A line
  // without a target (a loaded file has none where one is needed) stays.
  if (target == kBeforeFirstLine) {
    Top().current = kBeforeFirst;
  } else if (target >= 0) {
    Top().current = static_cast<std::size_t>(target);
  }
}

void MacroInterpreter::EndMacroLevel() {
  if (levels_.empty()) return;
  levels_.pop_back();
}

void MacroInterpreter::EndAllMacros() {
  interpreting_ = false;
  step_ = false;
  returning_from_next_ = false;
  break_request_ = false;
  while (!windows_.empty()) CloseMacroWindow();
  if (!screen_update_) {
    screen_update_ = true;
    host_.SetScreenUpdate(true);
  }
  while (!levels_.empty()) EndMacroLevel();
  host_.UseHelpFile({});
}

// The normal end: the worksheet is shown as the macro left its cells.
void MacroInterpreter::FinishMacros() {
  EndAllMacros();
  edit_on_error_ = true;
  host_.RedrawScreen();
}

void MacroInterpreter::MacroError(int number) {
  host_.ShowError(number);
  const int line = FaultLineNumber();
  const std::string file = CurrentFile();
  failure_ = MacroFailure{number, line, file};
  const bool edit = edit_on_error_;
  EndAllMacros();
  if (!file.empty()) host_.Note("Macro error " + std::to_string(number) + " at line " + std::to_string(line) + " of " + file);
  if (edit && !file.empty()) host_.OpenEditor(file, line);
  edit_on_error_ = true;
  host_.RedrawScreen();
}

void MacroInterpreter::BreakOff() {
  if (!Running()) return;
  failure_ = MacroFailure{kBrokenOff, CurrentLineNumber(), CurrentFile()};
  host_.Note("Macro stopped at line " + std::to_string(failure_->line) + " of " + failure_->file);
  EndAllMacros();
  edit_on_error_ = true;
  host_.RedrawScreen();
}

bool MacroInterpreter::ReadKey(platform::KeyPair& key) {
  if (host_.ReadKey(key)) return true;
  KeysRanOut();
  return false;
}

// The input has ended for good: nothing can answer the macro any more.
void MacroInterpreter::KeysRanOut() {
  failure_ = MacroFailure{kKeysRanOut, CurrentLineNumber(), CurrentFile()};
  EndAllMacros();
}

// Keys typed while lines run are taken and dropped; Ctrl+F3 requests a
// break, which the break switch lets through; Ctrl+Break and Ctrl+C stop
// the macro whatever the switch says.
bool MacroInterpreter::CheckKeyboard() {
  platform::KeyPair key;
  if (host_.TakeWaitingKey(key)) {
    if (key == kKeyCtrlBreak || key == platform::KeyPair{3, false}) {
      BreakOff();
      return false;
    }
    if (key == kKeyCtrlF3) break_request_ = true;
  }
  if (break_switch_ && break_request_) {
    break_request_ = false;
    BreakOff();
    return false;
  }
  return true;
}

MacroInterpreter::Flow MacroInterpreter::EndOfLevel() {
  if (levels_.size() <= 1) {
    FinishMacros();
    return Flow::kStop;
  }
  EndMacroLevel();
  Advance();
  return Flow::kNext;
}

void MacroInterpreter::InterpretMacro() {
  if (!Running() || interpreting_) return;
  interpreting_ = true;
  while (Running()) {
    if (Top().current >= Top().lines.size()) {
      if (EndOfLevel() == Flow::kStop) break;
      continue;
    }
    StepMacroLine();
    if (!Running()) break;
    if (!CheckKeyboard()) break;
    const char kind = Line().text.front();
    Flow flow = Flow::kNext;
    if (kind == ':') {
      flow = Flow::kNext;
    } else if (kind == '\'') {
      flow = KeystrokeLine();
    } else if (kind == '#') {
      flow = CommandLine();
    } else {
      MacroError(kInvalidLineError);
      flow = Flow::kStop;
    }
    if (flow == Flow::kStop || !Running()) break;
    if (flow == Flow::kYield) {
      interpreting_ = false;
      return;
    }
    Advance();
  }
  interpreting_ = false;
}

// ---------------------------------------------------------------------------
// Keystroke lines.

MacroInterpreter::Flow MacroInterpreter::KeystrokeLine() {
  std::string_view keys = std::string_view(Line().text).substr(1);
  std::string evaluated;
  // A bracketed expression types its result, evaluated anew each time.
  if (Line().text.size() > 3 && Line().text[1] == '[' && Line().text.back() == ']') {
    if (std::optional<Argument> value = EvaluateArgument(keys.substr(1, keys.size() - 2))) {
      evaluated = value->text;
      keys = evaluated;
    }
  }
  if (keys.empty()) return Flow::kNext;
  Top().keys_line = Line().number;
  host_.PlayKeys(TextToKeys(keys));
  Advance();
  return Flow::kYield;
}

// ---------------------------------------------------------------------------
// Command lines.

std::optional<Argument> MacroInterpreter::EvaluateArgument(std::string_view expression) {
  return host_.Evaluate(expression);
}

Arguments MacroInterpreter::ReadArguments(std::string_view line) {
  return Arguments(TrimControls(line.substr(1)),
                   [this](std::string_view expression) { return EvaluateArgument(expression); });
}

MacroInterpreter::Flow MacroInterpreter::CommandLine() {
  const Arguments args = ReadArguments(Line().text);
  const Command command = LookUpCommand(args.Word());
  if (command == Command::kNone) {
    MacroError(kInvalidLineError);
    return Flow::kStop;
  }
  return Execute(command, args);
}

MacroInterpreter::Flow MacroInterpreter::Execute(Command command, const Arguments& args) {
  switch (command) {
    case Command::kInput: return Input(args, false);
    case Command::kEdit: return Input(args, true);
    case Command::kKey: return Key(args);
    case Command::kWait: return Wait(args);
    case Command::kOutput: return Output(args);
    case Command::kWindow: return Window(args);
    case Command::kBox: return Box(args);
    case Command::kWinText: return WinText(args);
    case Command::kClearBox:
      CloseMacroWindow();
      return Flow::kNext;
    case Command::kRestore:
      while (!windows_.empty()) CloseMacroWindow();
      host_.SetScreenUpdate(true);
      host_.RedrawScreen();
      host_.SetScreenUpdate(screen_update_);
      return Flow::kNext;
    case Command::kMenu: return Menu(args);
    case Command::kMenuItem: return Flow::kNext;
    case Command::kPrint: return Print(args, false);
    case Command::kPrintLine: return Print(args, true);
    case Command::kUpdate:
      screen_update_ = SwitchValue(args[1]);
      host_.SetScreenUpdate(screen_update_);
      return Flow::kNext;
    case Command::kBreak: break_switch_ = SwitchValue(args[1]); return Flow::kNext;
    case Command::kStep: step_ = SwitchValue(args[1]); return Flow::kNext;
    case Command::kEditErr: edit_on_error_ = SwitchValue(args[1]); return Flow::kNext;
    case Command::kLocate: return Locate(args);
    case Command::kAssign: return Assign(args);
    case Command::kInc: return Step(args, 1);
    case Command::kDec: return Step(args, -1);
    case Command::kFor: return For(args);
    case Command::kNext:
    case Command::kEndWhile:
      if (command == Command::kNext) returning_from_next_ = true;
      JumpTo(Line().target);
      return Flow::kNext;
    case Command::kRepeat:
    case Command::kEndIf: return Flow::kNext;
    case Command::kUntil:
      if (!Truth(args[1].IsAbsent() ? std::string() : args[1].text)) JumpTo(Line().target);
      return Running() ? Flow::kNext : Flow::kStop;
    case Command::kWhile:
      if (!Truth(args[1].IsAbsent() ? std::string() : args[1].text)) JumpTo(Line().target);
      return Running() ? Flow::kNext : Flow::kStop;
    case Command::kIf: {
      // The condition is the rest of the line after the word and the one
      // character that follows it.
      const std::string_view text = TrimControls(std::string_view(Line().text).substr(1));
      const std::size_t after = std::min(text.size(), args.Word().size() + 1);
      if (!Truth(text.substr(after))) JumpTo(Line().target);
      return Running() ? Flow::kNext : Flow::kStop;
    }
    case Command::kElse: JumpTo(Line().target); return Flow::kNext;
    case Command::kGoTo: return GoTo(args, false);
    case Command::kCall: return GoTo(args, true);
    case Command::kReturn: return Return();
    case Command::kExit: return Exit();
    case Command::kNone: break;
  }
  MacroError(kInvalidLineError);
  return Flow::kStop;
}

bool MacroInterpreter::Position(const Arguments& args, int& column, int& row) {
  const std::optional<int> x = args.Integer(1, 1, kScreenColumns);
  const std::optional<int> y = args.Integer(2, 1, host_.Layer().Rows());
  if (!x || !y) {
    MacroError(kInvalidPositionError);
    return false;
  }
  column = *x;
  row = *y;
  text_column_ = column;
  text_row_ = row;
  return true;
}

bool MacroInterpreter::Cell(const Argument& argument, MacroCell& cell) {
  if (!argument.IsAbsent() && host_.ReadCell(TrimControls(argument.text), cell)) return true;
  MacroError(kInvalidCellError);
  return false;
}

bool MacroInterpreter::Truth(std::string_view condition) {
  bool compiled = true;
  const bool truth = host_.Condition(TrimControls(condition), compiled);
  if (!compiled) {
    host_.Note("Condition not understood (false): line " + std::to_string(Line().number) + " of " +
               Top().file_name);
  }
  return compiled && truth;
}

void MacroInterpreter::WriteText(int column, int row, std::string_view text, std::uint8_t attribute) {
  platform::ScreenGrid& grid = host_.Layer().Grid();
  if (row < 1 || row > grid.Lines() || column < 1 || column > kScreenColumns) return;
  const int room = kScreenColumns - column + 1;
  const int length = std::min(static_cast<int>(text.size()), room);
  grid.PutText(column, row, text.data(), length, attribute);
}

MacroInterpreter::Flow MacroInterpreter::Input(const Arguments& args, bool edit) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  MacroCell cell;
  if (edit && !Cell(args[3], cell)) return Flow::kStop;
  const std::optional<int> length = args.Integer(4, 1, kMaxFieldLength);
  if (!length) return Flow::kNext;
  std::string prompt = args[5].IsAbsent() ? std::string() : args[5].text;
  prompt += ' ';
  // The field keeps at least one column: a prompt too long for the row is
  // cut.
  const int room = kScreenColumns - column;
  if (static_cast<int>(prompt.size()) > room - 1) prompt.resize(static_cast<std::size_t>(std::max(0, room - 1)));
  const int width = std::max(1, std::min(*length, room - static_cast<int>(prompt.size())));
  std::string start;
  std::string prefix;
  bool formula = false;
  if (edit) {
    start = host_.CellContentsText(cell, formula);
    if (!start.empty() && (start.front() == '\'' || start.front() == '"' || start.front() == '^')) {
      prefix = start.substr(0, 1);
      start.erase(0, 1);
    }
  }
  const MacroColours colours = host_.Colours();
  LineInput input;
  input.column = column;
  input.row = row;
  input.prompt = prompt;
  input.text = start;
  input.max_length = *length;
  input.field_width = width;
  input.prompt_colour = colours.prompt;
  input.text_colour = colours.output;
  const LineOutput typed = host_.EditLine(input);
  if (!Running()) return Flow::kStop;
  // A field the input ended in was not answered: the cell is not stored
  // and the macro cannot go on.
  if (typed.input_ended) {
    KeysRanOut();
    return Flow::kStop;
  }
  if (typed.broken) return Flow::kNext;
  if (!edit && !Cell(args[3], cell)) return Flow::kStop;
  if (formula && prefix.empty()) {
    host_.StoreCellEntry(cell, typed.text);
  } else {
    host_.StoreCellText(cell, typed.text.empty() ? typed.text : prefix + typed.text);
  }
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Key(const Arguments& args) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  MacroCell cell;
  if (!Cell(args[3], cell)) return Flow::kStop;
  const std::string prompt = args[4].IsAbsent() ? std::string() : args[4].text;
  WriteText(column, row, prompt, host_.Colours().prompt);
  std::vector<std::string> allowed;
  for (std::size_t i = 5; i <= args.Count(); ++i) {
    if (!args[i].IsAbsent()) allowed.push_back(Upper(args[i].text));
  }
  std::string text;
  for (;;) {
    host_.SetCursor(std::min(kScreenColumns, column + static_cast<int>(prompt.size())), row);
    host_.Present();
    platform::KeyPair key;
    if (!ReadKey(key)) return Flow::kStop;
    text = KeyToText(key);
    if (allowed.empty() || std::find(allowed.begin(), allowed.end(), Upper(text)) != allowed.end()) break;
  }
  host_.StoreCellText(cell, "'" + text);
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Wait(const Arguments& args) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  const std::string prompt = args[3].IsAbsent() ? std::string() : args[3].text;
  WriteText(column, row, prompt, host_.Colours().prompt);
  host_.SetCursor(std::min(kScreenColumns, column + static_cast<int>(prompt.size())), row);
  host_.Present();
  platform::KeyPair key;
  return ReadKey(key) ? Flow::kNext : Flow::kStop;
}

MacroInterpreter::Flow MacroInterpreter::Output(const Arguments& args) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  if (!args[3].IsAbsent()) WriteText(column, row, args[3].text, host_.Colours().output);
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Window(const Arguments& args) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  // The #WINTEXT lines that follow give the size; each is shown once in
  // step mode with the WINDOW line still current.
  const MacroLevel& level = Top();
  int count = 0;
  std::size_t widest = 0;
  for (std::size_t i = level.current + 1; i < level.lines.size() && CommandOf(level.lines[i]) == Command::kWinText;
       ++i) {
    StepMacroLine();
    if (!Running()) return Flow::kStop;
    const Arguments text = ReadArguments(level.lines[i].text);
    if (!text[1].IsAbsent()) widest = std::max(widest, text[1].text.size());
    ++count;
  }
  if (count == 0) {
    MacroError(kWindowWithoutTextError);
    return Flow::kStop;
  }
  const std::optional<int> kind = args.Integer(3, 0, 1);
  const std::string title = args[4].IsAbsent() ? std::string() : args[4].text;
  const Flow flow = kind ? DrawBox(column, row, column + static_cast<int>(widest) + 3, row + count + 1, *kind, title)
                         : Flow::kNext;
  text_column_ = column + 2;
  text_row_ = row + 1;
  return flow;
}

MacroInterpreter::Flow MacroInterpreter::Box(const Arguments& args) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  const std::optional<int> right = args.Integer(3, column, kScreenColumns);
  const std::optional<int> bottom = args.Integer(4, row, host_.Layer().Rows());
  if (!right || !bottom) {
    MacroError(kInvalidPositionError);
    return Flow::kStop;
  }
  const std::optional<int> kind = args.Integer(5, 0, 1);
  if (!kind) return Flow::kNext;
  return DrawBox(column, row, *right, *bottom, *kind, args[6].IsAbsent() ? std::string_view() : args[6].text);
}

MacroInterpreter::Flow MacroInterpreter::DrawBox(int x1, int y1, int x2, int y2, int kind, std::string_view title) {
  ui::ScreenLayer& layer = host_.Layer();
  // Boxes are cut at the screen's edges.
  x2 = std::min(x2, layer.Columns());
  y2 = std::min(y2, layer.Rows());
  const MacroColours colours = host_.Colours();
  text_attribute_ = colours.text;
  if (kind == 0) {
    const platform::Rect box{x1, y1, x2, y2};
    layer.Grid().Fill(box, ' ', colours.text);
    layer.DrawFrame(box, layer.CurrentFrameSet(), colours.frame);
    if (!title.empty()) {
      const int room = std::max(0, x2 - x1 - 1);
      const std::string_view shown = title.substr(0, static_cast<std::size_t>(room));
      WriteText(x1 + std::max(1, (x2 - x1 + 1 - static_cast<int>(shown.size())) / 2), y1, shown, colours.title);
    }
    return Flow::kNext;
  }
  if (windows_.size() >= kMaxMacroWindows) {
    MacroError(kTooManyWindowsError);
    return Flow::kStop;
  }
  ui::Window* window =
      OpenFramedWindow(host_.Windows(), platform::Rect{x1, y1, x2, y2}, colours.text, colours.frame, colours.title, title);
  if (window == nullptr) {
    host_.ShowError(kNotEnoughMemoryError);
    return Flow::kNext;
  }
  windows_.push_back(window);
  return Flow::kNext;
}

void MacroInterpreter::CloseMacroWindow() {
  if (windows_.empty()) return;
  ui::WindowStack& stack = host_.Windows();
  // Macro windows are the newest on the stack while a macro runs.
  if (stack.Active() == windows_.back()) stack.CloseWindow();
  stack.DisposeWindow(windows_.back());
  windows_.pop_back();
}

MacroInterpreter::Flow MacroInterpreter::WinText(const Arguments& args) {
  if (!args[1].IsAbsent()) WriteText(text_column_, text_row_, args[1].text, text_attribute_);
  ++text_row_;
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Menu(const Arguments& args) {
  int column = 0;
  int row = 0;
  if (!Position(args, column, row)) return Flow::kStop;
  const int rows = host_.Layer().Rows();
  // A description row off the screen counts as none.
  int description_row = args.Integer(4, 0, rows).value_or(0);
  const std::string title = args[5].IsAbsent() ? std::string() : args[5].text;

  struct Item {
    std::string text;
    std::string description;
  };
  std::vector<Item> items;
  MacroLevel& level = Top();
  while (level.current + 1 < level.lines.size() && CommandOf(level.lines[level.current + 1]) == Command::kMenuItem) {
    ++level.current;
    StepMacroLine();
    if (!Running()) return Flow::kStop;
    const Arguments item = ReadArguments(level.lines[level.current].text);
    std::string text = item[1].IsAbsent() ? std::string() : item[1].text;
    text.resize(std::min(text.size(), kMenuItemTextMax));
    items.push_back(Item{std::move(text), item[2].IsAbsent() ? std::string() : item[2].text});
  }
  if (items.empty()) return Flow::kNext;
  // Items that would fall below the screen's last row are left out.
  const std::size_t fits = static_cast<std::size_t>(std::max(1, rows - row - 1));
  if (items.size() > fits) items.resize(fits);

  ui::MenuLibrary& menus = host_.Menus();
  ui::KeySet exit_keys;
  exit_keys.set(ui::kKeyCodeF1);
  ui::MenuSystem* tree = menus.NewMenuSystem(exit_keys);
  if (tree == nullptr) {
    host_.ShowError(kNotEnoughMemoryError);
    return Flow::kNext;
  }
  menus.NewMenu(column, row, description_row, ui::MenuKind::VerticalList, ui::kDoubleFrame, host_.Colours().menu,
                title);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const int pick = items[k].text.empty() ? 0 : 1;
    menus.AddMenuItem(items[k].text, static_cast<int>(k) + 1, pick, static_cast<std::uint32_t>(k + 1),
                      items[k].description);
  }
  menus.EndMenu();
  menus.ResetMenus(tree);
  bool input_ended = false;
  const ui::KeySource keys = [this, &input_ended](std::uint8_t& code) {
    host_.Present();
    if (host_.ReadMenuKey(code)) return true;
    input_ended = true;
    return false;
  };
  std::uint32_t value = 0;
  bool ended = false;
  for (;;) {
    host_.SetMenuMouse();
    std::uint8_t key = 0;
    value = menus.RunMenu(tree, keys, key);
    if (!Running() || input_ended) {
      ended = true;
      break;
    }
    if (key != ui::kKeyCodeF1) break;
    host_.ShowHelp();
  }
  menus.CloseMenus(tree, false);
  menus.DisposeMenuSystem(tree);
  if (ended) {
    failure_ = MacroFailure{kKeysRanOut, CurrentLineNumber(), CurrentFile()};
    EndAllMacros();
    return Flow::kStop;
  }
  MacroCell cell;
  if (!Cell(args[3], cell)) return Flow::kStop;
  host_.StoreCellText(cell, std::to_string(value));
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Print(const Arguments& args, bool end_line) {
  const std::string text = args[1].IsAbsent() ? std::string() : args[1].text;
  if (!host_.Print(text, end_line)) host_.Note("The printer could not be written to");
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Locate(const Arguments& args) {
  const std::optional<int> columns = args.Integer(1, -kLocateLimit, kLocateLimit);
  const std::optional<int> rows = args.Integer(2, -kLocateLimit, kLocateLimit);
  const std::optional<int> pages = args.Integer(3, -kLocateLimit, kLocateLimit);
  if (columns && rows && pages) host_.MovePointer(*columns, *rows, *pages);
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Assign(const Arguments& args) {
  MacroCell cell;
  if (!Cell(args[1], cell)) return Flow::kStop;
  host_.StoreCellText(cell, args[2].IsAbsent() ? std::string() : args[2].text);
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Step(const Arguments& args, double sign) {
  MacroCell cell;
  if (!Cell(args[1], cell)) return Flow::kStop;
  double value = 0;
  if (!host_.CellNumber(cell, value)) {
    MacroError(kNotANumberError);
    return Flow::kStop;
  }
  // An amount that is absent or not a number counts as 1.
  const double amount = args[2].IsNumber() ? args[2].number : 1;
  host_.SetCellNumber(cell, value + sign * amount);
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::For(const Arguments& args) {
  MacroCell cell;
  if (!Cell(args[1], cell)) return Flow::kStop;
  const double step = args[4].IsNumber() ? args[4].number : 0;
  double value = 0;
  if (returning_from_next_) {
    returning_from_next_ = false;
    if (!host_.CellNumber(cell, value)) {
      MacroError(kNotANumberError);
      return Flow::kStop;
    }
    host_.SetCellNumber(cell, value + step);
  } else if (args[2].IsNumber()) {
    host_.SetCellNumber(cell, args[2].number);
  } else {
    host_.StoreCellText(cell, args[2].IsAbsent() ? std::string() : args[2].text);
  }
  if (!host_.CellNumber(cell, value)) {
    MacroError(kNotANumberError);
    return Flow::kStop;
  }
  // An end that is not a number ends the loop.
  const bool go_on = args[3].IsNumber() && (step >= 0 ? value <= args[3].number : value >= args[3].number);
  if (!go_on) JumpTo(Line().target);
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::GoTo(const Arguments& args, bool call) {
  MacroLevel& level = Top();
  if (call) {
    if (level.call_depth >= kMaxCalls) {
      MacroError(kCallsTooDeepError);
      return Flow::kStop;
    }
  }
  const std::string wanted = ":" + Upper(args[1].IsAbsent() ? std::string() : TrimControls(args[1].text));
  for (std::size_t i = 0; i < level.lines.size(); ++i) {
    if (Upper(FirstToken(level.lines[i].text)) != wanted) continue;
    if (call) level.calls[level.call_depth++] = level.current;
    level.current = i;
    return Flow::kNext;
  }
  MacroError(kLabelNotFoundError);
  return Flow::kStop;
}

MacroInterpreter::Flow MacroInterpreter::Return() {
  MacroLevel& level = Top();
  if (level.call_depth == 0) {
    MacroError(kReturnWithoutCallError);
    return Flow::kStop;
  }
  level.current = level.calls[--level.call_depth];
  return Flow::kNext;
}

MacroInterpreter::Flow MacroInterpreter::Exit() {
  if (levels_.size() <= 1) {
    FinishMacros();
    return Flow::kStop;
  }
  EndMacroLevel();
  // The calling level goes on one line further; its current line is
  // advanced once more by the caller of Execute.
  return Flow::kNext;
}

// ---------------------------------------------------------------------------
// The debugger.

void MacroInterpreter::StepMacroLine() {
  if (!step_ || !Running()) return;
  static constexpr platform::KeyPair kCtrlF2 = ExtendedKeyNamed("^F2");
  ui::ScreenLayer& layer = host_.Layer();
  platform::ScreenGrid& grid = layer.Grid();
  const int row = grid.Lines();
  for (;;) {
    std::string shown = "SS: " + Line().text;
    shown.resize(kScreenColumns, ' ');
    grid.PutText(1, row, shown.data(), kScreenColumns, host_.Colours().step);
    host_.Present();
    platform::KeyPair key;
    if (!ReadKey(key)) return;
    if (key != kCtrlF2) return;
    const int choice = host_.Choose("Debug option", {"Edit cell", "Continue", "", ""}, 2);
    if (!Running()) return;
    if (choice != 1) continue;
    std::string name;
    if (host_.AskString("Cell name ", "", 15, name) || !Running()) continue;
    MacroCell cell;
    if (!host_.ReadCell(TrimControls(name), cell)) continue;
    bool formula = false;
    std::string contents;
    if (host_.AskString("Cell contents ", host_.CellContentsText(cell, formula), 60, contents) || !Running()) continue;
    host_.StoreCellEntry(cell, contents);
    host_.RedrawScreen();
  }
}

}  // namespace macro
