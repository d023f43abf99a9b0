/*
 * Runs a modal loop over a column of fields: each pass redraws the rows, waits for one key and
 * turns it into a move, a clear or an action. The dialog knows nothing of the settings themselves;
 * the hooks supply the value texts and carry out the changes, and the full redraw makes their
 * effect visible. An action that returns true ends the loop with its field's index, while every
 * other ending gives -1.
 */
#include "frame/modules/data/field_dialog.h"

#include <algorithm>

#include "ui/menu_keys.h"
#include "ui/text_utils.h"

namespace data {
namespace {

constexpr int kBoxLeft = 12, kBoxRight = 69;
constexpr int kBoxTop = 4;
constexpr std::uint8_t kKeyCodeDel = 83 + ui::kExtendedKeyOffset;

// The two extra columns keep labels and values apart. With "Direction" (9) as the widest label
// this gives 11, so values start at column 12 + 2 + 11 = 25.
int LabelWidth(const std::vector<DialogField>& fields) {
  std::size_t widest = 0;
  for (const DialogField& field : fields) widest = std::max(widest, field.label.size());
  return static_cast<int>(widest) + 2;
}

// Three fields take rows 5 to 7, with the frame on rows 4 and 8.
platform::Rect BoxOf(std::size_t fields) {
  return platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxTop + static_cast<int>(fields) + 1};
}

}  // namespace

// The value column and the box are computed from fields_, not from the parameter, which has been
// moved from by then; this relies on fields_ being declared before them.
FieldDialog::FieldDialog(modules::ProgramState& state, std::string_view title, std::vector<DialogField> fields,
                         FieldDialogHooks hooks)
    : state_(state),
      fields_(std::move(fields)),
      hooks_(std::move(hooks)),
      value_column_(kBoxLeft + 2 + LabelWidth(fields_)),
      box_(state, BoxOf(fields_.size()), title) {}

// A field without a pick of its own needs a label that is not empty.
char FieldDialog::PickOf(const DialogField& field) const {
  return ui::UpperChar(field.pick != 0 ? field.pick : field.label.front());
}

void FieldDialog::Draw() {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  platform::ScreenGrid& screen = state_.console.Grid();
  const int label_width = value_column_ - kBoxLeft - 2;
  const int value_width = kBoxRight - value_column_;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const int row = kBoxTop + 1 + static_cast<int>(i);
    const bool highlighted = static_cast<int>(i) == current_;
    std::string label(fields_[i].label);
    label.resize(static_cast<std::size_t>(label_width - 1), ' ');
    const std::uint8_t label_colour = highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuTextColour];
    screen.PutText(kBoxLeft + 2, row, label.data(), static_cast<int>(label.size()), label_colour);
    const char pick = PickOf(fields_[i]);
    // The search is for the upper-case letter, so "1st Key" with pick K marks the K. When the
    // label lacks it, the index falls back to the last padding blank.
    const std::size_t at = std::min(label.find(pick), label.size() - 1);
    screen.Put(kBoxLeft + 2 + static_cast<int>(at), row, static_cast<std::uint8_t>(label[at]),
               highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuPickLetterColour]);
    std::string value = hooks_.value ? hooks_.value(static_cast<int>(i)) : std::string();
    // Padding to the full width wipes what a longer earlier value left behind; a value that is too
    // long is cut before the frame.
    value.resize(static_cast<std::size_t>(value_width), ' ');
    screen.PutText(value_column_, row, value.data(), value_width, colours[ui::kMenuTextColour]);
  }
}

// Needs at least one field, since the current one is indexed and the moves divide by the count.
int FieldDialog::Run() {
  const int count = static_cast<int>(fields_.size());
  for (;;) {
    // An action that hid the box and did not show it again ends the dialog here.
    if (!box_.IsOpen()) return -1;
    Draw();
    state_.console.Present();
    platform::KeyPair key;
    // Keys that ran out for good leave the box on the screen as it was.
    if (!state_.read_key || !state_.read_key(key)) {
      box_.Keep();
      return -1;
    }
    const std::uint8_t code = ui::FoldKeyCode(key);
    const bool choice = fields_[static_cast<std::size_t>(current_)].choice;
    int acted = -1;
    if (code == ui::kKeyCodeEsc) break;
    if (code == ui::kKeyCodeUp) {
      // Adding count first keeps the remainder from going negative: with 5 fields, Up from 0 gives
      // 4.
      current_ = (current_ + count - 1) % count;
    } else if (code == ui::kKeyCodeDown) {
      current_ = (current_ + 1) % count;
    } else if (code == ui::kKeyCodeHome) {
      current_ = 0;
    } else if (code == ui::kKeyCodeEnd) {
      current_ = count - 1;
    } else if (code == kKeyCodeDel) {
      if (hooks_.clear) hooks_.clear(current_);
    } else if (code == ui::kKeyCodeEnter ||
               (choice && (code == ui::kKeyCodeLeft || code == ui::kKeyCodeRight || code == ' '))) {
      acted = current_;
    } else if (!key.extended && key.code > ' ' && key.code < 0x7F) {
      // When two fields share a pick letter, the upper one wins.
      for (int i = 0; i < count; ++i) {
        if (PickOf(fields_[static_cast<std::size_t>(i)]) == ui::UpperChar(static_cast<char>(key.code))) {
          current_ = acted = i;
          break;
        }
      }
    }
    if (acted >= 0 && hooks_.act && hooks_.act(acted)) {
      box_.Close();
      return acted;
    }
  }
  box_.Close();
  return -1;
}

}  // namespace data
