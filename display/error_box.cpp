#include "display/error_box.h"

#include "ui/path_utils.h"
#include "ui/text_utils.h"

namespace display {
namespace {

// Ranges of file result codes and the error numbers they report: error =
// code + offset.
struct IoResultRange {
  platform::IoResult first;
  platform::IoResult last;
  int offset;
};
constexpr IoResultRange kIoResultRanges[] = {
    {2, 6, +48},       // file not found ... invalid handle: 50 to 54
    {100, 106, -57},   // disk read error ... invalid numeric format: 43 to 49
    {150, 162, -120},  // write-protected disk ... general failure: 30 to 42
};

constexpr std::string_view kErrorTitle = "ERROR #";
constexpr std::string_view kFirstLine = "An error has occurred, but";
constexpr std::string_view kPrompt = "Press ESC to continue";

// Every button closes the box; the thresholds are too large for any
// movement to give a key.
constexpr int kStillThreshold = 2000;

}  // namespace

std::uint16_t ErrorNumberForIoResult(platform::IoResult code) {
  if (code == platform::kIoOk) return 0;
  for (const IoResultRange& range : kIoResultRanges)
    if (code >= range.first && code <= range.last) return static_cast<std::uint16_t>(code + range.offset);
  return kErrorOtherFileFault;
}

ErrorMessage FallbackMessage(std::uint16_t number, ui::RecordRead read) {
  ErrorMessage message;
  message.title = std::string(kErrorTitle) + std::string(ui::NumberText(number).view());
  std::string file(ui::kErrorFileName);
  message.lines[0] = kFirstLine;
  switch (read) {
    case ui::RecordRead::kRead:
    case ui::RecordRead::kFileMissing:
      message.lines[1] = "Tablion was unable to find";
      message.lines[2] = "the file " + file + " to give";
      message.lines[3] = "a more detailed description";
      message.lines[4] = "of the error.";
      break;
    case ui::RecordRead::kNoRecord:
      message.lines[1] = "the file " + file + " has no";
      message.lines[2] = "description of this error.";
      break;
    case ui::RecordRead::kReadError:
      message.lines[1] = "the file " + file + " could";
      message.lines[2] = "not be read to describe it.";
      break;
  }
  return message;
}

std::string ErrorBox::ErrorFilePath() const {
  std::string file(ui::kErrorFileName);
  if (program_directory_.empty()) return file;
  return std::string(ui::AddBackslash(program_directory_).view()) + file;
}

void ErrorBox::ReportError(std::uint16_t number) { ShowErrorRecord(ErrorFilePath(), number); }

void ErrorBox::ShowErrorRecord(std::string_view path, std::uint16_t number) {
  ui::ErrorRecord record;
  ui::RecordRead read = ui::ReadErrorRecord(path, number, record);
  // The box's own read leaves no result code behind for the caller to take.
  platform::TakeIoResult();
  if (read != ui::RecordRead::kRead) {
    Show(FallbackMessage(number, read));
    return;
  }
  ErrorMessage message;
  message.title = record.Title();
  for (std::size_t line = 1; line <= ui::kErrorLineCount; ++line) message.lines[line - 1] = record.Line(line);
  Show(message);
}

bool ErrorBox::ReportIoResult() {
  platform::IoResult code = platform::TakeIoResult();
  if (code == platform::kIoOk) return false;
  ReportError(ErrorNumberForIoResult(code));
  return true;
}

void ErrorBox::Show(const ErrorMessage& message) {
  MouseTable saved_mouse;
  if (hooks_.get_mouse_table) saved_mouse = hooks_.get_mouse_table();
  platform::KeyPair enter{13, false};
  if (hooks_.set_mouse_table) hooks_.set_mouse_table(MouseTable{kStillThreshold, kStillThreshold, {enter, enter, enter}});

  ui::WindowOptions options;
  options.x1 = kLeft;
  options.y1 = kTop;
  options.x2 = kRight;
  options.y2 = kBottom;
  options.framed = true;
  options.clear = true;
  options.text_colour = colours_.text;
  options.frame_colour = colours_.frame;
  options.title_colour = colours_.frame;
  options.title = message.title;
  ui::Window* window = windows_.NewWindow(options);
  bool shown = window != nullptr && windows_.OpenWindow(window);
  // Without memory for the box the beep is all the user gets; waiting for a
  // key behind an empty screen would only look like a hang.
  if (hooks_.sound) hooks_.sound(kBeepDuration, kBeepFrequency);
  if (shown) {
    ui::ScreenLayer& layer = windows_.Layer();
    for (std::size_t line = 0; line < message.lines.size(); ++line)
      layer.WriteText(kLineColumn, kFirstLineRow + static_cast<int>(line),
                      std::string_view(message.lines[line]).substr(0, ui::kErrorLineMax), window->TextColour());
    layer.WriteText(kPromptColumn, kPromptRow, ui::Center(kPrompt, kPromptWidth).view(), colours_.highlight);
    if (shown_) shown_(message);
    ReadKeyFromKeyboard();
    windows_.CloseWindow();
  }
  windows_.DisposeWindow(window);
  if (hooks_.set_mouse_table) hooks_.set_mouse_table(saved_mouse);
}

bool ErrorBox::ReadKeyFromKeyboard() {
  bool macro_keys = hooks_.set_macro_keys ? hooks_.set_macro_keys(false) : false;
  platform::KeyPair key;
  bool read = hooks_.read_key && hooks_.read_key(key);
  if (hooks_.set_macro_keys) hooks_.set_macro_keys(macro_keys);
  return read;
}

void Beep(platform::Console& console, int duration_ms, int frequency_hz) {
  (void)duration_ms;
  (void)frequency_hz;
  console.Beep();
}

}  // namespace display
