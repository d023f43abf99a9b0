/*
 * Shows a list of strings as a lettered vertical menu and turns the key that ends it into a
 * choice: an entry's number or, with paging, a page code. ListPicker builds a temporary menu tree,
 * runs it under its own mouse table, then restores the table and disposes of the tree. It returns
 * true when cancelled, and `choice` is set only when it returns false.
 */
#include "frame/list_picker.h"

#include <algorithm>

#include "frame/help_viewer.h"
#include "platform/scan_codes.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"

namespace frame {
namespace {

constexpr int kListColumn = 5;
constexpr int kListRow = 6;
constexpr std::string_view kPgUpTitle = "PgUp <";
constexpr std::string_view kPgDnTitle = "> PgDn";

// Left button chooses, right button turns the page, both leave.
constexpr display::MouseTable kListMouse{
    2000, 10, {platform::KeyPair{ui::kKeyCodeEnter, false}, platform::KeyPair{platform::scan::kPgDn, true},
               platform::KeyPair{ui::kKeyCodeEsc, false}}};

}  // namespace

// Numbers start at 1: 3 with "Sales" gives "C Sales", and 26 gives the last letter, Z.
std::string ListPickerItemText(int number, std::string_view entry) {
  std::string text(1, static_cast<char>('A' + number - 1));
  text += ' ';
  text += entry;
  return text;
}

bool ListPicker(Program& program, const std::vector<std::string>& entries, std::string_view title, bool paging,
                int& choice) {
  modules::ProgramState& state = program.state;
  // Entries beyond the limit are not shown. An empty list counts as cancelled.
  const int count = std::min(static_cast<int>(entries.size()), kListPickerMaxEntries);
  if (count == 0) return true;

  ui::KeySet exit_keys;
  exit_keys.set(ui::kKeyCodeF1);
  std::string shown_title(title);
  if (paging) {
    exit_keys.set(ui::kKeyCodePgUp);
    exit_keys.set(ui::kKeyCodePgDn);
    // "Names" becomes "PgUp <Names> PgDn".
    shown_title = std::string(kPgUpTitle) + shown_title + std::string(kPgDnTitle);
  }
  ui::MenuSystem* tree = state.menus.NewMenuSystem(exit_keys);
  // Nothing has been changed yet, so there is nothing to restore.
  if (tree == nullptr) return true;
  state.menus.NewMenu(kListColumn, kListRow, 0, ui::MenuKind::VerticalList, ui::kDoubleFrame,
                      state.config.GetMenuColours(), shown_title);
  for (int number = 1; number <= count; ++number) {
    state.menus.AddMenuItem(ListPickerItemText(number, entries[static_cast<std::size_t>(number - 1)]), number, 1,
                            static_cast<std::uint32_t>(number), "");
  }
  state.menus.EndMenu();
  state.menus.ResetMenus(tree);

  const display::MouseTable saved_mouse = state.mouse_table;
  state.mouse_table = kListMouse;
  // The menu draws into the grid; the screen is shown before each key.
  const ui::KeySource keys = [&](std::uint8_t& code) {
    program.console.Present();
    return state.menu_keys && state.menu_keys(code);
  };
  // Stays true for Esc and for any ending not matched below.
  bool cancelled = true;
  for (;;) {
    std::uint8_t key = 0;
    const std::uint32_t value = state.menus.RunMenu(tree, keys, key);
    if (key == ui::kKeyCodeF1) {
      ShowHelp(program);
      // Runs the same tree again, so help does not end the list.
      continue;
    }
    if (key == ui::kKeyCodePgUp && paging) {
      choice = kListPickerPgUp;
      cancelled = false;
    } else if (key == ui::kKeyCodePgDn && paging) {
      choice = kListPickerPgDn;
      cancelled = false;
    } else if (key == ui::kKeyCodeEnter && value >= 1 && value <= static_cast<std::uint32_t>(count)) {
      // Each item was added with its number as value, so the value serves directly as the choice.
      // Enter with a value outside 1 to count leaves the list cancelled.
      choice = static_cast<int>(value);
      cancelled = false;
    }
    break;
  }
  state.mouse_table = saved_mouse;
  // Copied before CloseMenus, while the list is still open, and handed to KeepLastScreen once the
  // tree is gone.
  const std::vector<platform::Cell> last_screen = ScreenCells(program);
  state.menus.CloseMenus(tree, false);
  state.menus.DisposeMenuSystem(tree);
  KeepLastScreen(program, last_screen);
  return cancelled;
}

}  // namespace frame
