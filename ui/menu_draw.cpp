// Menu geometry and drawing. Menus are clipped to the screen, never drawn
// outside it.
#include <algorithm>

#include "ui/menu.h"

namespace ui {
namespace {

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

platform::Rect Box(const Menu& menu) { return platform::Rect{menu.x1, menu.y1, menu.x2, menu.y2}; }

}  // namespace

void MenuLibrary::CutToScreen(Menu& menu) const {
  menu.x2 = std::min(menu.x2, Byte(layer_.Columns()));
  menu.y2 = std::min(menu.y2, Byte(layer_.Rows()));
}

void MenuLibrary::WidenForItem(Menu& menu, const MenuItem& added) {
  int border = menu.Border();
  int x2 = menu.x2;
  if (menu.kind == MenuKind::HorizontalBar) {
    const MenuItem& last = menu.items.back();
    x2 = std::max(x2, menu.x1 + last.position + static_cast<int>(last.text.Size()) + border);
  } else {
    menu.y2 = Byte(menu.y2 + 1);
    x2 = std::max(x2, menu.x1 + static_cast<int>(added.text.Size()) + 4 * border - 1);
  }
  menu.x2 = Byte(x2);
  CutToScreen(menu);
}

void MenuLibrary::DrawMenu(const MenuSystem& tree, Menu& menu) {
  platform::ScreenGrid& grid = layer_.Grid();
  CutToScreen(menu);
  platform::Rect box = Box(menu);
  if (!menu.under.Save(grid, box)) {
    failed_ = true;
    return;
  }
  grid.Fill(box, ' ', menu.colours[kMenuTextColour]);
  if (menu.description_row != 0) {
    platform::Rect row{1, menu.description_row, layer_.Columns(), menu.description_row};
    if (!menu.line.Save(grid, row)) {
      failed_ = true;
      return;
    }
    grid.Fill(row, ' ', menu.colours[kMenuDescriptionColour]);
  }
  if (!menu.unframed) {
    layer_.DrawFrame(box, menu.frame_set, menu.colours[kMenuFrameColour]);
    if (!menu.title.Empty()) {
      int width = menu.x2 - menu.x1 + 1;
      int length = static_cast<int>(menu.title.Size());
      std::string_view title = menu.title.View();
      int column = menu.x1;
      if (length > width) {
        title = title.substr(0, static_cast<std::size_t>(std::max(width, 0)));
      } else {
        column += (width - length) / 2;
      }
      layer_.WriteText(column, menu.y1, title, menu.colours[kMenuTitleColour]);
    }
  }
  for (int index = 0; index < static_cast<int>(menu.items.size()); ++index) DrawItem(tree, menu, index);
}

void MenuLibrary::DrawItem(const MenuSystem& tree, Menu& menu, int index) {
  const MenuItem& item = menu.items[static_cast<std::size_t>(index)];
  int border = menu.Border();
  std::string text;
  int column = 0;
  int row = 0;
  int pick = item.pick_index;  // 1-based within the displayed text; 0 = none
  if (menu.kind == MenuKind::HorizontalBar) {
    text = item.text.View();
    column = menu.x1 + item.position;
    row = menu.y1 + border;
  } else {
    int width = menu.unframed ? menu.x2 - menu.x1 + 1 : menu.x2 - menu.x1 - 1;
    text = menu.unframed ? std::string(item.text.View()) : " " + std::string(item.text.View());
    if (static_cast<int>(text.size()) < width) text.resize(static_cast<std::size_t>(width), ' ');
    column = menu.x1 + border;
    row = menu.y1 + item.position;
    if (pick != 0) pick += border;
  }
  if (row > layer_.Rows()) return;
  if (tree.item_text_hook) text = tree.item_text_hook(text, item.value);
  int room = std::max(layer_.Columns() - column + 1, 0);
  if (static_cast<int>(text.size()) > room) text.resize(static_cast<std::size_t>(room));
  if (index == menu.current) {
    layer_.WriteText(column, row, text, menu.colours[kMenuSelectBarColour]);
    if (menu.description_row != 0) {
      std::string description(item.description.View());
      description.resize(static_cast<std::size_t>(std::max(layer_.Columns(), static_cast<int>(description.size()))),
                         ' ');
      layer_.WriteText(1, menu.description_row, description, menu.colours[kMenuDescriptionColour]);
    }
    return;
  }
  layer_.WriteText(column, row, text, menu.colours[kMenuTextColour]);
  if (item.pick_index != 0 && pick <= static_cast<int>(text.size()))
    layer_.Grid().Put(column + pick - 1, row, static_cast<std::uint8_t>(text[static_cast<std::size_t>(pick - 1)]),
                      menu.colours[kMenuPickLetterColour]);
}

void MenuLibrary::EraseMenu(Menu& menu) {
  // The description row was saved after the box was filled, so it goes back
  // first: a row that crosses the box then leaves no trace of the menu.
  platform::ScreenGrid& grid = layer_.Grid();
  menu.line.Restore(grid);
  menu.under.Restore(grid);
}

void MenuLibrary::Highlight(const MenuSystem& tree, Menu& menu, int index) {
  if (index < 0 || index >= static_cast<int>(menu.items.size())) return;
  int old = menu.current;
  menu.current = index;
  if (old != index && old >= 0) DrawItem(tree, menu, old);
  DrawItem(tree, menu, index);
}

}  // namespace ui
