// Menu trees: horizontal bars and vertical lists of items, each item
// optionally leading to a sub-menu, driven by the cursor keys, Home, End,
// Enter, Esc and highlighted pick letters, with an optional description row
// for the highlighted item.
//
// A tree is built once, in nesting order:
//   NewMenuSystem; NewMenu; AddMenuItem ...; [NewMenu; AddMenuItem ...; EndMenu] ...; EndMenu; ResetMenus
// (a NewMenu hangs the new menu from the item added last), then run any
// number of times with RunMenu, closed with CloseMenus and disposed with
// DisposeMenuSystem. Only one tree is under construction at a time.
//
// Every allocation goes through the shared heap (TryAlloc) or is checked
// against it first;
// when one fails, the library error flag is set and from then on building,
// running and showing do nothing and RunMenu returns 0 with key 0. Closing
// and disposing still work, so that the screen is put back and the memory
// freed. Nothing is reported on screen by the library.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu_keys.h"
#include "ui/screen_layer.h"
#include "ui/window_heap.h"

namespace ui {

enum class MenuKind : std::uint8_t { VerticalList = 0, HorizontalBar = 1 };

// The six menu colours, in the order a configuration record holds them.
enum MenuColour : std::size_t {
  kMenuFrameColour,
  kMenuTitleColour,
  kMenuTextColour,
  kMenuSelectBarColour,
  kMenuPickLetterColour,
  kMenuDescriptionColour,
  kMenuColourCount,
};
using MenuColours = std::array<std::uint8_t, kMenuColourCount>;

// Called with (displayed text, item value); returns the text to display in
// its place. The setup program shows each setting's current value with it.
using ItemTextHook = std::function<std::string(std::string_view text, std::uint32_t value)>;

struct Menu;

struct MenuItem {
  std::uint8_t position = 0;    // columns right of x1 (bar) or rows below y1 (list)
  std::uint8_t pick_index = 0;  // 1-based position of the pick letter in text; 0 = none
  std::uint32_t value = 0;      // what the menu returns when the item is chosen
  HeapText text;
  HeapText description;
  std::unique_ptr<Menu> sub_menu;
};

struct Menu {
  std::uint8_t x1 = 1, y1 = 1, x2 = 1, y2 = 1;
  std::uint8_t description_row = 0;  // 0 = none
  MenuKind kind = MenuKind::VerticalList;
  FrameSet frame_set = kSingleSideFrame;
  MenuColours colours{};
  bool unframed = false;
  HeapText title;
  std::vector<MenuItem> items;
  int current = -1;  // index of the highlighted item; -1 when there is none
  SavedCells under;  // the cells under the box while the menu is drawn
  SavedCells line;   // the whole description row while the menu is drawn

  int Border() const { return unframed ? 0 : 1; }
  MenuItem* CurrentItem() { return current >= 0 ? &items[static_cast<std::size_t>(current)] : nullptr; }
};

struct MenuSystem {
  std::unique_ptr<Menu> root;
  std::vector<Menu*> open;  // the root and the chain of open sub-menus, top last
  ItemTextHook item_text_hook;
  KeySet exit_keys;
  bool shown = false;

  Menu* Current() const { return open.empty() ? nullptr : open.back(); }
  // The menu below the current one on the open stack, or none.
  Menu* Parent() const { return open.size() < 2 ? nullptr : open[open.size() - 2]; }
};

class MenuLibrary {
 public:
  explicit MenuLibrary(ScreenLayer& layer) : layer_(layer) {}
  MenuLibrary(const MenuLibrary&) = delete;
  MenuLibrary& operator=(const MenuLibrary&) = delete;

  // The library error flag.
  bool Failed() const { return failed_; }

  // Makes a tree (owned by the library until DisposeMenuSystem) and makes
  // it the tree under construction. None when the record cannot be had.
  MenuSystem* NewMenuSystem(const KeySet& exit_keys, ItemTextHook item_text_hook = {});
  void NewMenu(int x, int y, int description_row, MenuKind kind, const FrameSet& frame_set,
               const MenuColours& colours, std::string_view title);
  void AddMenuItem(std::string_view text, int position, int pick_index, std::uint32_t value,
                   std::string_view description);
  void EndMenu();
  // Makes the first item of every menu of the tree current.
  void ResetMenus(MenuSystem* tree);

  // Runs the tree until an item is chosen, an exit key is pressed or Esc
  // leaves the root; returns the chosen item's value, `key` the last key
  // read (Esc 27, an exit key, or Enter 13 also for a pick letter). The
  // menus stay on screen. When the key source ends, the run ends as if
  // cancelled: value 0, key Esc.
  std::uint32_t RunMenu(MenuSystem* tree, const KeySource& keys, std::uint8_t& key);
  // Erases every open menu from the top down; with reset, ResetMenus too.
  void CloseMenus(MenuSystem* tree, bool reset);
  // Frees the tree and everything in it without drawing; `tree` becomes none.
  void DisposeMenuSystem(MenuSystem*& tree);
  // Erases the open menus from the top down, leaving the open stack as it
  // is; `list` receives them root first, for ShowMenus.
  void HideMenus(MenuSystem* tree, std::vector<Menu*>& list);
  // Draws the menus of `list` again, root first, and empties the list.
  void ShowMenus(MenuSystem* tree, std::vector<Menu*>& list);

 private:
  bool Reserve(std::size_t bytes);
  bool CopyText(std::string_view text, HeapText& copy);
  bool PushMenu(MenuSystem& tree, Menu& menu);
  void PopMenu(MenuSystem& tree);

  // Drawing (menu_draw.cpp).
  void WidenForItem(Menu& menu, const MenuItem& item);
  void CutToScreen(Menu& menu) const;
  void DrawMenu(const MenuSystem& tree, Menu& menu);
  void DrawItem(const MenuSystem& tree, Menu& menu, int index);
  void EraseMenu(Menu& menu);
  void Highlight(const MenuSystem& tree, Menu& menu, int index);

  // Running (menu_run.cpp).
  enum class Action;
  Action Translate(const MenuSystem& tree, std::uint8_t code) const;
  bool Perform(MenuSystem& tree, Action action, std::uint32_t& value);
  bool TryPickLetter(MenuSystem& tree, std::uint8_t code);
  void StepParent(MenuSystem& tree, int direction);
  void OpenSubMenu(MenuSystem& tree, Menu& sub_menu);

  ScreenLayer& layer_;
  bool failed_ = false;
  MenuSystem* building_ = nullptr;
  std::list<std::unique_ptr<MenuSystem>> trees_;
};

}  // namespace ui
