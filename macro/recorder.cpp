#include "macro/recorder.h"

#include <span>

#include "macro/key_names.h"
#include "macro/macro_file.h"
#include "macro/macro_window.h"
#include "platform/file_services.h"
#include "ui/window.h"

namespace macro {

namespace {

constexpr std::size_t kLineBreakLength = 65;
constexpr int kIndicatorColumn = 78;
constexpr int kIndicatorRow = 1;
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::string_view kIndicator = "REC";

constexpr int kDialogLeft = 17;
constexpr int kDialogTop = 9;
constexpr int kDialogRight = 63;
constexpr int kDialogBottom = 13;
constexpr int kDialogTextColumn = 19;
constexpr std::string_view kDialogTitle = "MACRO RECORD";
constexpr std::array<std::string_view, 3> kDialogLines = {
    "1. Press the key to assign the macro to.",
    "2. Begin typing the key sequence to record.",
    "3. Press <^F10> to end the macro recording.",
};
constexpr int kChoiceCancel = 1;
constexpr int kChoiceReplace = 2;
constexpr int kChoiceEdit = 3;

}  // namespace

std::string RecordedMacroText(const std::vector<platform::KeyPair>& keys) {
  std::string text = "'";
  std::size_t running = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string key = KeyToText(keys[i]);
    text += key;
    running += key.size();
    if (running > kLineBreakLength && key != " ") {
      text += '\n';
      running = 1;
      if (i + 1 < keys.size()) text += '\'';
    }
  }
  text += '\n';
  return text;
}

void MacroRecorder::ShowIndicator() {
  platform::ScreenGrid& grid = host_.Layer().Grid();
  std::array<platform::Cell, 3> now{};
  bool shown = true;
  for (int i = 0; i < 3; ++i) {
    now[static_cast<std::size_t>(i)] = grid.At(kIndicatorColumn + i, kIndicatorRow);
    shown = shown && now[static_cast<std::size_t>(i)].character == static_cast<std::uint8_t>(kIndicator[static_cast<std::size_t>(i)]);
  }
  if (!shown) saved_ = now;
  const std::uint8_t attribute = grid.At(kIndicatorColumn + 2, kIndicatorRow).attribute | kBlinkBit;
  grid.PutText(kIndicatorColumn, kIndicatorRow, kIndicator.data(), static_cast<int>(kIndicator.size()), attribute);
}

void MacroRecorder::Record(platform::KeyPair key) {
  if (!recording_) return;
  if (key == kKeyCtrlF10) {
    Stop();
    return;
  }
  keys_.push_back(key);
  // A full recording ends here and is kept.
  if (keys_.size() >= kRecordedKeysMax) {
    Stop();
    host_.Note("Recording ended: a macro holds at most " + std::to_string(kRecordedKeysMax) + " keys");
  }
}

void MacroRecorder::Stop() {
  platform::ScreenGrid& grid = host_.Layer().Grid();
  for (int i = 0; i < 3; ++i) {
    const platform::Cell cell = saved_[static_cast<std::size_t>(i)];
    grid.Put(kIndicatorColumn + i, kIndicatorRow, cell.character,
             static_cast<std::uint8_t>(cell.attribute & ~kBlinkBit));
  }
  recording_ = false;
  if (!Write()) host_.ShowFileError();
  keys_.clear();
}

bool MacroRecorder::Write() {
  const std::string text = RecordedMacroText(keys_);
  const std::string file = name_ + "." + std::string(kMacroExtension);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return platform::WriteFileReplacing(file, std::span<const std::uint8_t>(bytes, text.size())) == platform::kIoOk;
}

void MacroRecorder::RunDialog() {
  const MacroColours colours = host_.Colours();
  ui::WindowStack& windows = host_.Windows();
  ui::Window* window =
      OpenFramedWindow(windows, platform::Rect{kDialogLeft, kDialogTop, kDialogRight, kDialogBottom}, colours.text,
                       colours.frame, colours.frame, kDialogTitle);
  if (window == nullptr) return;
  platform::ScreenGrid& grid = host_.Layer().Grid();
  for (std::size_t i = 0; i < kDialogLines.size(); ++i) {
    grid.PutText(kDialogTextColumn, kDialogTop + 1 + static_cast<int>(i), kDialogLines[i].data(),
                 static_cast<int>(kDialogLines[i].size()), colours.text);
  }
  host_.SetHelpTopic(kRecordHelpTopic);
  platform::KeyPair key;
  bool read = false;
  in_dialog_ = true;
  for (;;) {
    host_.Present();
    read = host_.ReadKeyWithoutMacros(key);
    if (!read || key != kKeyF1) break;
  }
  in_dialog_ = false;
  windows.CloseWindow();
  windows.DisposeWindow(window);
  if (!read) return;
  const std::string name = MacroKeyFileName(key);
  if (name.empty()) return;
  const std::string file = name + "." + std::string(kMacroExtension);
  int choice = kChoiceReplace;
  if (host_.MacroFileExists(file)) {
    choice = host_.Choose(name + " exists", {"Cancel", "Replace", "Edit", ""}, kChoiceCancel);
  }
  if (choice == kChoiceEdit) {
    host_.OpenEditor(file, 1);
  } else if (choice == kChoiceReplace) {
    keys_.clear();
    name_ = name;
    recording_ = true;
  }
}

}  // namespace macro
