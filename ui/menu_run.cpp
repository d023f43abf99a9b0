// Running a menu tree: keys become actions by the current menu's kind and its
// parent's kind; actions move the highlight, open and close sub-menus, or end
// the run with a value.
#include <new>

#include "ui/menu.h"
#include "ui/text_utils.h"

namespace ui {

enum class MenuLibrary::Action {
  kPrevious,             // highlight the previous item (wrapping)
  kNext,                 // highlight the next item (wrapping)
  kParentPrevious,       // close this menu, step back in the parent, open its sub-menu
  kParentNext,           // close this menu, step on in the parent, open its sub-menu
  kFirst,                // highlight the first item
  kLast,                 // highlight the last item
  kExit,                 // an exit key: return the highlighted item's value
  kChoose,               // open the highlighted item's sub-menu, or return its value
  kEscape,               // close a sub-menu; at the root, return the highlighted value
  kConsumed,             // a key with no effect here
  kUnmapped,             // not a menu key: try it as a pick letter
};

MenuLibrary::Action MenuLibrary::Translate(const MenuSystem& tree, std::uint8_t code) const {
  const Menu& menu = *tree.Current();
  const Menu* parent = tree.Parent();
  bool parent_is_bar = parent != nullptr && parent->kind == MenuKind::HorizontalBar;
  bool parent_is_list = parent != nullptr && parent->kind == MenuKind::VerticalList;
  bool has_sub_menu = menu.current >= 0 && menu.items[static_cast<std::size_t>(menu.current)].sub_menu != nullptr;
  bool in_bar = menu.kind == MenuKind::HorizontalBar;
  // Crossing keys: in a list, Left and Right step along a parent bar, or else
  // open the highlighted item's sub-menu; in a bar, Up and Down open the
  // sub-menu, or else step along a parent list.
  auto list_crossing = [&](Action step) {
    if (parent_is_bar) return step;
    return has_sub_menu ? Action::kChoose : Action::kConsumed;
  };
  auto bar_crossing = [&](Action step) {
    if (has_sub_menu) return Action::kChoose;
    return parent_is_list ? step : Action::kConsumed;
  };
  switch (code) {
    case kKeyCodeUp:
      return in_bar ? bar_crossing(Action::kParentPrevious) : Action::kPrevious;
    case kKeyCodeDown:
      return in_bar ? bar_crossing(Action::kParentNext) : Action::kNext;
    case kKeyCodeLeft:
      return in_bar ? Action::kPrevious : list_crossing(Action::kParentPrevious);
    case kKeyCodeRight:
      return in_bar ? Action::kNext : list_crossing(Action::kParentNext);
    case kKeyCodeHome:
      return Action::kFirst;
    case kKeyCodeEnd:
      return Action::kLast;
    case kKeyCodeEnter:
      return Action::kChoose;
    case kKeyCodeEsc:
      return Action::kEscape;
    default:
      return tree.exit_keys.test(code) ? Action::kExit : Action::kUnmapped;
  }
}

std::uint32_t MenuLibrary::RunMenu(MenuSystem* tree, const KeySource& keys, std::uint8_t& key) {
  key = 0;
  if (failed_ || tree == nullptr || !tree->root) return 0;
  platform::ScreenGrid& grid = layer_.Grid();
  platform::CursorShape saved_shape = grid.Shape();
  grid.SetCursorShape(platform::CursorShape::Hidden);
  if (!tree->shown) {
    tree->open.clear();
    if (PushMenu(*tree, *tree->root)) DrawMenu(*tree, *tree->root);
    tree->shown = true;
  }
  std::uint32_t value = 0;
  for (;;) {
    if (failed_ || tree->open.empty()) {
      value = 0;
      key = 0;
      break;
    }
    std::uint8_t code = 0;
    if (!keys || !keys(code)) {
      value = 0;
      key = kKeyCodeEsc;
      break;
    }
    key = code;
    Action action = Translate(*tree, code);
    if (action == Action::kUnmapped) {
      if (!TryPickLetter(*tree, code)) continue;
      key = kKeyCodeEnter;
      action = Action::kChoose;
    }
    if (Perform(*tree, action, value)) break;
  }
  grid.SetCursorShape(saved_shape);
  return value;
}

bool MenuLibrary::TryPickLetter(MenuSystem& tree, std::uint8_t code) {
  if (code < 32 || code > 127) return false;
  char wanted = UpperChar(static_cast<char>(code));
  Menu& menu = *tree.Current();
  for (int index = 0; index < static_cast<int>(menu.items.size()); ++index) {
    const MenuItem& item = menu.items[static_cast<std::size_t>(index)];
    std::string_view text = item.text.View();
    if (item.pick_index == 0 || item.pick_index > text.size()) continue;
    if (UpperChar(text[item.pick_index - 1u]) != wanted) continue;
    Highlight(tree, menu, index);
    return true;
  }
  return false;
}

// Returns true when the action ends the run, with `value` set.
bool MenuLibrary::Perform(MenuSystem& tree, Action action, std::uint32_t& value) {
  Menu& menu = *tree.Current();
  int count = static_cast<int>(menu.items.size());
  MenuItem* item = menu.CurrentItem();
  switch (action) {
    case Action::kPrevious:
      if (count > 0) Highlight(tree, menu, menu.current <= 0 ? count - 1 : menu.current - 1);
      return false;
    case Action::kNext:
      if (count > 0) Highlight(tree, menu, menu.current + 1 >= count ? 0 : menu.current + 1);
      return false;
    case Action::kParentPrevious:
      StepParent(tree, -1);
      return false;
    case Action::kParentNext:
      StepParent(tree, +1);
      return false;
    case Action::kFirst:
      Highlight(tree, menu, 0);
      return false;
    case Action::kLast:
      Highlight(tree, menu, count - 1);
      return false;
    case Action::kExit:
      value = item != nullptr ? item->value : 0;
      return true;
    case Action::kChoose:
      if (item == nullptr) return false;
      if (item->sub_menu) {
        OpenSubMenu(tree, *item->sub_menu);
        return false;
      }
      value = item->value;
      return true;
    case Action::kEscape:
      if (tree.open.size() > 1) {
        EraseMenu(menu);
        PopMenu(tree);
        return false;
      }
      value = item != nullptr ? item->value : 0;
      return true;
    case Action::kConsumed:
    case Action::kUnmapped:
      return false;
  }
  return false;
}

void MenuLibrary::StepParent(MenuSystem& tree, int direction) {
  if (tree.open.size() < 2) return;
  EraseMenu(*tree.Current());
  PopMenu(tree);
  Menu& parent = *tree.Current();
  int count = static_cast<int>(parent.items.size());
  if (count == 0) return;
  int index = parent.current + direction;
  if (index < 0) index = count - 1;
  if (index >= count) index = 0;
  Highlight(tree, parent, index);
  if (MenuItem* item = parent.CurrentItem(); item->sub_menu) OpenSubMenu(tree, *item->sub_menu);
}

void MenuLibrary::OpenSubMenu(MenuSystem& tree, Menu& sub_menu) {
  // Pushed before it is drawn, so that a drawing cut short by a failed
  // allocation is still erased by CloseMenus.
  if (PushMenu(tree, sub_menu)) DrawMenu(tree, sub_menu);
}

void MenuLibrary::CloseMenus(MenuSystem* tree, bool reset) {
  if (tree == nullptr) return;
  while (!tree->open.empty()) {
    EraseMenu(*tree->open.back());
    tree->open.pop_back();
  }
  tree->shown = false;
  if (reset) ResetMenus(tree);
}

void MenuLibrary::HideMenus(MenuSystem* tree, std::vector<Menu*>& list) {
  list.clear();
  if (tree == nullptr) return;
  for (auto menu = tree->open.rbegin(); menu != tree->open.rend(); ++menu) EraseMenu(**menu);
  try {
    list.assign(tree->open.begin(), tree->open.end());
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
}

void MenuLibrary::ShowMenus(MenuSystem* tree, std::vector<Menu*>& list) {
  if (!failed_ && tree != nullptr)
    for (Menu* menu : list) DrawMenu(*tree, *menu);
  list.clear();
}

}  // namespace ui
