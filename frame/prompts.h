// The prompt windows built on the line editor: the string prompt, the number
// prompt and the GoTo prompt. Each opens the prompt window (the top three
// screen rows, framed, in the dialog colours of the screen colour group),
// edits the answer on its middle row and closes the window when it ends.
//
// Every prompt returns its cancelled flag: true when the user pressed Esc, and
// the caller then abandons its action.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/line_editor.h"
#include "frame/program.h"

namespace frame {

// Option bits of the string prompt: the first key replaces the default. The
// password prompt adds hidden echo.
inline constexpr std::uint8_t kStringPromptOptions = kEditFirstKeyReplaces;
inline constexpr std::uint8_t kPasswordPromptOptions = kEditHiddenEcho | kEditFirstKeyReplaces;

// The prompt window's first text column on its middle row (display::kPromptRow).
inline constexpr int kPromptColumn = 2;
// The widest field the prompt window holds after a prompt text.
inline constexpr int kPromptLineWidth = 76;
inline constexpr int kNumberPromptLength = 10;
inline constexpr int kGoToLength = 12;
inline constexpr std::uint16_t kGoToHelpTopic = 36;
inline constexpr int kInvalidReferenceError = 18;
// The note after a refused number: "Enter a whole number from 1 to 70".
inline constexpr std::string_view kNumberRangeNote = " Enter a whole number from ";
inline constexpr std::string_view kNumberRangeTo = " to ";

// The editor hooks every prompt of the program uses: its key source, the
// shared insert mode and the mouse table.
LineEditorHooks PromptEditorHooks(Program& program);

// The prompt window, open while this object lives: columns 1 to 80, rows 1
// to 3, framed, with an empty title. IsOpen is false when it could not be
// had (nothing is shown then).
class PromptWindow {
 public:
  // In the dialog colours of the screen colour group.
  explicit PromptWindow(Program& program);
  // In the given colours (the choice box uses the menu colours).
  PromptWindow(Program& program, std::uint8_t text_colour, std::uint8_t frame_colour, std::uint8_t prompt_colour);
  ~PromptWindow();
  PromptWindow(const PromptWindow&) = delete;
  PromptWindow& operator=(const PromptWindow&) = delete;
  bool IsOpen() const { return window_ != nullptr; }
  std::uint8_t PromptColour() const { return prompt_colour_; }
  std::uint8_t TextColour() const { return text_colour_; }

 private:
  Program& program_;
  ui::Window* window_ = nullptr;
  std::uint8_t prompt_colour_;
  std::uint8_t text_colour_;
};

// An editor request on the prompt window's middle row: `prompt` from column
// 2 in the window's prompt colour, the field after it in its text colour.
LineEditRequest PromptWindowRequest(const PromptWindow& window, std::string_view prompt, std::string_view text,
                                    int max_length, int field_width);

// An editor request on the contents row from column 1, prompt and field in
// the worksheet colour.
LineEditRequest ContentsRowRequest(Program& program, std::string_view prompt, std::string_view text, int max_length,
                                   int field_width);

// `prompt` followed by ": ", the answer at most `max_length` characters
// starting from `default_text`. `text` receives the answer (the starting text
// when cancelled). Returns the cancelled flag.
bool StringPrompt(Program& program, std::string_view prompt, std::string_view default_text, int max_length,
                  std::string& text, std::uint8_t options = kStringPromptOptions);

// Asks until the answer is a whole number from `minimum` to `maximum` or the
// user cancels; `number` receives the answer, or `default_value` when
// cancelled. Returns the cancelled flag.
bool NumberPrompt(Program& program, std::string_view prompt, long default_value, long minimum, long maximum,
                  long& number);

// Reads `text` (blanks at both ends ignored) as a whole number with an
// optional sign; false when it is anything else.
bool ReadWholeNumber(std::string_view text, long& number);

// Runs the editor of `request` until its text is a whole number from
// `minimum` to `maximum`, each time again from the text typed with the
// cursor on its first character. A refused answer beeps and, in the prompt
// window, says on its lower row which numbers the prompt takes. False when
// cancelled.
bool EditWholeNumber(Program& program, LineEditRequest request, long minimum, long maximum, long& number);

// The editor opened by a digit typed at a prompt: `request` starts from that
// digit with the cursor after it and runs as EditWholeNumber. `number`
// changes only when it succeeds. False when cancelled.
bool EditFromDigit(Program& program, LineEditRequest request, std::uint8_t digit, int minimum, int maximum,
                   int& number);

// The question with the answers "No" (highlighted first) and "Yes"; true
// only for "Yes" (Esc is "No").
bool AskNoYes(Program& program, std::string_view question);

// "Cell to goto?": moves the pointer to the typed cell; an answer that is not
// a cell reference shows error 18. Does nothing when cancelled.
void GoTo(Program& program);

}  // namespace frame
