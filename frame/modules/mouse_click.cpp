#include "frame/modules/mouse_click.h"

#include <cstdlib>

#include "display/grid.h"
#include "macro/key_names.h"
#include "ui/menu.h"

namespace modules {

namespace {

// The item of `menu` drawn at the position, or -1.
int ItemAt(const ui::Menu& menu, int column, int row) {
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const ui::MenuItem& item = menu.items[i];
    const int length = static_cast<int>(item.text.View().size());
    if (menu.kind == ui::MenuKind::HorizontalBar) {
      const int first = menu.x1 + item.position;
      if (row == menu.y1 + menu.Border() && column >= first && column < first + length) return static_cast<int>(i);
    } else if (row == menu.y1 + item.position && column >= menu.x1 + menu.Border() &&
               column <= menu.x2 - menu.Border()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool MenuClickKeys(const ui::MenuSystem& tree, int column, int row, std::vector<platform::KeyPair>& keys) {
  // The top menu first: it covers the ones below it.
  for (std::size_t depth = tree.open.size(); depth-- > 0;) {
    const ui::Menu& menu = *tree.open[depth];
    const int index = ItemAt(menu, column, row);
    if (index < 0) continue;
    const ui::MenuItem& item = menu.items[static_cast<std::size_t>(index)];
    if (item.pick_index == 0 || item.pick_index > item.text.View().size()) return false;
    keys.assign(tree.open.size() - 1 - depth, macro::kKeyEsc);
    keys.push_back(platform::KeyPair{static_cast<std::uint8_t>(item.text.View()[item.pick_index - 1]), false});
    return true;
  }
  return false;
}

bool PointerKeys(const ProgramState& state, int column, int row, std::vector<platform::KeyPair>& keys) {
  model::CellAddress target;
  if (state.grid == nullptr || !state.grid->CellAtScreen(column, row, target)) return false;
  const model::WorksheetSettings& settings = state.worksheet.settings;
  const model::CellAddress current = settings.currentCell;
  const int across = model::ColumnOf(target, settings.view) - model::ColumnOf(current, settings.view);
  const int down = model::RowOf(target, settings.view) - model::RowOf(current, settings.view);
  keys.assign(static_cast<std::size_t>(std::abs(across)), across > 0 ? macro::kKeyRight : macro::kKeyLeft);
  keys.insert(keys.end(), static_cast<std::size_t>(std::abs(down)), down > 0 ? macro::kKeyDown : macro::kKeyUp);
  return true;
}

}  // namespace

void MouseClick(platform::KeyPair& key) {
  if (key == kRightButtonKey) key = platform::KeyPair{'/', false};
}

bool LeftClickKeys(const ProgramState& state, int column, int row, std::vector<platform::KeyPair>& keys) {
  keys.clear();
  if (state.menu_active) return state.main_menu != nullptr && MenuClickKeys(*state.main_menu, column, row, keys);
  return PointerKeys(state, column, row, keys);
}

void InstallMouseClick(ProgramState& state) { state.entries.mouse_click = [](platform::KeyPair& key) { MouseClick(key); }; }

}  // namespace modules
