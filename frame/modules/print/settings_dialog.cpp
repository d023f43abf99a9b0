/*
 * Lets the user change a print layout in a box with one row per field. Run draws all the rows,
 * reads a key, and then moves the highlight or has Act change the current field. Act sends
 * numbers, header and footer to Edit, which works on a copy until the entry is accepted, and the
 * other fields to Step. Accepted values go straight into the caller's layout, so leaving the
 * dialog undoes nothing. The row index, the label and pick tables and the SettingField values
 * share one order.
 */
#include "frame/modules/print/settings_dialog.h"

#include <algorithm>

#include "frame/modules/file_dialog_box.h"
#include "frame/modules/print/field_keys.h"
#include "ui/menu_keys.h"
#include "ui/text_utils.h"

namespace print {
namespace {

constexpr int kBoxLeft = 10, kBoxTop = 5, kBoxRight = 71;
// One row for each field between the two frame rows.
constexpr int kBoxBottom = kBoxTop + static_cast<int>(kSettingFieldCount) + 1;
constexpr int kLabelColumn = kBoxLeft + 2;
constexpr int kLabelWidth = 15;
constexpr int kValueColumn = kLabelColumn + kLabelWidth;
// The value starts at column 27 and is 43 wide, so it ends at column 69, with one column free
// before the frame.
constexpr int kValueWidth = kBoxRight - kValueColumn - 1;
constexpr int kNumberLength = 4;

int RowOf(int field) { return kBoxTop + 1 + field; }

// The place of an output among the dialog's choices.
int OutputChoice(PrintOutput output) {
  // An output that is not among the choices counts as the first one, both when shown and when
  // stepped.
  const auto found = std::find(kOutputChoices.begin(), kOutputChoices.end(), output);
  return found == kOutputChoices.end() ? 0 : static_cast<int>(found - kOutputChoices.begin());
}

struct NumberRange {
  int low, high;
};

bool IsNumberField(SettingField field) {
  // This rests on the order of the enum: whatever stands up to kPageLength is taken as a number. A
  // field added there also needs a case in NumberOf, because Edit uses that pointer without a null
  // test.
  return field <= SettingField::kPageLength || field == SettingField::kFirstPage;
}

int* NumberOf(PrintLayout& layout, SettingField field) {
  switch (field) {
    case SettingField::kLeftMargin: return &layout.left_margin;
    case SettingField::kRightMargin: return &layout.right_margin;
    case SettingField::kTopMargin: return &layout.top_margin;
    case SettingField::kBottomMargin: return &layout.bottom_margin;
    case SettingField::kPageLength: return &layout.page_length;
    case SettingField::kFirstPage: return &layout.first_page;
    default: return nullptr;
  }
}

// Reads one unsigned number with optional blanks around it: " 66 " gives 66, while "6 6", "-6" and
// blank text are refused. The value is written only on success.
bool ReadNumber(const std::string& text, int& value) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size()) return false;
  long number = 0;
  for (; at < text.size() && text[at] != ' '; ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    number = number * 10 + (text[at] - '0');
    // Stopping here keeps a long row of digits from overflowing, and the result fits an int.
    if (number > 99999) return false;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at != text.size()) return false;
  value = static_cast<int>(number);
  return true;
}

class Dialog {
 public:
  // Only references are kept, so the state, the hooks and the layout must outlive the dialog.
  Dialog(modules::ProgramState& state, const DialogHooks& hooks, PrintLayout& layout)
      : state_(state), hooks_(hooks), layout_(layout),
        box_(state, platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxBottom}, kSettingsTitle) {}
  bool Run();

 private:
  void Draw();
  void Act(bool backwards);
  void Edit(SettingField field);
  void Step(SettingField field, bool backwards);

  modules::ProgramState& state_;
  const DialogHooks& hooks_;
  PrintLayout& layout_;
  modules::DialogBox box_;
  int current_ = 0;
  // Set by any accepted change and never cleared, so stepping a value away and back still reports
  // a change.
  bool changed_ = false;
};

void Dialog::Draw() {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  platform::ScreenGrid& screen = state_.console.Grid();
  for (std::size_t i = 0; i < kSettingFieldCount; ++i) {
    const int row = RowOf(static_cast<int>(i));
    const bool highlighted = static_cast<int>(i) == current_;
    std::string label(kSettingLabels[i]);
    label.resize(kLabelWidth - 1, ' ');
    const std::uint8_t text_colour = highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuTextColour];
    screen.PutText(kLabelColumn, row, label.data(), static_cast<int>(label.size()), text_colour);
    // Finds the first letter of the label that matches the field's pick letter and draws it again
    // in its own colour; a label without the letter stays as it is. The tables hold the pick
    // letters in upper case.
    std::size_t pick = 0;
    while (pick < label.size() && ui::UpperChar(label[pick]) != kSettingPicks[i]) ++pick;
    if (pick < label.size())
      screen.Put(kLabelColumn + static_cast<int>(pick), row, static_cast<std::uint8_t>(label[pick]),
                 highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuPickLetterColour]);
    std::string value = SettingText(layout_, static_cast<SettingField>(i));
    // Blanks wipe a longer earlier value, and a header or footer wider than the column is cut on
    // the screen only.
    value.resize(static_cast<std::size_t>(kValueWidth), ' ');
    screen.PutText(kValueColumn, row, value.data(), kValueWidth, colours[ui::kMenuTextColour]);
  }
}

