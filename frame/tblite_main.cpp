#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "frame/convert_command.h"
#include "frame/modules/worksheet_file_encryption.h"
#include "frame/paste_cells.h"
#include "frame/run.h"
#include "macro/key_names.h"
#include "platform/console.h"
#include "platform/terminal_console.h"

namespace {

// ---------------------------------------------------------------------------
// The key test: a full-screen diagnostic that shows what the program reads
// for each key the user presses, so that a user can see what their terminal
// sends. Esc twice in a row leaves it.

constexpr std::uint8_t kTitleColour = 0x1F;
constexpr std::uint8_t kTextColour = 0x07;
constexpr std::uint8_t kNoteColour = 0x03;
constexpr std::uint8_t kHeadingColour = 0x70;
constexpr std::uint8_t kNewestColour = 0x0E;
constexpr std::uint8_t kOnColour = 0x2F;
constexpr std::uint8_t kOffColour = 0x08;
constexpr std::uint8_t kBarColour = 0x30;
constexpr std::uint8_t kWarnColour = 0x4F;

constexpr int kListTop = 11;
constexpr int kListBottom = 23;

struct KeyTestState {
  std::deque<std::string> rows;  // newest last
  int count = 0;
  bool esc_pending = false;  // the last key was a first Esc
};

void Text(platform::ScreenGrid& grid, int column, int row, const std::string& text, std::uint8_t attribute) {
  grid.PutText(column, row, text.data(), static_cast<int>(text.size()), attribute);
}

void Bar(platform::ScreenGrid& grid, int row, const std::string& text, std::uint8_t attribute) {
  grid.Fill(platform::Rect{1, row, 80, row}, ' ', attribute);
  Text(grid, 1, row, text, attribute);
}

// One list row: number, key text, code in decimal and hexadecimal, the
// extended flag and the single-byte key code.
std::string KeyRow(int number, platform::KeyPair key) {
  const std::uint8_t folded = macro::FoldKey(key);
  char codes[64];
  std::snprintf(codes, sizeof codes, "%5u   %02Xh   %-8s  ", key.code, key.code, key.extended ? "yes" : "no");
  std::string key_code = folded == 0 && key.extended ? "-" : std::to_string(folded);
  char number_text[16];
  std::snprintf(number_text, sizeof number_text, "%6d  ", number);
  std::string text = macro::KeyToText(key);
  text.resize(std::max<std::size_t>(text.size(), 10), ' ');
  return number_text + text + " " + codes + key_code;
}

// A paste the terminal sent whole, in place of a key: how much it holds.
std::string PasteRow(int number, const platform::PastedText& paste) {
  char number_text[16];
  std::snprintf(number_text, sizeof number_text, "%6d  ", number);
  if (paste.too_large) return number_text + std::string("a paste larger than 16 MiB, refused");
  std::size_t lines = 0;
  frame::ForEachPasteField(paste.text, [&lines](std::size_t line, std::size_t, std::string_view) {
    lines = line + 1;
    return true;
  });
  return number_text + std::string("a paste of ") + std::to_string(paste.text.size()) + " characters in " +
         std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// The heading over the list, aligned with KeyRow's columns.
std::string KeyRowHeading() {
  char heading[96];
  std::snprintf(heading, sizeof heading, "%6s  %-10s %5s   %-3s   %-8s  %s", "No.", "Key text", "Code", "Hex",
                "Extended", "Key code");
  return heading;
}

void ShiftField(platform::ScreenGrid& grid, int& column, int row, const char* name, bool on) {
  const std::string text = std::string(" ") + name + " ";
  Text(grid, column, row, text, on ? kOnColour : kOffColour);
  column += static_cast<int>(text.size()) + 1;
}

void DrawKeyTest(platform::Console& console, const KeyTestState& state, bool live_shift) {
  platform::ScreenGrid& grid = console.Grid();
  grid.Clear(kTextColour);
  Bar(grid, 1, " tblite key test", kTitleColour);
  Text(grid, 80 - static_cast<int>(std::strlen(TBLITE_VERSION)) - 7, 1, "tblite " TBLITE_VERSION, kTitleColour);
  Text(grid, 3, 3, "Press any key to see what tblite reads from this terminal: the key text", kTextColour);
  Text(grid, 3, 4, "that macros and key scripts use, the key pair (code and extended flag),", kTextColour);
  Text(grid, 3, 5, "and the single-byte key code of menus and settings.", kTextColour);
  Text(grid, 3, 6, "A key that shows nothing is one the terminal does not pass on.", kNoteColour);

  const std::uint8_t shift = console.ShiftState();
  int column = 3;
  Text(grid, column, 8, live_shift ? "Held (live):" : "Held (from keys):", kTextColour);
  column += 19;
  ShiftField(grid, column, 8, "Shift", shift & (platform::kShiftLeft | platform::kShiftRight));
  ShiftField(grid, column, 8, "Ctrl", shift & platform::kShiftCtrl);
  ShiftField(grid, column, 8, "Alt", shift & platform::kShiftAlt);
  ShiftField(grid, column, 8, "Num", shift & platform::kShiftNumLock);
  ShiftField(grid, column, 8, "Caps", shift & platform::kShiftCapsLock);
  ShiftField(grid, column, 8, "Scroll", shift & platform::kShiftScrollLock);
  ShiftField(grid, column, 8, "Insert", shift & platform::kShiftInsert);

  const platform::MouseState mouse = console.Mouse();
  std::string mouse_text = "Mouse: none";
  if (mouse.present) {
    mouse_text = "Mouse: column " + std::to_string(mouse.column) + ", row " + std::to_string(mouse.row);
    if (mouse.left) mouse_text += ", left";
    if (mouse.middle) mouse_text += ", middle";
    if (mouse.right) mouse_text += ", right";
  }
  Text(grid, 3, 9, mouse_text, kTextColour);

  Bar(grid, kListTop - 1, KeyRowHeading(), kHeadingColour);
  const int shown = std::min<int>(static_cast<int>(state.rows.size()), kListBottom - kListTop + 1);
  for (int i = 0; i < shown; ++i) {
    const std::size_t index = state.rows.size() - static_cast<std::size_t>(shown - i);
    const bool newest = index + 1 == state.rows.size();
    Text(grid, 1, kListTop + i, state.rows[index], newest ? kNewestColour : kTextColour);
  }
  if (state.esc_pending) {
    Bar(grid, 25, " Esc  press Esc once more to leave; any other key goes on", kWarnColour);
  } else {
    Bar(grid, 25, " Esc Esc  leave", kBarColour);
  }
  grid.SetCursorShape(platform::CursorShape::Hidden);
  console.Present();
}

int RunKeyTest() {
  std::unique_ptr<platform::TerminalConsole> console = platform::TerminalConsole::Open();
  if (!console) {
    std::fprintf(stderr, "tblite: --keytest needs a terminal\n");
    return 1;
  }
  KeyTestState state;
  constexpr std::size_t kKeptRows = kListBottom - kListTop + 1;
  for (;;) {
    DrawKeyTest(*console, state, console->LiveShiftState());
    // Wake up now and then to follow the shift keys and the mouse.
    if (!console->WaitForInput(100) || !console->KeyAvailable()) continue;
    platform::KeyPair key;
    if (!console->ReadKey(key)) return 0;
    platform::PastedText paste;
    if (key == platform::kPasteKey && console->TakePaste(paste)) {
      state.rows.push_back(PasteRow(++state.count, paste));
    } else {
      state.rows.push_back(KeyRow(++state.count, key));
    }
    if (state.rows.size() > kKeptRows) state.rows.pop_front();
    if (key == macro::kKeyEsc) {
      if (state.esc_pending) return 0;
      state.esc_pending = true;
    } else {
      state.esc_pending = false;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  frame::RunOptions options;
  std::string error;
  if (!frame::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    const std::string_view usage = frame::Usage();
    std::fprintf(stderr, "tblite: %s\n%.*s", error.c_str(), static_cast<int>(usage.size()), usage.data());
    return 2;
  }
  if (options.help) {
    std::fwrite(frame::Usage().data(), 1, frame::Usage().size(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tblite %s\n", TBLITE_VERSION);
    return 0;
  }
  if (options.keytest) return RunKeyTest();
  // The cryptography library of password-protected files, prepared once
  // before anything may need it.
  modules::EncryptionReady();
  if (options.convert) return frame::RunConvert(options);
  return frame::RunSpreadsheet(options);
}
