/*
 * Edits one line of text in a field on the screen grid and returns it with the key that ended the
 * edit. Run repeats one cycle: pad, draw, read a key, pass it to Apply, until a handler returns
 * Turn::End, a break is pending or the input ends. Apply handles characters, pastes and control
 * codes and sends extended keys to ApplyExtended, which passes cursor keys on to ApplyCursorKey.
 * The text stays blank-padded to its maximum length between keys, so its real length is found by
 * trimming. Cursor moves go through SetCursor, which also scrolls the field.
 */
#include "frame/line_editor.h"

#include <string.h>

#include <algorithm>
#include <string_view>

#include "platform/scan_codes.h"

namespace frame {
namespace {

namespace scan = platform::scan;

constexpr std::uint8_t kBackspace = 0x08;
constexpr std::uint8_t kEnter = 0x0D;
constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kClearAll = 0x7F;

// The colon is not a delimiter, so the word keys pass over A1:B2 as one word.
constexpr std::string_view kWordDelimiters = " \"@!#$%&'()*+,-./<=>[\\]^";
// The characters after which a cursor key starts formula pointing.
constexpr std::string_view kPointingOperators = "&(*+,-/<=>^~|";

constexpr platform::KeyPair kEnterKey{kEnter, false};
constexpr platform::KeyPair kEscKey{kEsc, false};

// 7Fh is left out because Apply takes it as the clear-all key.
bool IsPrintable(platform::KeyPair key) {
  return !key.extended && ((key.code >= 0x20 && key.code <= 0x7E) || (key.code >= 0x80 && key.code <= 0xFE));
}

bool IsCursorKey(std::uint8_t scan_code) {
  switch (scan_code) {
    case scan::kLeft:
    case scan::kRight:
    case scan::kUp:
    case scan::kDown:
    case scan::kPgUp:
    case scan::kPgDn:
      return true;
    default:
      return false;
  }
}

// F2 to F10, Ctrl-End and Ctrl-Home: end keys under kEditFunctionKeysEnd.
bool IsFunctionEndKey(std::uint8_t scan_code) {
  return (scan_code > scan::kF1 && scan_code <= scan::kF1 + 9) || scan_code == scan::kCtrlEnd ||
         scan_code == scan::kCtrlHome;
}

class LineEditor {
 public:
  // max_ is declared before the members computed from it and must stay so. A field wider than the
  // text limit is narrowed: max_length 10 with field_width 40 gives a width of 10. A starting text
  // that is too long is cut here, so even a cancelled edit returns the cut form.
  LineEditor(platform::ScreenGrid& screen, const LineEditRequest& request, const LineEditorHooks& hooks)
      : screen_(screen),
        request_(request),
        hooks_(hooks),
        max_(std::max(1, request.max_length)),
        width_(std::clamp(request.field_width, 1, std::max(1, request.max_length))),
        start_(request.text.substr(0, static_cast<std::size_t>(max_))),
        text_(start_),
        field_column_(request.column + static_cast<int>(request.prompt.size())) {
    // Room for a character pushed past the end, so that the text is never
    // moved to new memory while it is edited.
    text_.reserve(static_cast<std::size_t>(max_) + 1);
    SetCursor(request.cursor - 1);
  }
  // The text of a hidden entry (a password) is not left in freed memory.
  ~LineEditor() {
    if ((request_.options & kEditHiddenEcho) != 0) explicit_bzero(text_.data(), text_.size());
  }
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  LineEditResult Run();

 private:
  enum class Turn { Continue, End };

  void Draw();
  Turn Apply(platform::KeyPair key);
  Turn ApplyExtended(std::uint8_t scan_code);
  Turn ApplyCursorKey(platform::KeyPair key);
  void Type(std::uint8_t character);
  void SetCursor(int position);
  // Blanks typed at the end do not count: "AB" followed by padding or by typed blanks has length
  // 2.
  int Length() const { return static_cast<int>(TrimTrailingControls(text_).size()); }
  void Pad() { text_.resize(static_cast<std::size_t>(max_), ' '); }
  void AppendAndGoToEnd(std::string_view more);
  void ReplaceAndGoToEnd(std::string text);
  void SetMouseTable();
  bool PointingApplies() const;
  void WordLeft();
  void WordRight();
  bool DelimiterAt(int position) const {
    return IsWordDelimiter(static_cast<std::uint8_t>(text_[static_cast<std::size_t>(position)]));
  }

