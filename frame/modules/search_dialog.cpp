#include "frame/modules/search_dialog.h"

#include "frame/modules/file_dialog_box.h"
#include "model/address_text.h"
#include "ui/menu_keys.h"
#include "ui/text_utils.h"

namespace modules {
namespace {

constexpr int kBoxLeft = 12, kBoxTop = 7, kBoxRight = 69;
constexpr int kBoxBottom = kBoxTop + static_cast<int>(kSearchFieldCount) + 1;
constexpr int kLabelColumn = kBoxLeft + 2;
constexpr int kLabelWidth = 14;
constexpr int kValueColumn = kLabelColumn + kLabelWidth;
constexpr int kValueWidth = kBoxRight - kValueColumn - 1;

int RowOf(SearchField field) { return kBoxTop + 1 + static_cast<int>(field); }
SearchField FieldAt(int index) { return static_cast<SearchField>(index); }

class Dialog {
 public:
  Dialog(ProgramState& state, const SearchDialogHooks& hooks)
      : state_(state), hooks_(hooks), settings_(state.search),
        box_(state, platform::Rect{kBoxLeft, kBoxTop, kBoxRight, kBoxBottom}) {}
  bool Run();

 private:
  void Draw();
  // Acts on the current field; true when the dialog ends with "Start".
  bool Act();
  bool PickLetter(char letter);

  ProgramState& state_;
  const SearchDialogHooks& hooks_;
  SearchSettings settings_;
  int current_ = 0;
  DialogBox box_;
};

void Dialog::Draw() {
  const ui::MenuColours colours = state_.config.GetMenuColours();
  platform::ScreenGrid& screen = state_.console.Grid();
  for (std::size_t i = 0; i < kSearchFieldCount; ++i) {
    const SearchField field = FieldAt(static_cast<int>(i));
    std::string label(kSearchFieldLabels[i]);
    label.resize(kLabelWidth - 1, ' ');
    const bool highlighted = static_cast<int>(i) == current_;
    screen.PutText(kLabelColumn, RowOf(field), label.data(), static_cast<int>(label.size()),
                   highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuTextColour]);
    screen.Put(kLabelColumn, RowOf(field), static_cast<std::uint8_t>(label[0]),
               highlighted ? colours[ui::kMenuSelectBarColour] : colours[ui::kMenuPickLetterColour]);
    std::string value = SearchFieldText(state_, settings_, field);
    value.resize(kValueWidth, ' ');
    screen.PutText(kValueColumn, RowOf(field), value.data(), kValueWidth, colours[ui::kMenuTextColour]);
  }
}

bool Dialog::Act() {
  const SearchField field = FieldAt(current_);
  switch (field) {
    case SearchField::kFind:
    case SearchField::kReplace: {
      if (!hooks_.edit_text) return false;
      std::string& text = field == SearchField::kFind ? settings_.find : settings_.replace;
      std::string edited = text;
      const int max_length = field == SearchField::kFind ? kFindTextMax : kReplaceTextMax;
      if (!hooks_.edit_text(kValueColumn, RowOf(field), kValueWidth, max_length, edited)) text = edited;
      return false;
    }
    case SearchField::kIgnoreCase:
      settings_.ignore_case = !settings_.ignore_case;
      return false;
    case SearchField::kDirection:
      settings_.by_column = !settings_.by_column;
      return false;
    case SearchField::kBlock: {
      if (!hooks_.point_block) return false;
      model::Block block = settings_.block;
      box_.Close();
      if (!hooks_.point_block(block)) settings_.block = model::Normalised(block);
      box_.Open();
      return false;
    }
    case SearchField::kStart:
      if (!settings_.find.empty()) return true;
      current_ = static_cast<int>(SearchField::kFind);
      return false;
  }
  return false;
}

bool Dialog::PickLetter(char letter) {
  for (std::size_t i = 0; i < kSearchFieldCount; ++i) {
    if (ui::UpperChar(kSearchFieldLabels[i].front()) == ui::UpperChar(letter)) {
      current_ = static_cast<int>(i);
      return Act();
    }
  }
  return false;
}

bool Dialog::Run() {
  if (!box_.IsOpen()) return false;
  constexpr int count = static_cast<int>(kSearchFieldCount);
  bool started = false;
  for (;;) {
    if (!box_.IsOpen()) break;  // the box could not be had again after pointing
    Draw();
    state_.console.Present();
    platform::KeyPair key;
    // Keys that ran out for good leave the box on screen as it was.
    if (!state_.read_key || !state_.read_key(key)) {
      box_.Keep();
      return false;
    }
    const std::uint8_t code = ui::FoldKeyCode(key);
    const SearchField field = FieldAt(current_);
    const bool choice = field == SearchField::kIgnoreCase || field == SearchField::kDirection;
    if (code == ui::kKeyCodeEsc) break;
    if (code == ui::kKeyCodeUp) {
      current_ = (current_ + count - 1) % count;
    } else if (code == ui::kKeyCodeDown) {
      current_ = (current_ + 1) % count;
    } else if (code == ui::kKeyCodeHome) {
      current_ = 0;
    } else if (code == ui::kKeyCodeEnd) {
      current_ = count - 1;
    } else if (code == ui::kKeyCodeEnter || (choice && (code == ui::kKeyCodeLeft || code == ui::kKeyCodeRight ||
                                                        code == ' '))) {
      started = Act();
    } else if (!key.extended && key.code > ' ' && key.code < 0x7F) {
      started = PickLetter(static_cast<char>(key.code));
    }
    if (started) break;
  }
  box_.Close();
  if (started) state_.search = settings_;
  return started;
}

}  // namespace

std::string SearchFieldText(ProgramState& state, const SearchSettings& settings, SearchField field) {
  switch (field) {
    case SearchField::kFind: return settings.find;
    case SearchField::kReplace: return settings.replace;
    case SearchField::kIgnoreCase: return std::string(kYesNoWords[settings.ignore_case ? 0 : 1]);
    case SearchField::kDirection: return std::string(kDirectionWords[settings.by_column ? 1 : 0]);
    case SearchField::kBlock:
      return model::BlockText(settings.block, state.Settings().view, 0, 0, &state.worksheet.names);
    case SearchField::kStart: return {};
  }
  return {};
}

bool SearchDialog(ProgramState& state, const SearchDialogHooks& hooks) {
  Dialog dialog(state, hooks);
  return dialog.Run();
}

}  // namespace modules
