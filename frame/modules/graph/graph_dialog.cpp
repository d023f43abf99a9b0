/*
 * Runs a modal box in which the fields of a GraphSettings are shown and changed. Dialog::Run
 * repeats one cycle: Draw paints the rows from the settings, a key is read, and the key moves
 * current_, goes to Act or ends the loop. Act changes the caller's settings directly, so the next
 * Draw shows the result and nothing is copied back at the end. The numeric value of GraphField
 * ties the rows, the words and the switch cases together.
 */
#include "frame/modules/graph/graph_dialog.h"

#include <charconv>

#include "frame/modules/file_dialog_box.h"
#include "macro/key_names.h"
#include "ui/menu_keys.h"
#include "ui/text_utils.h"

namespace graph {
namespace {

constexpr int kBoxLeft = 14, kBoxTop = 6, kBoxRight = 67;
// With nine fields this is 6 + 9 + 3 = 18: the fields take rows 7 to 15, row 16 stays blank and
// the hint stands on row 17.
constexpr int kBoxBottom = kBoxTop + kGraphFieldCount + 3;
constexpr int kLabelColumn = kBoxLeft + 2;
constexpr int kLabelWidth = 15;
constexpr int kValueColumn = kLabelColumn + kLabelWidth;
// 67 - 31 - 1 = 35, so a value covers columns 31 to 65 and stays clear of the frame at column 67.
constexpr int kValueWidth = kBoxRight - kValueColumn - 1;
constexpr int kHintRow = kBoxBottom - 1;
constexpr std::string_view kBoxTitle = "GRAPH";
constexpr std::string_view kHint = "Enter change   F10 view   Esc done";
constexpr int kSpacingLength = 2;

int RowOf(int field) { return kBoxTop + 1 + field; }

// Steps an enum whose values run from 0 to N - 1, wrapping at both ends. Adding count keeps the
// dividend from going negative: stepping back from 0 among four values gives (0 - 1 + 4) % 4 = 3.
template <typename Enum, std::size_t N>
Enum Stepped(Enum value, int step) {
  const int count = static_cast<int>(N);
  return static_cast<Enum>((static_cast<int>(value) + step + count) % count);
}

// Keeps references to the state, the hooks and the settings, so all three must outlive it;
// GraphDialog builds it as a temporary and runs it in one statement.
class Dialog {
 public:
  Dialog(modules::ProgramState& state, const GraphDialogHooks& hooks, modules::GraphSettings& settings)
      : state_(state), hooks_(hooks), settings_(settings),
        box_(state, platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxBottom}, kBoxTitle) {}
  bool Run();

 private:
  void Draw();
  void Act(int step);
  void EditText(std::string& text, std::size_t max_length);
  void EditSpacing();

  modules::ProgramState& state_;
  const GraphDialogHooks& hooks_;
  modules::GraphSettings& settings_;
  // Stays within 0 to kGraphFieldCount - 1, since it is cast to GraphField.
  int current_ = 0;
  modules::DialogBox box_;
};

void Dialog::Draw() {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  platform::ScreenGrid& screen = state_.console.Grid();
  for (int i = 0; i < kGraphFieldCount; ++i) {
    std::string label(kGraphSettingWords[static_cast<std::size_t>(i)]);
    // Padding to 14 columns makes the highlight bar equally long on each row and leaves column 30
    // blank before the value.
    label.resize(kLabelWidth - 1, ' ');
    const bool highlighted = i == current_;
    screen.PutText(kLabelColumn, RowOf(i), label.data(), static_cast<int>(label.size()),
                   highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuTextColour]);
    // Goes over the label just written, so it must come second; on the highlighted row it keeps
    // the bar's colour.
    screen.Put(kLabelColumn, RowOf(i), static_cast<std::uint8_t>(label[0]),
               highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuPickLetterColour]);
    std::string value = GraphFieldText(settings_, static_cast<GraphField>(i));
    // The blanks erase what a longer earlier value left behind; a text over 35 characters is cut
    // for display only.
    value.resize(kValueWidth, ' ');
    screen.PutText(kValueColumn, RowOf(i), value.data(), kValueWidth, colours[ui::kMenuTextColour]);
  }
  std::string hint(kHint);
  hint.resize(kBoxRight - kLabelColumn - 1, ' ');
  screen.PutText(kLabelColumn, kHintRow, hint.data(), static_cast<int>(hint.size()), colours[ui::kMenuTextColour]);
}

void Dialog::EditText(std::string& text, std::size_t max_length) {
  if (!hooks_.edit_text) return;
  // The hook works on a copy and answers true for a cancelled edit, so the setting changes only on
  // false.
  std::string edited = text;
  if (!hooks_.edit_text(kValueColumn, RowOf(current_), kValueWidth, static_cast<int>(max_length), edited)) {
    text = edited.substr(0, max_length);
  }
}