  platform::ScreenGrid& screen_;
  // Held by reference, like the hooks: the request and the characters its prompt and text view
  // must outlive the editor.
  const LineEditRequest& request_;
  const LineEditorHooks& hooks_;
  const int max_;
  const int width_;
  // What the text goes back to on a break, at the end of the input and on an Esc that discards the
  // edit.
  const std::string start_;
  std::string text_;
  const int field_column_;
  int cursor_ = 0;
  // Index in the text of the character shown in the field's first column.
  int first_visible_ = 0;
  bool first_key_ = true;
  bool typed_at_end_ = false;  // the last key typed a character into the last place
  LineEditResult result_;
};

// Scrolls just far enough to keep the cursor visible: with width 4 and first_visible_ 0, moving to
// position 6 makes first_visible_ 3, so 3 to 6 show. The upper limit is the last character, not
// the place after it, so the cursor stays put once the field is full.
void LineEditor::SetCursor(int position) {
  cursor_ = std::clamp(position, 0, max_ - 1);
  if (cursor_ < first_visible_) first_visible_ = cursor_;
  if (cursor_ >= first_visible_ + width_) first_visible_ = cursor_ - width_ + 1;
}

void LineEditor::Draw() {
  for (int i = 0; i < width_; ++i) {
    const std::size_t at = static_cast<std::size_t>(first_visible_ + i);
    const std::uint8_t shown = (request_.options & kEditHiddenEcho) != 0 ? kHiddenEchoCharacter
                               : at < text_.size()                     ? static_cast<std::uint8_t>(text_[at])
                                                                       : std::uint8_t{' '};
    screen_.Put(field_column_ + i, request_.row, shown, request_.text_colour);
  }
  screen_.SetCursor(field_column_ + cursor_ - first_visible_, request_.row);
  const bool insert = hooks_.insert_mode && hooks_.insert_mode();
  screen_.SetCursorShape(insert ? platform::CursorShape::Underline : platform::CursorShape::Block);
}

// Needs the text padded to max_, since it indexes the last place directly. It leaves the length
// unchanged, so a paste can call it repeatedly without padding in between.
void LineEditor::Type(std::uint8_t character) {
  const auto at = static_cast<std::size_t>(cursor_);
  const bool insert = hooks_.insert_mode && hooks_.insert_mode();
  // Typing on at the end of a full field (a paste longer than the field)
  // pushes the last character out (insert) or writes over the one typed
  // last (overwrite): the user is told, so that nothing is lost unseen.
  const bool last_filled = static_cast<unsigned char>(text_[static_cast<std::size_t>(max_ - 1)]) > ' ';
  // With max_ 5 and "ABCDE", inserting F at the last place gives "ABCDF" and reports the lost E.
  // In overwrite mode the first character typed there is taken as a deliberate replacement; only
  // the next one is reported.
  if (cursor_ == max_ - 1 && (insert ? last_filled : typed_at_end_) && hooks_.field_full) hooks_.field_full(max_);
  // Set after the test above, which needs the state left by the previous character.
  typed_at_end_ = cursor_ == max_ - 1;
  if (insert) {
    text_.insert(at, 1, static_cast<char>(character));
    text_.resize(static_cast<std::size_t>(max_));  // a character pushed past the end is dropped
  } else {
    text_[at] = static_cast<char>(character);
  }
  SetCursor(cursor_ + 1);
}

// The padding must go first, or the addition would land beyond max_ and be cut off. "=A1+" with
// "RATE" becomes "=A1+RATE", with the cursor at 8.
void LineEditor::AppendAndGoToEnd(std::string_view more) {
  std::string text = TrimTrailingControls(text_);
  text.append(more);
  ReplaceAndGoToEnd(std::move(text));
}

void LineEditor::ReplaceAndGoToEnd(std::string text) {
  text_ = std::move(text);
  text_.resize(std::min(text_.size(), static_cast<std::size_t>(max_)));
  // Taken before Pad, after which the size is max_ whatever the text.
  const int end = static_cast<int>(text_.size());
  Pad();
  SetCursor(end);
}

// The cursor must stand directly behind the last non-blank character: "=" and "=A1+" qualify,
// "=A1" does not, nor does "=A1+" once a blank has been typed after it.
bool LineEditor::PointingApplies() const {
  if ((request_.options & kEditFormulaPointing) == 0 || !hooks_.point) return false;
  const int length = Length();
  if (length == 0 || text_[0] != '=' || cursor_ != length) return false;
  return kPointingOperators.find(text_[static_cast<std::size_t>(cursor_ - 1)]) != std::string_view::npos;
}

// Skips delimiters first, then the word before them: in "AB+CD" the cursor goes from 5 to 3, then
// to 0. Padding blanks are delimiters too, so it also works from behind the text.
void LineEditor::WordLeft() {
  int at = cursor_;
  while (at > 0 && DelimiterAt(at - 1)) --at;
  while (at > 0 && !DelimiterAt(at - 1)) --at;
  SetCursor(at);
}

// Stops at the real length, because the padding consists of delimiters and would otherwise carry
// the cursor to the end of the field. In "AB+CD" it goes from 0 to 3, then to 5.
void LineEditor::WordRight() {
  const int length = Length();
  int at = cursor_;
  while (at < length && !DelimiterAt(at)) ++at;
  while (at < length && DelimiterAt(at)) ++at;
  SetCursor(at);
}

LineEditor::Turn LineEditor::ApplyCursorKey(platform::KeyPair key) {
  const bool entry_mode = (request_.options & kEditEntryMode) != 0;
  const bool sideways = key.code == scan::kLeft || key.code == scan::kRight;
  // Tested before pointing, so outside entry mode Left and Right move the cursor even right after
  // an operator.
  if (sideways && !entry_mode) {
    SetCursor(cursor_ + (key.code == scan::kLeft ? -1 : 1));
    return Turn::Continue;
  }
  // Tested before the end-key case, so in entry mode Up after "=A1+" starts pointing instead of
  // ending the entry.
  if (PointingApplies()) {
    std::string text = TrimTrailingControls(text_);
    // The hook works on a trimmed copy, so a cancelled pointing leaves the text and cursor as they
    // were.
    if (hooks_.point(key, text)) ReplaceAndGoToEnd(std::move(text));
    SetMouseTable();  // pointing set its own
    return Turn::Continue;
  }
  // A prompted answer outside entry mode ignores the remaining cursor keys; without a prompt they
  // end the editor.
  if (entry_mode || request_.prompt.empty()) {
    result_.end_key = key;
    return Turn::End;
  }
  return Turn::Continue;
}

LineEditor::Turn LineEditor::ApplyExtended(std::uint8_t scan_code) {
  const bool function_keys_end = (request_.options & kEditFunctionKeysEnd) != 0;
  if (IsCursorKey(scan_code)) return ApplyCursorKey(platform::KeyPair{scan_code, true});
  // Comes before the switch, so under this option F3 ends the editor and never reaches the name
  // list.
  if (function_keys_end && IsFunctionEndKey(scan_code)) {
    result_.end_key = platform::KeyPair{scan_code, true};
    return Turn::End;
  }
  switch (scan_code) {
    case scan::kHome:
      SetCursor(0);
      break;
    case scan::kEnd:
      SetCursor(Length());
      break;
    case scan::kDel:
      text_.erase(static_cast<std::size_t>(cursor_), 1);
      // Restores the full length that the erase shortened.
      Pad();
      break;
    case scan::kCtrlLeft:
      WordLeft();
      break;
    case scan::kCtrlRight:
      WordRight();
      break;
    case scan::kF1 + 2: {  // F3 without kEditFunctionKeysEnd: the name list
      std::string name;
      if (hooks_.pick_name && hooks_.pick_name(name)) AppendAndGoToEnd(name);
      break;
    }
    default:
      break;
  }
  return Turn::Continue;
}

LineEditor::Turn LineEditor::Apply(platform::KeyPair key) {
  if (IsPrintable(key)) {
    Type(key.code);
    return Turn::Continue;
  }
  if (key == platform::kPasteKey) {
    // A paste types its characters as if each had been typed.
    if (hooks_.pasted_line) {
      for (const char c : hooks_.pasted_line()) {
        if (IsPrintable(platform::KeyPair{static_cast<std::uint8_t>(c), false})) Type(static_cast<std::uint8_t>(c));
      }
    }
    return Turn::Continue;
  }
  // Any other key interrupts the typing, so the next overwrite of the last place is not reported
  // as a loss.
  typed_at_end_ = false;
  if (key.extended) return ApplyExtended(key.code);
  switch (key.code) {
    case kBackspace:
      if (cursor_ > 0) {
        text_.erase(static_cast<std::size_t>(cursor_ - 1), 1);
        Pad();
        SetCursor(cursor_ - 1);
      }
      break;
    case kClearAll:
      text_.assign(static_cast<std::size_t>(max_), ' ');
      SetCursor(0);
      break;
    case kEnter:
      result_.end_key = kEnterKey;
      return Turn::End;
    case kEsc:
      if ((request_.options & kEditFunctionKeysEnd) == 0) text_ = start_;
      // Set even when the edited text is kept, so the caller can tell Esc from a confirmed entry.
      result_.cancelled = true;
      result_.end_key = kEscKey;
      return Turn::End;
    default:
      break;
  }
  return Turn::Continue;
}

void LineEditor::SetMouseTable() {
  if (hooks_.mouse_table == nullptr) return;
  hooks_.mouse_table->horizontal_threshold = 7;
  hooks_.mouse_table->vertical_threshold = (request_.options & kEditFunctionKeysEnd) != 0 ? 7 : 2000;
  hooks_.mouse_table->buttons = {kEnterKey, kEscKey, kEscKey};
}

LineEditResult LineEditor::Run() {
  SetMouseTable();
  // Draw changes the shape to show the insert mode, so the caller's shape is put back after the
  // loop.
  const platform::CursorShape shape = screen_.Shape();
  screen_.PutText(request_.column, request_.row, request_.prompt.data(), static_cast<int>(request_.prompt.size()),
                  request_.prompt_colour);
  for (;;) {
    // Checked before each read, so a pending break takes no key. end_key keeps its Enter default,
    // so callers have to test `broken` first.
    if (hooks_.break_pending && hooks_.break_pending()) {
      result_.broken = true;
      text_ = start_;
      break;
    }
    platform::KeyPair key;
    const bool ended = hooks_.input_ended && hooks_.input_ended();
    if (!ended) {
      Pad();
      Draw();
      if (hooks_.present) hooks_.present();
    }
    if (ended || !hooks_.read_key || !hooks_.read_key(key)) {
      // The input has ended for good: nothing was confirmed.
      text_ = start_;
      result_.cancelled = true;
      result_.end_key = kEscKey;
      break;
    }
    // Only the very first key can replace: with "100" in the field, typing 7 leaves "7", while
    // Left and then 7 edits the "100". A paste clears once, then types all its characters.
    if (first_key_ && (request_.options & kEditFirstKeyReplaces) != 0 &&
        (IsPrintable(key) || key == platform::kPasteKey)) {
      text_.assign(static_cast<std::size_t>(max_), ' ');
      SetCursor(0);
    }
    first_key_ = false;
    if (Apply(key) == Turn::End) break;
  }
  screen_.SetCursorShape(shape);
  result_.text = TrimTrailingControls(text_);
  return result_;
}

}  // namespace

bool IsWordDelimiter(std::uint8_t character) {
  return character != 0 && kWordDelimiters.find(static_cast<char>(character)) != std::string_view::npos;
}

std::string TrimTrailingControls(std::string_view text) {
  // The cast matters where char is signed: codes from 80h up would be negative, pass the test and
  // be trimmed as blanks.
  std::size_t end = text.size();
  while (end > 0 && static_cast<std::uint8_t>(text[end - 1]) <= 0x20) --end;
  return std::string(text.substr(0, end));
}

LineEditResult EditLine(platform::ScreenGrid& screen, const LineEditRequest& request, const LineEditorHooks& hooks) {
  LineEditor editor(screen, request, hooks);
  return editor.Run();
}

}  // namespace frame
