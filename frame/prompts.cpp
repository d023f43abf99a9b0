#include "frame/prompts.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "display/error_box.h"
#include "display/grid.h"
#include "display/screen_layout.h"
#include "frame/choice_box.h"
#include "frame/macro_runtime.h"
#include "frame/name_list.h"
#include "frame/paste_cells.h"
#include "frame/pointing.h"
#include "frame/ready_screen.h"
#include "model/address_text.h"

namespace frame {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

LineEditResult EditInPromptWindow(Program& program, const PromptWindow& window, const std::string& prompt_line,
                                  std::string_view text, int max_length, int field_width, std::uint8_t options) {
  LineEditRequest request = PromptWindowRequest(window, prompt_line, text, max_length, field_width);
  request.options = options;
  return EditLine(program.Screen(), request, PromptEditorHooks(program));
}

// The field width after a prompt line of `prompt_length` characters.
int FieldWidth(int max_length, int prompt_length) {
  return std::max(1, std::min(max_length, kPromptLineWidth - prompt_length));
}

}  // namespace

LineEditorHooks PromptEditorHooks(Program& program) {
  LineEditorHooks hooks;
  hooks.read_key = program.state.read_key;
  hooks.present = [&program] {
    // Keys that a macro plays with the screen update switch off are not
    // shown as they are typed.
    if (program.keys.Playback() && program.state.grid != nullptr && !program.state.grid->ScreenUpdate()) return;
    program.console.Present();
  };
  hooks.insert_mode = [&program] { return program.keys.InsertMode(); };
  hooks.input_ended = [&program] { return program.keys.InputEnded(); };
  hooks.break_pending = [&program] { return program.macros && program.macros->Interpreter().BreakPending(); };
  hooks.mouse_table = &program.state.mouse_table;
  hooks.pasted_line = [&program] { return PastedLineForEditor(program); };
  // F3: a range name from the name list, appended to the text.
  hooks.pick_name = [&program](std::string& name) { return !NameList(program, name) && !name.empty(); };
  // Formula pointing: an unanchored block from the current cell, pointed
  // with the entry's text on row 3 in front of it.
  hooks.point = [&program](platform::KeyPair first_key, std::string& text) {
    model::CellAddress first = program.state.CurrentCell();
    model::CellAddress last = first;
    const bool cancelled = Pointing(program, false, first_key, text, first, last);
    if (!program.keys.InputEnded()) WriteReadyRows(program);
    return !cancelled;
  };
  return hooks;
}

PromptWindow::PromptWindow(Program& program)
    : PromptWindow(program, program.state.config.GetScreenColours()[display::kDialogTextColour],
                   program.state.config.GetScreenColours()[display::kDialogFrameColour],
                   program.state.config.GetScreenColours()[display::kDialogHighlightColour]) {}

PromptWindow::PromptWindow(Program& program, std::uint8_t text_colour, std::uint8_t frame_colour,
                           std::uint8_t prompt_colour)
    : program_(program), prompt_colour_(prompt_colour), text_colour_(text_colour) {
  ui::WindowOptions options;
  options.x1 = 1;
  options.y1 = 1;
  options.x2 = 80;
  options.y2 = 3;
  options.framed = true;
  options.clear = true;
  options.text_colour = text_colour;
  options.frame_colour = frame_colour;
  options.title_colour = frame_colour;
  ui::Window* window = program.state.windows.NewWindow(options);
  if (window == nullptr) return;
  if (!program.state.windows.OpenWindow(window)) {
    program.state.windows.DisposeWindow(window);
    return;
  }
  window_ = window;
}

PromptWindow::~PromptWindow() {
  if (window_ == nullptr) return;
  program_.state.windows.CloseWindow();
  program_.state.windows.DisposeWindow(window_);
}

LineEditRequest PromptWindowRequest(const PromptWindow& window, std::string_view prompt, std::string_view text,
                                    int max_length, int field_width) {
  LineEditRequest request;
  request.column = kPromptColumn;
  request.row = display::kPromptRow;
  request.max_length = max_length;
  request.field_width = field_width;
  request.prompt = prompt;
  request.text = text;
  request.prompt_colour = window.PromptColour();
  request.text_colour = window.TextColour();
  return request;
}

LineEditRequest ContentsRowRequest(Program& program, std::string_view prompt, std::string_view text, int max_length,
                                   int field_width) {
  const std::uint8_t colour = program.state.config.GetScreenColours()[display::kWorksheetColour];
  LineEditRequest request;
  request.column = 1;
  request.row = display::kContentsRow;
  request.max_length = max_length;
  request.field_width = field_width;
  request.prompt = prompt;
  request.text = text;
  request.prompt_colour = colour;
  request.text_colour = colour;
  return request;
}

