// The error box: every error the user sees is reported by number. The text
// (a title and seven lines) comes from the error file beside the program and
// is shown in a framed box in the middle of the screen with a short beep
// until the user presses a key. Without the error file the box still says
// which error occurred. File operations report through their result code,
// mapped here to an error number.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/file_services.h"
#include "ui/error_record.h"
#include "ui/window.h"

namespace display {

// Error numbers reported by the display and the worksheet model.
inline constexpr std::uint16_t kErrorCellProtected = 0;
inline constexpr std::uint16_t kErrorNotEnoughMemory = 1;
inline constexpr std::uint16_t kErrorOtherFileFault = 29;
inline constexpr std::uint16_t kErrorInvalidCellKind = 65;
inline constexpr std::uint16_t kErrorFormulaTooLong = 67;

// The error number for a file result code: 0 for code 0 (no error), else
// the number from the mapping table, 29 for a code the table does not hold.
std::uint16_t ErrorNumberForIoResult(platform::IoResult code);

// The mouse settings of one key-reading context: two movement thresholds and
// the keys given by the left button, the right button and both together.
struct MouseTable {
  int horizontal_threshold = 0;
  int vertical_threshold = 0;
  std::array<platform::KeyPair, 3> buttons{};
  friend bool operator==(const MouseTable&, const MouseTable&) = default;
};

// What the box needs from the program around it.
struct ErrorBoxHooks {
  // Reads one key from the key source; false when input has ended.
  std::function<bool(platform::KeyPair&)> read_key;
  // Switches macro playback in the key source on or off and returns the
  // state it had, so that the box's key comes from the keyboard itself.
  std::function<bool(bool on)> set_macro_keys;
  std::function<MouseTable()> get_mouse_table;
  std::function<void(const MouseTable&)> set_mouse_table;
  // Sounds the speaker at `frequency_hz` for `duration_ms`.
  std::function<void(int duration_ms, int frequency_hz)> sound;
};

// The dialog box colours of the screen colours.
struct DialogColours {
  std::uint8_t frame = 0x70;
  std::uint8_t text = 0x70;
  std::uint8_t highlight = 0x0F;
};

// The message shown for an error: a title and seven lines.
struct ErrorMessage {
  std::string title;
  std::array<std::string, ui::kErrorLineCount> lines;
};

// The message shown when the error file cannot give one: `read` says why
// (the file is missing, it has no record for the number, or it cannot be
// read).
ErrorMessage FallbackMessage(std::uint16_t number, ui::RecordRead read);

class ErrorBox {
 public:
  // The box and its message, as placed on the screen.
  static constexpr int kLeft = 24, kTop = 8, kRight = 57, kBottom = 18;
  static constexpr int kLineColumn = 26, kFirstLineRow = 9;
  static constexpr int kPromptColumn = 25, kPromptRow = 17, kPromptWidth = 32;
  static constexpr int kBeepFrequency = 400, kBeepDuration = 100;

  ErrorBox(ui::WindowStack& windows, ErrorBoxHooks hooks) : windows_(windows), hooks_(std::move(hooks)) {}

  // The folder that holds the program and so the error file.
  void SetProgramDirectory(std::string_view directory) { program_directory_ = directory; }
  void SetColours(const DialogColours& colours) { colours_ = colours; }
  // Told of every message as its box shows, before the box waits for its key.
  void SetShownHook(std::function<void(const ErrorMessage&)> shown) { shown_ = std::move(shown); }
  // The error file's path: the program directory and "TBLITE.ERR".
  std::string ErrorFilePath() const;

  // Shows the message for `number` and returns after the user pressed a key.
  void ReportError(std::uint16_t number);
  // The same with the error file at `path`.
  void ShowErrorRecord(std::string_view path, std::uint16_t number);
  // Reports the result code of the last file operation (and takes it); true
  // when it was an error and so was reported.
  bool ReportIoResult();

 private:
  void Show(const ErrorMessage& message);
  bool ReadKeyFromKeyboard();

  ui::WindowStack& windows_;
  ErrorBoxHooks hooks_;
  std::string program_directory_;
  DialogColours colours_;
  std::function<void(const ErrorMessage&)> shown_;
};

// The speaker: start at the frequency, wait the duration, stop. The terminal
// has neither pitch nor length, so the console rings its bell once.
void Beep(platform::Console& console, int duration_ms, int frequency_hz);

}  // namespace display
