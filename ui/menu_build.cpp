// Building, resetting and freeing menu trees.
#include <algorithm>
#include <new>

#include "ui/menu.h"

namespace ui {
namespace {

// One node of the open-menu stack: the menu and the next node.
constexpr std::size_t kStackNodeSize = 2 * sizeof(void*);

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

void ResetMenu(Menu& menu) {
  menu.current = menu.items.empty() ? -1 : 0;
  for (MenuItem& item : menu.items)
    if (item.sub_menu) ResetMenu(*item.sub_menu);
}

}  // namespace

bool MenuLibrary::Reserve(std::size_t bytes) {
  if (!HeapHasRoom(bytes)) failed_ = true;
  return !failed_;
}

bool MenuLibrary::CopyText(std::string_view text, HeapText& copy) {
  if (!copy.Assign(text)) failed_ = true;
  return !failed_;
}

bool MenuLibrary::PushMenu(MenuSystem& tree, Menu& menu) {
  if (!Reserve(kStackNodeSize)) return false;
  try {
    tree.open.push_back(&menu);
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
  return !failed_;
}

void MenuLibrary::PopMenu(MenuSystem& tree) {
  if (!tree.open.empty()) tree.open.pop_back();
}

MenuSystem* MenuLibrary::NewMenuSystem(const KeySet& exit_keys, ItemTextHook item_text_hook) {
  if (failed_ || !Reserve(sizeof(MenuSystem) + kStackNodeSize)) return nullptr;
  std::unique_ptr<MenuSystem> tree(new (std::nothrow) MenuSystem);
  if (!tree) {
    failed_ = true;
    return nullptr;
  }
  tree->exit_keys = exit_keys;
  tree->item_text_hook = std::move(item_text_hook);
  try {
    trees_.push_back(std::move(tree));
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return nullptr;
  }
  building_ = trees_.back().get();
  return building_;
}

void MenuLibrary::NewMenu(int x, int y, int description_row, MenuKind kind, const FrameSet& frame_set,
                          const MenuColours& colours, std::string_view title) {
  if (failed_ || building_ == nullptr) return;
  MenuSystem& tree = *building_;
  // A new menu hangs from the item added last to the menu being built; with
  // no such item (or one that already has a sub-menu, or a root already
  // finished) there is nowhere to put it, and the tree is unusable.
  Menu* parent = tree.Current();
  MenuItem* anchor = parent != nullptr ? parent->CurrentItem() : nullptr;
  bool fits = parent == nullptr ? !tree.root : (anchor != nullptr && !anchor->sub_menu);
  if (!fits) {
    failed_ = true;
    return;
  }
  if (!Reserve(sizeof(Menu))) return;
  std::unique_ptr<Menu> menu(new (std::nothrow) Menu);
  if (!menu) {
    failed_ = true;
    return;
  }
  menu->unframed = IsNoFrame(frame_set);
  int border = menu->Border();
  menu->x1 = Byte(x);
  menu->y1 = Byte(y);
  menu->x2 = Byte(x + 3 * border);
  menu->y2 = Byte(kind == MenuKind::HorizontalBar ? y + 2 * border : y + 2 * border - 1);
  menu->description_row = Byte(description_row);
  menu->kind = kind;
  menu->frame_set = frame_set;
  for (std::size_t i = 0; i < colours.size(); ++i) menu->colours[i] = layer_.StoredColour(colours[i]);
  if (!CopyText(title, menu->title)) return;
  CutToScreen(*menu);
  if (!PushMenu(tree, *menu)) return;
  if (anchor != nullptr) {
    anchor->sub_menu = std::move(menu);
  } else {
    tree.root = std::move(menu);
  }
}

void MenuLibrary::AddMenuItem(std::string_view text, int position, int pick_index, std::uint32_t value,
                              std::string_view description) {
  if (failed_ || building_ == nullptr) return;
  Menu* menu = building_->Current();
  if (menu == nullptr) return;
  if (!Reserve(sizeof(MenuItem))) return;
  MenuItem item;
  item.position = Byte(position);
  item.pick_index = Byte(pick_index);
  item.value = value;
  if (!CopyText(text, item.text) || !CopyText(description, item.description)) return;
  auto where = menu->items.begin() + (menu->current + 1);
  try {
    menu->items.insert(where, std::move(item));
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return;
  }
  ++menu->current;
  WidenForItem(*menu, menu->items[static_cast<std::size_t>(menu->current)]);
}

void MenuLibrary::EndMenu() {
  if (failed_ || building_ == nullptr) return;
  PopMenu(*building_);
}

void MenuLibrary::ResetMenus(MenuSystem* tree) {
  if (failed_ || tree == nullptr || !tree->root) return;
  ResetMenu(*tree->root);
}

void MenuLibrary::DisposeMenuSystem(MenuSystem*& tree) {
  if (tree == nullptr) return;
  if (building_ == tree) building_ = nullptr;
  MenuSystem* target = tree;
  trees_.remove_if([target](const std::unique_ptr<MenuSystem>& made) { return made.get() == target; });
  tree = nullptr;
}

}  // namespace ui