bool StringPrompt(Program& program, std::string_view prompt, std::string_view default_text, int max_length,
                  std::string& text, std::uint8_t options) {
  PromptWindow window(program);
  const std::string line = std::string(prompt) + ": ";
  const int width = FieldWidth(max_length, static_cast<int>(prompt.size()));
  const LineEditResult result = EditInPromptWindow(program, window, line, default_text, max_length, width, options);
  text = result.text;
  return result.cancelled;
}

bool ReadWholeNumber(std::string_view text, long& number) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  return error == std::errc{} && stop == end;
}

// A refused answer: a beep, and the numbers the prompt takes written on the
// prompt window's lower frame row, where it stays until the window closes.
void RefuseNumber(Program& program, const LineEditRequest& request, long minimum, long maximum) {
  display::Beep(program.console, display::ErrorBox::kBeepDuration, display::ErrorBox::kBeepFrequency);
  if (request.row != display::kPromptRow) return;
  const std::string note = std::string(kNumberRangeNote) + std::to_string(minimum) + std::string(kNumberRangeTo) +
                           std::to_string(maximum) + " ";
  program.Screen().PutText(kPromptColumn, request.row + 1, note.data(), static_cast<int>(note.size()),
                           request.prompt_colour);
}

bool EditWholeNumber(Program& program, LineEditRequest request, long minimum, long maximum, long& number) {
  std::string text(request.text);
  for (;;) {
    request.text = text;
    const LineEditResult result = EditLine(program.Screen(), request, PromptEditorHooks(program));
    if (result.cancelled || result.broken) return false;
    long value = 0;
    if (ReadWholeNumber(result.text, value) && value >= minimum && value <= maximum) {
      number = value;
      return true;
    }
    RefuseNumber(program, request, minimum, maximum);
    text = result.text;
    request.cursor = 1;
  }
}

bool AskNoYes(Program& program, std::string_view question) {
  constexpr int kNo = 1;
  constexpr int kYes = 2;
  ChoiceBoxRequest request;
  request.question = question;
  request.choices = {"No", "Yes", "", ""};
  request.cancel_value = kNo;
  return ChoiceBox(program, request) == kYes;
}

bool EditFromDigit(Program& program, LineEditRequest request, std::uint8_t digit, int minimum, int maximum,
                   int& number) {
  const std::string text(1, static_cast<char>(digit));
  request.text = text;
  request.cursor = 2;
  long value = 0;
  if (!EditWholeNumber(program, request, minimum, maximum, value)) return false;
  number = static_cast<int>(value);
  return true;
}

bool NumberPrompt(Program& program, std::string_view prompt, long default_value, long minimum, long maximum,
                  long& number) {
  PromptWindow window(program);
  const std::string line = std::string(prompt) + ": ";
  const std::string text = std::to_string(default_value);
  LineEditRequest request =
      PromptWindowRequest(window, line, text, kNumberPromptLength,
                          FieldWidth(kNumberPromptLength, static_cast<int>(line.size())));
  request.options = kEditFirstKeyReplaces;
  if (EditWholeNumber(program, request, minimum, maximum, number)) return false;
  number = default_value;
  return true;
}

void GoTo(Program& program) {
  const std::uint32_t help_context = program.state.help_context;
  program.state.SetHelpTopic(kGoToHelpTopic);
  std::string answer;
  const bool cancelled = StringPrompt(program, "Cell to goto?", "", kGoToLength, answer);
  program.state.help_context = help_context;
  if (cancelled) return;
  // A bracketed expression gives the address as its result.
  if (!ExpandBracketedAnswer(program, answer)) {
    program.state.ReportError(kInvalidReferenceError);
    return;
  }
  const std::string_view reference = TrimBlanks(answer);
  // A cell address, or a range name: the pointer goes to its first corner.
  model::AddressReading reading;
  const model::WorksheetSettings& settings = program.Settings();
  model::CellAddress target;
  if (model::ReadAddress(reference, settings.view, settings.currentCell, reading) &&
      reading.length == static_cast<int>(reference.size())) {
    target = reading.address;
  } else if (const model::RangeName* name = program.Worksheet().names.Find(reference); name != nullptr) {
    target = name->first;
  } else {
    program.state.ReportError(kInvalidReferenceError);
    return;
  }
  if (program.state.grid != nullptr) {
    program.state.grid->GoToCell(target);
    program.state.grid->RedrawWindow();
  } else {
    program.Settings().currentCell = target;
  }
}

}  // namespace frame
