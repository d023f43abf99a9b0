#include "setup/program/colour_screen.h"

#include <array>
#include <string>
#include <string_view>

namespace setup {
namespace {

bool LotusStyle(SetupScreen& screen) { return screen.Record().GetMenuStyle() == MenuStyle::kLotus; }

// ---------------------------------------------------------------------------
// The colours bar.

constexpr std::string_view kDescriptionStart = "<ESC> TO MAIN MENU      Select color";

struct SubItem {
  std::string_view text;
  int item;
  std::string_view description;
};

struct BarItem {
  std::string_view text;
  int position;
  int item;
  std::string_view ending;
  int sub_column;  // 0: no sub-menu
  std::array<SubItem, 4> sub_items;
};

constexpr std::string_view kMenuFrameText = "Select color for menu frame";
constexpr std::string_view kMenuTextText = "Select color for the menu text";
constexpr std::string_view kMenuSelectText = "Select color for the moving select bar";
constexpr std::string_view kMenuPickText = "Select color for the character used to pick item";

constexpr std::array<BarItem, 9> kColourBar = {{
    {"Tierbook", 2, kItemWorksheet, " for Worksheet", 0, {}},
    {"Axes", 12, kItemAxes, " for axes and cell pointer", 0, {}},
    {"Block", 18, kItemBlock, " for highlighting blocks", 0, {}},
    {"Dialog ", 25, 0, "s for dialog boxes", 26,
     {{{"Frame", kItemDialogFrame, "Select color for dialog box frame"},
       {"Text", kItemDialogText, "Select color for dialog box text"},
       {"HiLite", kItemDialogHighlight, "Select color for dialog box highlighted text"},
       {}}}},
    {"Negative", 33, kItemNegative, " for negative cells", 0, {}},
    {"UnProtected", 43, kItemUnprotected, " for unprotected cells", 0, {}},
    {"Help", 56, kItemHelpLine, "s for help line", 0, {}},
    {"Menu", 62, 0, "s for menus", 52,
     {{{"Frame", kItemMenuFrame, kMenuFrameText},
       {"Text", kItemMenuText, kMenuTextText},
       {"Select", kItemMenuSelect, kMenuSelectText},
       {"Pick", kItemMenuPick, kMenuPickText}}}},
    {"LotusMenu", 68, 0, "s for Lotus style menus", 52,
     {{{"Text", kItemLineMenuText, kMenuTextText},
       {"Select", kItemLineMenuSelect, kMenuSelectText},
       {"Pick", kItemLineMenuPick, kMenuPickText},
       {}}}},
}};
constexpr std::size_t kLotusMenuIndex = 8;
constexpr int kSubMenuRow = 4;

ui::MenuSystem* BuildColourBar(SetupScreen& screen) {
  ui::MenuLibrary& menus = screen.Menus();
  ui::MenuSystem* tree = menus.NewMenuSystem(ui::KeySet{});
  if (tree == nullptr) return nullptr;
  menus.NewMenu(1, 2, 1, ui::MenuKind::HorizontalBar, ui::kDoubleFrame, kSetupProgramMenuColours, "COLORS");
  for (std::size_t i = 0; i < kColourBar.size(); ++i) {
    if (i == kLotusMenuIndex && !LotusStyle(screen)) continue;
    const BarItem& bar = kColourBar[i];
    const std::string description = std::string(kDescriptionStart) + std::string(bar.ending);
    menus.AddMenuItem(bar.text, bar.position, 1, static_cast<std::uint32_t>(bar.item), description);
    if (bar.sub_column == 0) continue;
    menus.NewMenu(bar.sub_column, kSubMenuRow, 1, ui::MenuKind::VerticalList, kJoiningFrame,
                  kSetupProgramMenuColours, "");
    int position = 1;
    for (const SubItem& sub : bar.sub_items) {
      if (sub.text.empty()) continue;
      menus.AddMenuItem(sub.text, position++, 1, static_cast<std::uint32_t>(sub.item), sub.description);
    }
    menus.EndMenu();
  }
  menus.EndMenu();
  menus.ResetMenus(tree);
  return tree;
}

// ---------------------------------------------------------------------------
// The mock-up.

constexpr int kHelpRow = 11;
constexpr int kMenuRow = 12;       // the plain menu line; the top of the menu box
constexpr int kLetterRow = 13;     // column letters; the menu words inside the box
constexpr int kFirstTableRow = 14;  // worksheet row 1
constexpr int kColumnWidth = 10;
constexpr int kFirstCellColumn = 4;
constexpr std::string_view kHelpText = "Global commands";
constexpr std::string_view kMenuWords = "Cell  Block  Tierbook  File  Print  Graph  Data  Quit";
constexpr int kMenuWordsColumn = 3;
constexpr std::array<int, 8> kPickColumns = {3, 9, 16, 26, 32, 39, 46, 52};

// Rows 1 to 12 of the sample table, columns A to G.
constexpr std::array<std::array<std::string_view, 7>, 12> kTable = {{
    {"Name", "Jan", "Feb", "Mar", "Apr", "May", "Jun"},
    {"Adams", "$80.00", "$95.50", "$120.00", "$64.25", "$88.00", "$102.75"},
    {"Baker", "$45.00", "$72.10", "$66.40", "$91.00", "$58.30", "$77.00"},
    {"Clark", "$110.00", "$84.60", "$97.20", "$105.00", "$93.80", "$99.90"},
    {"Davis", "$62.50", "$58.00", "$71.25", "$69.90", "$74.00", "$80.10"},
    {"Evans", "$99.00", "$101.40", "$87.75", "$92.60", "$95.00", "$98.20"},
    {"Foster", "$54.00", "$61.30", "$59.90", "$63.00", "$66.70", "$70.00"},
    {"Garcia", "$73.20", "($60.00)", "$81.00", "$79.40", "$85.60", "$88.30"},
    {"Harris", "$91.10", "$89.00", "$94.30", "$97.80", "$100.20", "$103.00"},
    {"Irwin", "$38.00", "$42.50", "$47.00", "$51.60", "$55.00", "$58.40"},
    {"Jones", "$67.00", "$70.20", "$72.90", "$75.50", "$78.00", "$80.70"},
    {"Total", "$819.80", "$714.70", "$897.90", "$889.05", "$894.60", "$958.35"},
}};

struct Box {
  int left, top, right, bottom;
  std::string_view title;
};
constexpr Box kMenuBox = {34, 18, 43, 25, "MENU"};
constexpr std::array<std::string_view, 6> kMenuBoxItems = {"Add", "Modify", "Delete", "Print", "File", "Quit"};
constexpr Box kDialogBox = {54, 18, 69, 24, "DIALOG BOX"};

void Text(SetupScreen& screen, int column, int row, std::string_view text) {
  const platform::ScreenGrid& grid = screen.Grid();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column + static_cast<int>(i);
    screen.Grid().Put(at, row, static_cast<std::uint8_t>(text[i]), grid.At(at, row).attribute);
  }
}

void Frame(SetupScreen& screen, const Box& box) {
  const platform::ScreenGrid& grid = screen.Grid();
  auto put = [&](int column, int row, std::uint8_t character) {
    screen.Grid().Put(column, row, character, grid.At(column, row).attribute);
  };
  for (int column = box.left + 1; column < box.right; ++column) {
    put(column, box.top, ui::kDoubleFrame[ui::kFrameHorizontal]);
    put(column, box.bottom, ui::kDoubleFrame[ui::kFrameHorizontal]);
  }
  for (int row = box.top + 1; row < box.bottom; ++row) {
    put(box.left, row, ui::kDoubleFrame[ui::kFrameVertical]);
    put(box.right, row, ui::kDoubleFrame[ui::kFrameVertical]);
    for (int column = box.left + 1; column < box.right; ++column) put(column, row, ' ');
  }
  put(box.left, box.top, ui::kDoubleFrame[ui::kFrameTopLeft]);
  put(box.right, box.top, ui::kDoubleFrame[ui::kFrameTopRight]);
  put(box.left, box.bottom, ui::kDoubleFrame[ui::kFrameBottomLeft]);
  put(box.right, box.bottom, ui::kDoubleFrame[ui::kFrameBottomRight]);
  if (!box.title.empty()) {
    const int width = box.right - box.left + 1;
    Text(screen, box.left + (width - static_cast<int>(box.title.size())) / 2, box.top, box.title);
  }
}

std::string RightAligned(std::string_view text, int width) {
  // One blank stays free at the right, as the grid leaves it.
  std::string cell(static_cast<std::size_t>(width), ' ');
  const std::size_t room = static_cast<std::size_t>(width - 1);
  const std::size_t length = text.size() < room ? text.size() : room;
  cell.replace(room - length, length, text.substr(0, length));
  return cell;
}

void DrawTable(SetupScreen& screen) {
  for (int column = 0; column < 7; ++column) {
    const int left = kFirstCellColumn + column * kColumnWidth;
    Text(screen, left + kColumnWidth / 2 - 1, kLetterRow, std::string(1, static_cast<char>('A' + column)));
  }
  for (std::size_t row = 0; row < kTable.size(); ++row) {
    const int screen_row = kFirstTableRow + static_cast<int>(row);
    const std::string number = std::to_string(row + 1);
    Text(screen, 4 - static_cast<int>(number.size()), screen_row, number);
    for (std::size_t column = 0; column < kTable[row].size(); ++column) {
      const int left = kFirstCellColumn + static_cast<int>(column) * kColumnWidth;
      const std::string_view value = kTable[row][column];
      if (column == 0) {
        Text(screen, left + 1, screen_row, value);  // a label, after its prefix's place
      } else {
        Text(screen, left, screen_row, RightAligned(value, kColumnWidth));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Painting: attributes only, the characters stay.

void Paint(SetupScreen& screen, int left, int top, int right, int bottom, std::uint8_t colour) {
  platform::ScreenGrid& grid = screen.Grid();
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) grid.Put(column, row, grid.At(column, row).character, colour);
  }
}

void PaintPickLetters(SetupScreen& screen, int row, std::uint8_t colour) {
  for (int column : kPickColumns) Paint(screen, column, row, column, row, colour);
}

}  // namespace

void DrawMockUp(SetupScreen& screen) {
  screen.Grid().Fill(platform::Rect{1, kHelpRow, 80, 25}, ' ', 0x07);
  Text(screen, 1, kHelpRow, kHelpText);
  DrawTable(screen);
  if (LotusStyle(screen)) {
    Text(screen, kMenuWordsColumn, kMenuRow, kMenuWords);
  } else {
    Frame(screen, Box{1, kMenuRow, 57, kMenuRow + 2, ""});
    Text(screen, kMenuWordsColumn, kLetterRow, kMenuWords);
  }
  Frame(screen, kMenuBox);
  for (std::size_t i = 0; i < kMenuBoxItems.size(); ++i) {
    Text(screen, kMenuBox.left + 2, kMenuBox.top + 1 + static_cast<int>(i), kMenuBoxItems[i]);
  }
  Frame(screen, kDialogBox);
  Text(screen, 56, 20, "Regular Text");
  Text(screen, 57, 22, "Highlighted");
}

void PaintMockUp(SetupScreen& screen) {
  const ColourTable& c = screen.Colours();
  Paint(screen, 1, 12, 80, 25, c.Get(kItemWorksheet));
  if (LotusStyle(screen)) {
    Paint(screen, 1, 13, 3, 25, c.Get(kItemAxes));
    Paint(screen, 1, 13, 80, 13, c.Get(kItemAxes));
  } else {
    Paint(screen, 1, 15, 3, 25, c.Get(kItemAxes));
    Paint(screen, 58, 13, 80, 13, c.Get(kItemAxes));
  }
  Paint(screen, 1, 11, 80, 11, c.Get(kItemHelpLine));
  Paint(screen, 4, 16, 23, 20, c.Get(kItemBlock));
  Paint(screen, 14, 20, 23, 20, c.Get(kItemAxes));
  if (LotusStyle(screen)) {
    Paint(screen, 1, 12, 80, 12, c.Get(kItemLineMenuText));
    PaintPickLetters(screen, 12, c.Get(kItemLineMenuPick));
    Paint(screen, 16, 12, 23, 12, c.Get(kItemLineMenuSelect));
  } else {
    Paint(screen, 1, 12, 57, 14, c.Get(kItemMenuFrame));
    Paint(screen, 2, 13, 56, 13, c.Get(kItemMenuText));
    PaintPickLetters(screen, 13, c.Get(kItemMenuPick));
    Paint(screen, 16, 13, 23, 13, c.Get(kItemMenuSelect));
  }
  Paint(screen, 14, 23, 23, 23, c.Get(kItemUnprotected));
  Paint(screen, 24, 21, 33, 21, c.Get(kItemNegative));
  Paint(screen, 54, 18, 69, 24, c.Get(kItemDialogFrame));
  Paint(screen, 55, 19, 68, 23, c.Get(kItemDialogText));
  Paint(screen, 57, 22, 67, 22, c.Get(kItemDialogHighlight));
  Paint(screen, 34, 18, 43, 25, c.Get(kItemMenuFrame));
  Paint(screen, 35, 19, 42, 24, c.Get(kItemMenuText));
  Paint(screen, 36, 19, 36, 24, c.Get(kItemMenuPick));
  Paint(screen, 35, 21, 42, 21, c.Get(kItemMenuSelect));
}

void RunColourPicker(SetupScreen& screen, int item) {
  ui::WindowStack& windows = screen.Windows();
  ui::WindowOptions hint;
  hint.x1 = 1;
  hint.y1 = 6;
  hint.x2 = 60;
  hint.y2 = 9;
  hint.framed = true;
  hint.clear = true;
  hint.text_colour = hint.frame_colour = hint.title_colour = 0x70;
  ui::WindowOptions palette;
  palette.x1 = 63;
  palette.y1 = 1;
  palette.x2 = 80;
  palette.y2 = 10;
  palette.framed = true;
  palette.clear = true;
  palette.text_colour = palette.frame_colour = palette.title_colour = 0x07;
  palette.title = "COLOR SELECTION";
  const ui::ScopedWindow hint_window(windows, hint);
  if (!hint_window.IsOpen()) return;
  const ui::ScopedWindow palette_window(windows, palette);
  if (palette_window.IsOpen()) {
    screen.Layer().WriteText(3, 7, "Use the ARROW keys to change the colors", 0x70);
    screen.Layer().WriteText(3, 8, "Use the ESC or ENTER keys to select the color", 0x70);
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        screen.Grid().Put(64 + foreground, 2 + background, 4,
                          static_cast<std::uint8_t>(foreground + 16 * background));
      }
    }
    const std::uint8_t start = screen.Colours().Get(item);
    int foreground = start & 0x0F;
    int background = (start >> 4) & 0x07;
    const platform::CursorShape saved_shape = screen.Grid().Shape();
    screen.Grid().SetCursorShape(platform::CursorShape::Block);
    for (;;) {
      screen.Colours().Set(item, static_cast<std::uint8_t>(foreground + 16 * background));
      PaintMockUp(screen);
      screen.Grid().SetCursor(64 + foreground, 2 + background);
      std::uint8_t code = 0;
      if (!screen.MenuKeys()(code)) break;
      if (code == ui::kKeyCodeEsc || code == ui::kKeyCodeEnter) break;
      if (code == ui::kKeyCodeUp) background = (background + 7) % 8;
      if (code == ui::kKeyCodeDown) background = (background + 1) % 8;
      if (code == ui::kKeyCodeLeft) foreground = (foreground + 15) % 16;
      if (code == ui::kKeyCodeRight) foreground = (foreground + 1) % 16;
    }
    screen.Grid().SetCursorShape(saved_shape);
  }
}

void RunColoursScreen(SetupScreen& screen) {
  ui::MenuSystem* tree = BuildColourBar(screen);
  if (tree == nullptr) return;
  DrawMockUp(screen);
  PaintMockUp(screen);
  ui::MenuLibrary& menus = screen.Menus();
  while (!screen.InputEnded()) {
    std::uint8_t key = 0;
    const std::uint32_t item = menus.RunMenu(tree, screen.MenuKeys(), key);
    if (key == ui::kKeyCodeEsc || screen.InputEnded()) break;
    RunColourPicker(screen, static_cast<int>(item));
  }
  menus.CloseMenus(tree, false);
  menus.DisposeMenuSystem(tree);
  screen.Grid().Clear();
}

}  // namespace setup
