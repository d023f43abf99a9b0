// The one-line text editor on which every typed answer and every cell entry
// is made. It writes a prompt, then edits a text of at most `max_length`
// characters in a field of `field_width` screen columns, scrolling the field
// sideways, until Enter, Esc or an end key ends it.
//
// Keys come through a key-reading callback (the macro-aware key source), so
// macros can answer and the recorder can record. The editor draws into a
// screen grid and does no other output.
//
// Invariants while editing: the text is exactly `max_length` characters
// (padded with blanks); 0 <= cursor < max_length; the cursor lies inside the
// visible part first_visible .. first_visible + field_width - 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "display/error_box.h"
#include "platform/console.h"
#include "platform/screen_grid.h"

namespace frame {

// The option bits of the line editor.
enum LineEditorOption : std::uint8_t {
  // Every cursor key (Left, Right, Up, Down, PgUp, PgDn) ends the editor.
  kEditEntryMode = 1,
  // The field shows FEh in every position instead of the text.
  kEditHiddenEcho = 2,
  // The first printable key replaces the whole starting text.
  kEditFirstKeyReplaces = 4,
  // F2 to F10, Ctrl-End and Ctrl-Home end the editor; Esc keeps the text.
  kEditFunctionKeysEnd = 8,
  // A cursor key right after an operator in a "=" text starts pointing.
  kEditFormulaPointing = 16,
};

inline constexpr std::uint8_t kHiddenEchoCharacter = 0xFE;

struct LineEditRequest {
  int column = 1;  // where the prompt starts; the field follows it
  int row = 1;
  int max_length = 1;
  int field_width = 1;
  int cursor = 1;  // 1-based starting cursor position in the text
  std::string_view prompt;
  std::string_view text;
  std::uint8_t prompt_colour = 0x07;
  std::uint8_t text_colour = 0x07;
  std::uint8_t options = 0;
};

struct LineEditResult {
  std::string text;  // trailing characters of code 20h or below removed
  bool cancelled = false;
  // The key that ended the editor: Enter, Esc or a handed-over end key.
  platform::KeyPair end_key{13, false};
  // Ended at once by a pending macro break: the starting text comes back
  // and `cancelled` stays clear.
  bool broken = false;
};

// What the editor needs from the program around it. Only read_key is
// required; a missing hook leaves its keys without effect.
struct LineEditorHooks {
  // The next key; false when the input has ended for good (the editor then
  // ends as with Esc).
  std::function<bool(platform::KeyPair&)> read_key;
  // Shows the screen before each key is read.
  std::function<void()> present;
  // The shared insert mode (toggled by Ins in the key source).
  std::function<bool()> insert_mode;
  // True when the break switch and a macro break request are both on.
  std::function<bool()> break_pending;
  // True once the input has ended for good (a headless run used up its
  // keys): the editor then ends as with Esc without drawing again, so that
  // the screen stays as the last key left it.
  std::function<bool()> input_ended;
  // F3: the name list; false when it was cancelled, else `name` is chosen.
  std::function<bool(std::string& name)> pick_name;
  // Formula pointing started by `first_key`, with `text` the editor's text
  // so far: appends the pointed block text (and the operator that ended it)
  // to `text`; false when cancelled.
  std::function<bool(platform::KeyPair first_key, std::string& text)> point;
  // A character typed into a full field (of `max_length` characters) cost
  // one already there: the last, pushed out or written over.
  std::function<void(int max_length)> field_full;
  // A paste key (platform::kPasteKey) was read: the characters it types.
  std::function<std::string()> pasted_line;
  // The mouse table the editor sets while it runs; none leaves it alone.
  display::MouseTable* mouse_table = nullptr;
};

// True for the character of a word delimiter of Ctrl-Left / Ctrl-Right.
bool IsWordDelimiter(std::uint8_t character);

// Runs the editor on `screen` until it ends.
LineEditResult EditLine(platform::ScreenGrid& screen, const LineEditRequest& request,
                        const LineEditorHooks& hooks);

// `text` without its trailing characters of code 20h or below.
std::string TrimTrailingControls(std::string_view text);

}  // namespace frame