// A whole number from 1 to 99; anything else keeps the spacing.
void Dialog::EditSpacing() {
  // A cancelled edit leaves the current number here, which is then parsed and stored again.
  std::string text = std::to_string(settings_.style.label_spacing);
  EditText(text, kSpacingLength);
  const ui::ShortString trimmed_text = ui::Trim(text);
  const std::string_view trimmed = trimmed_text.view();
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The check of end refuses trailing characters: "5x" parses as 5 but stops before the x, so it
  // beeps, as an empty text and "0" do.
  if (error == std::errc() && end == trimmed.data() + trimmed.size() && value >= 1 &&
      value <= modules::kLabelSpacingMax) {
    settings_.style.label_spacing = value;
  } else {
    state_.console.Beep();
  }
}

// The step matters only to the value lists: texts and the spacing open their editor for either
// direction, and the yes/no setting flips both ways.
void Dialog::Act(int step) {
  chart::GraphStyle& style = settings_.style;
  switch (static_cast<GraphField>(current_)) {
    case GraphField::kTitle: return EditText(style.title, modules::kGraphTextMax);
    case GraphField::kSubtitle: return EditText(style.subtitle, modules::kGraphTextMax);
    case GraphField::kXAxis: return EditText(style.x_title, modules::kGraphTextMax);
    case GraphField::kYAxis: return EditText(style.y_title, modules::kGraphTextMax);
    case GraphField::kSpacing: return EditSpacing();
    case GraphField::kLabels:
      style.value_labels = Stepped<chart::ValueLabels, chart::kValueLabelCount>(style.value_labels, step);
      return;
    case GraphField::kPieFormat:
      style.pie_format = Stepped<chart::ValueLabels, chart::kValueLabelCount>(style.pie_format, step);
      return;
    case GraphField::kGrids: style.grids = Stepped<chart::Grids, chart::kGridCount>(style.grids, step); return;
    case GraphField::kAlternateTic: style.alternate_tic = !style.alternate_tic; return;
  }
}

bool Dialog::Run() {
  if (!box_.IsOpen()) return false;
  for (;;) {
    Draw();
    state_.console.Present();
    platform::KeyPair key;
    if (!state_.read_key || !state_.read_key(key)) {
      box_.Keep();  // keys that ran out leave the box on the screen
      return false;
    }
    const std::uint8_t code = ui::FoldKeyCode(key);
    if (code == ui::kKeyCodeEsc) break;
    if (key == macro::ExtendedKeyNamed("F10")) {
      box_.Close();
      return true;
    }
    if (code == ui::kKeyCodeUp) {
      // Adding one less than the count steps back without going negative: from row 0, (0 + 8) % 9
      // gives 8, the last row.
      current_ = (current_ + kGraphFieldCount - 1) % kGraphFieldCount;
    } else if (code == ui::kKeyCodeDown) {
      current_ = (current_ + 1) % kGraphFieldCount;
    } else if (code == ui::kKeyCodeHome) {
      current_ = 0;
    } else if (code == ui::kKeyCodeEnd) {
      current_ = kGraphFieldCount - 1;
    } else if (code == ui::kKeyCodeEnter || code == ' ' || code == ui::kKeyCodeRight) {
      Act(1);
    } else if (code == ui::kKeyCodeLeft) {
      Act(-1);
    } else if (!key.extended && key.code > ' ' && key.code < 0x7F) {
      // The nine words start with different characters, so at most one row matches; a new word
      // must keep that, or the later row could not be reached by its key.
      for (int i = 0; i < kGraphFieldCount; ++i) {
        if (ui::UpperChar(kGraphSettingWords[static_cast<std::size_t>(i)].front()) ==
            ui::UpperChar(static_cast<char>(key.code))) {
          current_ = i;
          Act(1);
          break;
        }
      }
    }
  }
  box_.Close();
  return false;
}

}  // namespace

// The word tables are indexed by the enum values, so their order must follow the enums.
std::string GraphFieldText(const modules::GraphSettings& settings, GraphField field) {
  const chart::GraphStyle& style = settings.style;
  switch (field) {
    case GraphField::kTitle: return style.title;
    case GraphField::kSubtitle: return style.subtitle;
    case GraphField::kXAxis: return style.x_title;
    case GraphField::kYAxis: return style.y_title;
    case GraphField::kSpacing: return std::to_string(style.label_spacing);
    case GraphField::kLabels: return std::string(kValueLabelWords[static_cast<std::size_t>(style.value_labels)]);
    case GraphField::kPieFormat: return std::string(kValueLabelWords[static_cast<std::size_t>(style.pie_format)]);
    case GraphField::kGrids: return std::string(kGridWords[static_cast<std::size_t>(style.grids)]);
    case GraphField::kAlternateTic: return std::string(kYesNoWords[style.alternate_tic ? 0 : 1]);
  }
  return {};
}

bool GraphDialog(modules::ProgramState& state, const GraphDialogHooks& hooks, modules::GraphSettings& settings) {
  return Dialog(state, hooks, settings).Run();
}

}  // namespace graph