void Dialog::Edit(SettingField field) {
  if (!hooks_.edit_text) return;
  const int row = RowOf(static_cast<int>(field));
  if (IsNumberField(field)) {
    std::string text = SettingText(layout_, field);
    if (hooks_.edit_text(kValueColumn, row, kNumberLength + 1, kNumberLength, text)) return;
    // The number is tried in a copy because IsValidLayout judges the layout as a whole; a refused
    // entry leaves the real one untouched.
    PrintLayout changed = layout_;
    int value = 0;
    // The order matters: text that is no number ends the test at once, otherwise the number is
    // stored in the copy before the copy is checked.
    if (!ReadNumber(text, value) || (*NumberOf(changed, field) = value, !IsValidLayout(changed))) {
      state_.console.Beep();
      return;
    }
    changed_ = changed_ || changed != layout_;
    layout_ = changed;
    return;
  }
  std::string& text = field == SettingField::kHeader ? layout_.header : layout_.footer;
  // The hook edits a copy, so the stored text changes only when the edit was not cancelled.
  std::string edited = text;
  if (hooks_.edit_text(kValueColumn, row, kValueWidth, static_cast<int>(kHeaderMax), edited)) return;
  changed_ = changed_ || edited != text;
  text = edited;
}

// The direction matters only for the output; the other fields switch between two values, so both
// directions give the same result.
void Dialog::Step(SettingField field, bool backwards) {
  switch (field) {
    case SettingField::kMode:
      layout_.mode = layout_.mode == PrintMode::kDisplay ? PrintMode::kContents : PrintMode::kDisplay;
      break;
    case SettingField::kOutput: {
      const int count = static_cast<int>(kOutputChoices.size());
      // Going back adds count - 1 instead of taking 1 away, which keeps the remainder from being
      // negative: with 3 choices, index 0 goes to (0 + 2) % 3 = 2.
      const int next = (OutputChoice(layout_.output) + (backwards ? count - 1 : 1)) % count;
      layout_.output = kOutputChoices[static_cast<std::size_t>(next)];
      break;
    }
    case SettingField::kDevice: layout_.device = layout_.device == 1 ? 2 : 1; break;
    case SettingField::kFormFeed: layout_.form_feed = !layout_.form_feed; break;
    // Returns before the change is noted, since nothing was stepped.
    default: return;
  }
  changed_ = true;
}

void Dialog::Act(bool backwards) {
  const SettingField field = static_cast<SettingField>(current_);
  if (IsNumberField(field) || field == SettingField::kHeader || field == SettingField::kFooter) {
    Edit(field);
  } else {
    Step(field, backwards);
  }
}

bool Dialog::Run() {
  if (!box_.IsOpen()) return false;
  constexpr int count = static_cast<int>(kSettingFieldCount);
  for (;;) {
    Draw();
    state_.console.Present();
    platform::KeyPair key;
    if (!state_.read_key || !state_.read_key(key)) {
      // Without further keys the box stays on the screen; the edits made so far are already in the
      // caller's layout, so they are still reported.
      box_.Keep();
      return changed_;
    }
    const std::uint8_t code = ui::FoldKeyCode(key);
    const SettingField field = static_cast<SettingField>(current_);
    // Left, Right and the space bar work only on the fields that Step handles; on the others they
    // do nothing here.
    const bool choice = !IsNumberField(field) && field != SettingField::kHeader && field != SettingField::kFooter;
    if (code == ui::kKeyCodeEsc) break;
    // A key that moved the highlight is used up and must not be tried as an action too.
    if (MoveBetweenLines(code, current_, count)) continue;
    if (code == ui::kKeyCodeEnter || (choice && (code == ui::kKeyCodeRight || code == ' '))) {
      Act(false);
    } else if (choice && code == ui::kKeyCodeLeft) {
      Act(true);
    } else if (!key.extended && key.code > ' ' && key.code < 0x7F) {
      // A pick letter in either case moves to its field and acts at once, always forwards.
      for (std::size_t i = 0; i < kSettingFieldCount; ++i) {
        if (kSettingPicks[i] == ui::UpperChar(static_cast<char>(key.code))) {
          current_ = static_cast<int>(i);
          Act(false);
          break;
        }
      }
    }
  }
  box_.Close();
  return changed_;
}

}  // namespace

// Draw and Edit both take their text from here, so an edit of a number starts from what the row
// shows.
std::string SettingText(const PrintLayout& layout, SettingField field) {
  switch (field) {
    case SettingField::kLeftMargin: return std::to_string(layout.left_margin);
    case SettingField::kRightMargin: return std::to_string(layout.right_margin);
    case SettingField::kTopMargin: return std::to_string(layout.top_margin);
    case SettingField::kBottomMargin: return std::to_string(layout.bottom_margin);
    case SettingField::kPageLength: return std::to_string(layout.page_length);
    case SettingField::kHeader: return layout.header;
    case SettingField::kFooter: return layout.footer;
    // The mode's value is used directly as an index, so kModeWords must follow the order of
    // PrintMode.
    case SettingField::kMode: return std::string(kModeWords[static_cast<std::size_t>(layout.mode)]);
    case SettingField::kOutput: return std::string(kOutputWords[static_cast<std::size_t>(OutputChoice(layout.output))]);
    case SettingField::kFirstPage: return std::to_string(layout.first_page);
    case SettingField::kDevice: return std::string(kPortWords[layout.device == 2 ? 1 : 0]);
    case SettingField::kFormFeed: return std::string(kYesNoWords[layout.form_feed ? 0 : 1]);
  }
  return {};
}

bool RunSettingsDialog(modules::ProgramState& state, const DialogHooks& hooks, PrintLayout& layout) {
  state.SetHelpTopic(kSettingsHelpTopic);
  Dialog dialog(state, hooks, layout);
  return dialog.Run();
}

}  // namespace print
