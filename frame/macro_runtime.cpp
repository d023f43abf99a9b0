#include "frame/macro_runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "display/grid.h"
#include "display/value_format.h"
#include "formula/cell_entry.h"
#include "formula/compiler.h"
#include "frame/choice_box.h"
#include "frame/help_viewer.h"
#include "frame/line_editor.h"
#include "frame/main_loop.h"
#include "frame/modules/print/print_module.h"
#include "frame/program.h"
#include "frame/prompts.h"
#include "frame/ready_screen.h"
#include "frame/store_entry.h"
#include "macro/key_names.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "platform/file_services.h"
#include "platform/signal_watch.h"
#include "ui/path_utils.h"

namespace frame {

namespace {

constexpr int kMenuHorizontalThreshold = 2000;
constexpr int kMenuVerticalThreshold = 7;
constexpr int kExpressionWidth = 240;
constexpr int kGeneralFormat = 17;
constexpr std::string_view kHelpExtension = "HLP";

model::CellAddress AddressOf(const macro::MacroCell& cell) {
  model::CellAddress address;
  address.axis1 = static_cast<std::int16_t>(cell.axis1);
  address.axis2 = static_cast<std::int16_t>(cell.axis2);
  address.axis3 = static_cast<std::int16_t>(cell.axis3);
  return address;
}

}  // namespace

bool ExpandBracketedAnswer(Program& program, std::string& answer) {
  const std::string_view text = macro::TrimControls(answer);
  if (text.empty() || text.front() != '[') return true;
  const std::size_t close = std::min(text.find(']'), text.size());
  const std::optional<macro::Argument> value = program.macros->Evaluate(text.substr(1, close - 1));
  if (!value) return false;
  answer = value->text;
  return true;
}

MacroRuntime::MacroRuntime(Program& program) : program_(program), interpreter_(*this), recorder_(*this) {}

// ---------------------------------------------------------------------------
// The key source's side.

void MacroRuntime::RunLines() {
  // The lines may run while the ready state waits for a key; the Ctrl key
  // bar is not followed while they run, so that their screen stays theirs.
  const bool watch = program_.keys.KeyBarWatch();
  program_.keys.SetKeyBarWatch(false);
  interpreter_.InterpretMacro();
  program_.keys.SetKeyBarWatch(watch);
}

void MacroRuntime::BeforeRecordedKey() {
  recorder_.ShowIndicator();
}

void MacroRuntime::KeyboardKey(platform::KeyPair key, bool macro_keys) {
  if (!interpreter_.Interpreting()) {
    if (macro_keys && macro::MayStartMacro(key) && !interpreter_.Running()) {
      // A macro key without its file types nothing of its own.
      std::string text;
      const std::string file = std::string(ui::ForceExtension(macro::MacroKeyFileName(key), macro::kMacroExtension).view());
      if (MacroFileExists(file)) interpreter_.StartMacro(file);
      return;
    }
    if (key == macro::kKeyCtrlF10 && !recorder_.InDialog()) {
      recorder_.RunDialog();
      return;
    }
  }
  if (key == macro::kKeyCtrlF3 && interpreter_.Running()) interpreter_.RequestBreak();
}

// ---------------------------------------------------------------------------
// Files and keys.

bool MacroRuntime::ReadMacroFile(const std::string& name, std::string& text) {
  const std::optional<std::string> path = platform::FindExisting(name);
  if (!path) return false;
  std::ifstream file(*path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  text = contents.str();
  return true;
}

bool MacroRuntime::MacroFileExists(const std::string& name) { return platform::FindExisting(name).has_value(); }

void MacroRuntime::PlayKeys(const std::vector<platform::KeyPair>& keys) { program_.keys.PlayKeys(keys); }

bool MacroRuntime::TakeWaitingKey(platform::KeyPair& key) {
  // A request to end the program stops a macro that loops without keys as
  // Ctrl+Break would, so that the key source can end the input.
  if (platform::PendingEndSignal() != 0) {
    key = macro::kKeyCtrlBreak;
    return true;
  }
  return program_.keys.TakeTypedKey(key);
}

bool MacroRuntime::ReadKey(platform::KeyPair& key) { return program_.keys.ReadKey(key); }

bool MacroRuntime::ReadMenuKey(std::uint8_t& code) { return program_.keys.ReadMenuKey(code); }

bool MacroRuntime::ReadKeyWithoutMacros(platform::KeyPair& key) {
  const bool enabled = program_.keys.MacroKeysEnabled();
  program_.keys.SetMacroKeysEnabled(false);
  const bool read = program_.keys.ReadKey(key);
  program_.keys.SetMacroKeysEnabled(enabled);
  return read;
}

// ---------------------------------------------------------------------------
// The screen.

ui::ScreenLayer& MacroRuntime::Layer() { return program_.state.layer; }
ui::WindowStack& MacroRuntime::Windows() { return program_.state.windows; }
ui::MenuLibrary& MacroRuntime::Menus() { return program_.state.menus; }

// The macro colours come from the configuration: the menu colours for
// MENU; the prompt windows' prompt colour for prompts; the dialog colours
// for output, fields, windows and boxes; the block highlight for the step
// line.
macro::MacroColours MacroRuntime::Colours() {
  const setup::ScreenColours screen = program_.state.config.GetScreenColours();
  macro::MacroColours colours;
  colours.menu = program_.state.config.GetMenuColours();
  colours.prompt = screen[7];
  colours.output = screen[6];
  colours.frame = screen[5];
  colours.title = screen[5];
  colours.text = screen[6];
  colours.step = screen[2];
  return colours;
}

void MacroRuntime::SetMenuMouse() {
  program_.state.mouse_table = display::MouseTable{
      kMenuHorizontalThreshold,
      kMenuVerticalThreshold,
      {macro::kKeyEnter, macro::kKeyEsc, macro::kKeyEsc}};
}

void MacroRuntime::Present() { program_.console.Present(); }

void MacroRuntime::RedrawScreen() {
  if (program_.state.grid == nullptr) return;
  // The grid's redraw writes the top rows too; the ready rows (and a note)
  // go over them.
  RedrawWorksheet(program_);
  WriteReadyRows(program_);
}

void MacroRuntime::SetScreenUpdate(bool on) {
  // Drawing put off is done as it would have been, before the switch.
  program_.Screen().CatchUp();
  if (program_.state.grid != nullptr) program_.state.grid->SetScreenUpdate(on);
}

void MacroRuntime::SetCursor(int column, int row) {
  platform::ScreenGrid& screen = program_.Screen();
  screen.SetCursor(column, row);
  screen.SetCursorShape(program_.keys.InsertMode() ? platform::CursorShape::Underline : platform::CursorShape::Block);
}

void MacroRuntime::Note(std::string_view text) {
  // The note is for the rows drawn next, not for rows put off before it.
  program_.Screen().CatchUp();
  program_.state.status_note = std::string(text);
}

// ---------------------------------------------------------------------------
// The worksheet.

bool MacroRuntime::ReadCell(std::string_view text, macro::MacroCell& cell) {
  const model::WorksheetSettings& settings = program_.Settings();
  model::AddressReading reading;
  model::CellAddress address;
  if (model::ReadAddress(text, settings.view, settings.currentCell, reading) &&
      reading.length == static_cast<int>(text.size())) {
    address = reading.address;
  } else if (const model::RangeName* name = program_.Worksheet().names.Find(text); name != nullptr) {
    address = name->first;
  } else {
    return false;
  }
  cell = macro::MacroCell{address.axis1, address.axis2, address.axis3};
  return true;
}

bool MacroRuntime::CellNumber(const macro::MacroCell& cell, double& value) {
  const std::uint8_t* record = program_.Worksheet().cells.FindCell(AddressOf(cell));
  if (record == nullptr || model::RecordKind(record) != model::CellKind::Number) return false;
  value = model::RecordValue(record).ToDouble();
  return true;
}

void MacroRuntime::SetCellNumber(const macro::MacroCell& cell, double value) {
  modules::ProgramState& state = program_.state;
  const model::CellAddress address = AddressOf(cell);
  const std::uint8_t* old = state.worksheet.cells.FindCell(address);
  model::CellRecord buffer{};
  if (old != nullptr) {
    model::SetRecordFormat(buffer.data(), model::RecordFormat(old));
    model::SetRecordSetupIndex(buffer.data(), model::RecordSetupIndex(old));
    model::SetRecordDecimals(buffer.data(), model::RecordDecimals(old));
  }
  model::SetRecordKind(buffer.data(), model::CellKind::Number);
  model::SetRecordValue(buffer.data(), real::Real::FromDouble(value));
  state.error_stop = !state.worksheet.cells.StoreCell(address, buffer.data());
  RecalculateAfterEntry(program_, address);
}

void MacroRuntime::StoreCellText(const macro::MacroCell& cell, std::string_view text) {
  const model::CellAddress address = AddressOf(cell);
  StoreText(program_, address, text, nullptr);
  RecalculateAfterEntry(program_, address);
}

void MacroRuntime::StoreCellEntry(const macro::MacroCell& cell, std::string_view text) {
  const model::CellAddress address = AddressOf(cell);
  std::string entry(text);
  for (;;) {
    entry = TrimTrailingControls(entry);
    if (entry.empty()) return;
    const int error = StoreEntryText(program_, address, entry);
    if (error == 0) break;
    const LineEditResult edit = EditEntryLine(program_, entry, error, kEditFormulaPointing);
    if (edit.cancelled || edit.broken) return;
    entry = edit.text;
  }
  RecalculateAfterEntry(program_, address);
}

std::string MacroRuntime::CellContentsText(const macro::MacroCell& cell, bool& formula) {
  const model::CellAddress address = AddressOf(cell);
  const std::uint8_t* record = program_.Worksheet().cells.FindCell(address);
  formula = record != nullptr && model::IsFormulaKind(model::RecordKindByte(record));
  if (record == nullptr) return {};
  return program_.state.ContentsText(record, address);
}

void MacroRuntime::MovePointer(int columns, int rows, int pages) {
  // The window put off is drawn where the pointer was.
  program_.Screen().CatchUp();
  model::WorksheetSettings& settings = program_.Settings();
  const model::View view = settings.view;
  const model::CellAddress current = settings.currentCell;
  auto clamp = [](int value) { return std::clamp(value, 0, static_cast<int>(model::kMaxCoordinate)); };
  const model::CellAddress target =
      model::AddressInView(view, clamp(model::ColumnOf(current, view) + columns),
                           clamp(model::RowOf(current, view) + rows), clamp(model::PageOf(current, view) + pages));
  if (program_.state.grid != nullptr) {
    program_.state.grid->GoToCell(target);
  } else {
    settings.currentCell = target;
  }
}

bool MacroRuntime::EvaluateFormula(std::string_view expression, std::vector<std::uint8_t>& record) {
  modules::ProgramState& state = program_.state;
  std::string text(expression);
  if (text.empty() || text.front() != '=') text.insert(0, 1, '=');
  if (text.size() > formula::kMaxEntryLength) return false;
  record.assign(formula::kRecordBufferSize, 0);
  const formula::CellAddress own{};
  formula::CompileContext context = state.EntryContext().compile;
  context.report_error = nullptr;  // a macro condition that does not compile is no error of the user's entry
  if (formula::CompileFormula(text, own, context, record.data()) != 0) return false;
  state.evaluator.Evaluate(record.data(), own, formula::EvaluationMode::kInBuffer, record.size());
  return true;
}

std::optional<macro::Argument> MacroRuntime::Evaluate(std::string_view expression) {
  std::vector<std::uint8_t> record;
  if (!EvaluateFormula(expression, record)) return std::nullopt;
  macro::Argument value;
  const model::CellKind kind = model::RecordKind(record.data());
  if (kind == model::CellKind::TxtForm) {
    value.kind = macro::Argument::Kind::kText;
    value.text = std::string(model::RecordText(record.data()));
  } else {
    const real::Real number = model::RecordValue(record.data());
    value.kind = kind == model::CellKind::Error ? macro::Argument::Kind::kText : macro::Argument::Kind::kNumber;
    value.number = number.ToDouble();
    value.text = kind == model::CellKind::Error
                     ? std::string("ERR")
                     : display::FormatNumberText(number, kGeneralFormat, 0, kExpressionWidth,
                                                 program_.state.FormatCharacters());
  }
  value.text = std::string(macro::TrimControls(value.text));
  return value;
}

bool MacroRuntime::Condition(std::string_view formula, bool& compiled) {
  std::vector<std::uint8_t> record;
  compiled = EvaluateFormula(formula, record);
  if (!compiled) return false;
  // A number other than zero is true; a text or an error is false.
  return model::RecordKind(record.data()) == model::CellKind::Formula &&
         model::RecordValue(record.data()).ToDouble() != 0;
}

// ---------------------------------------------------------------------------
// Prompts.

macro::LineOutput MacroRuntime::EditLine(const macro::LineInput& input) {
  LineEditRequest request;
  request.column = input.column;
  request.row = input.row;
  request.prompt = input.prompt;
  request.text = input.text;
  request.max_length = input.max_length;
  request.field_width = input.field_width;
  request.cursor = 1;
  request.prompt_colour = input.prompt_colour;
  request.text_colour = input.text_colour;
  const LineEditResult result = frame::EditLine(program_.Screen(), request, PromptEditorHooks(program_));
  return macro::LineOutput{result.text, result.cancelled, result.broken, result.cancelled && program_.keys.InputEnded()};
}

int MacroRuntime::Choose(std::string_view question, const std::array<std::string_view, 4>& choices,
                         int cancel_value) {
  ChoiceBoxRequest request;
  request.question = question;
  request.choices = choices;
  request.cancel_value = cancel_value;
  return ChoiceBox(program_, request);
}

bool MacroRuntime::AskString(std::string_view prompt, std::string_view default_text, int max_length,
                             std::string& answer) {
  return StringPrompt(program_, prompt, default_text, max_length, answer);
}

// ---------------------------------------------------------------------------
// Messages, help, printer, editor.

void MacroRuntime::ShowError(int number) { program_.state.ReportError(number); }

void MacroRuntime::ShowFileError() {
  if (!program_.state.error_box.ReportIoResult()) program_.state.ReportError(macro::kNotEnoughMemoryError);
}

void MacroRuntime::ShowHelp() {
  if (program_.keys.GetHooks().show_help) program_.keys.GetHooks().show_help();
}

void MacroRuntime::SetHelpTopic(std::uint16_t topic) { program_.state.SetHelpTopic(topic); }

// A macro's own help file is the file of its name with the help extension,
// beside it; while such a macro runs, F1 reads its help there.
void MacroRuntime::UseHelpFile(const std::string& macro_file) {
  modules::ProgramState& state = program_.state;
  if (macro_file.empty()) {
    state.help_file = MainHelpFile(state);
    return;
  }
  const std::string help(ui::ForceExtension(macro_file, kHelpExtension).view());
  if (const std::optional<std::string> path = platform::FindExisting(help)) state.help_file = *path;
}

// The printer device of the print module, on the configured port.
bool MacroRuntime::Print(std::string_view text, bool end_line) {
  return program_.print != nullptr && program_.print->MacroPrint(text, end_line);
}

void MacroRuntime::OpenEditor(const std::string& file, int line) {
  if (program_.state.entries.macro_editor) program_.state.entries.macro_editor(file, line);
}

}  // namespace frame
