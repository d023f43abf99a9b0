/*
 * Drives the menu library with scripted keys on an in-memory screen and checks the chosen value,
 * the last key and the cells left behind. A test builds a tree of menus, queues key codes and
 * calls RunMenu, which fetches them one at a time through a key source. Menus stay on the screen
 * and in the tree's open list after a run, so a later run goes on where the last one stopped,
 * until CloseMenus takes them off. The screen starts with a filled pattern; getting it back after
 * closing shows that the saved areas were restored properly.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tests/ui/window_screen_dump.h"
#include "ui/menu.h"
#include "ui/screen_layer.h"

namespace ui {
namespace {

using platform::Cell;
using platform::CursorShape;
using platform::Rect;
using testing::DumpAttributes;
using testing::DumpText;

// In order: frame, title, item text, highlighted item, pick letter, description row. The six
// differ, so an attribute dump tells the parts apart.
constexpr MenuColours kColours{0x3F, 0x3E, 0x31, 0x1F, 0x34, 0x1E};
const std::map<std::uint8_t, char> kLegend{{0x3F, 'F'}, {0x3E, 'T'}, {0x31, '.'},
                                           {0x1F, '#'}, {0x34, 'p'}, {0x1E, 'd'}, {0x07, ' '}};

constexpr std::uint8_t kUp = kKeyCodeUp;
constexpr std::uint8_t kDown = kKeyCodeDown;
constexpr std::uint8_t kLeft = kKeyCodeLeft;
constexpr std::uint8_t kRight = kKeyCodeRight;
constexpr std::uint8_t kHome = kKeyCodeHome;
constexpr std::uint8_t kEnd = kKeyCodeEnd;
constexpr std::uint8_t kEnter = kKeyCodeEnter;
constexpr std::uint8_t kEsc = kKeyCodeEsc;
constexpr std::uint8_t kF1 = kKeyCodeF1;

// None of these is 0, because 0 is what a run gives for an item that only opens a sub-menu, for
// input that ends and for a failed library.
constexpr std::uint32_t kOpen = 0x0101, kSave = 0x0102, kSaveAs = 0x0103;
constexpr std::uint32_t kCopy = 0x0201, kMove = 0x0202, kQuit = 0x0300;

// Holds the screen, the library and the key queue of a test. grid, layer and menus must stay
// declared in this order, as the constructor passes each one to the next.
class MenusTest : public ::testing::Test {
 protected:
  MenusTest() : layer(grid), menus(layer) {
    testing::FillPattern(grid);
    pattern = grid.Cells();
    // Gives the next scripted key, or false once the script has run out. RunMenu takes false as
    // the end of input and returns 0 with Esc, so a script that is too short ends the run and does
    // not hang it.
    keys = [this](std::uint8_t& code) {
      if (queue.empty()) return false;
      code = queue.front();
      queue.pop_front();
      return true;
    };
  }

  // Replaces whatever an earlier script left in the queue, so unread keys cannot reach this run.
  // The last key is left in `key`.
  std::uint32_t Run(MenuSystem* tree, std::vector<std::uint8_t> script) {
    queue.assign(script.begin(), script.end());
    return menus.RunMenu(tree, keys, key);
  }

  // A framed bar "File Edit Quit" on rows 1-3; File and Edit open framed
  // lists below it; descriptions on row 25; F1 is an exit key.
  MenuSystem* BuildMain(MenuLibrary& library) {
    KeySet exits;
    exits.set(kF1);
    MenuSystem* tree = library.NewMenuSystem(exits);
    library.NewMenu(1, 1, 25, MenuKind::HorizontalBar, kSingleSideFrame, kColours, "");
    // The numbers are the place in the menu and the pick letter counted from 1. File at 2 starts
    // in column 1 + 2 = 3; Save as with 6 is picked by its second a.
    library.AddMenuItem("File", 2, 1, 0, "Files of worksheets");
    // A menu begun after an item becomes that item's sub-menu, and EndMenu returns to the menu
    // around it. Without the EndMenu before it, Edit would land in File's list and not in the bar.
    library.NewMenu(2, 3, 25, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
    library.AddMenuItem("Open", 1, 1, kOpen, "Open a worksheet");
    library.AddMenuItem("Save", 2, 1, kSave, "Save the worksheet");
    library.AddMenuItem("Save as", 3, 6, kSaveAs, "Save under a new name");
    library.EndMenu();
    library.AddMenuItem("Edit", 8, 1, 0, "Copy and move blocks");
    library.NewMenu(8, 3, 25, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
    library.AddMenuItem("Copy", 1, 1, kCopy, "Copy a block");
    library.AddMenuItem("Move", 2, 1, kMove, "Move a block");
    library.EndMenu();
    library.AddMenuItem("Quit", 14, 1, kQuit, "Leave the program");
    library.EndMenu();
    library.ResetMenus(tree);
    return tree;
  }

  platform::ScreenGrid grid{25};
  ScreenLayer layer;
  MenuLibrary menus;
  std::vector<Cell> pattern;
  std::deque<std::uint8_t> queue;
  KeySource keys;
  std::uint8_t key = 0;
};

TEST_F(MenusTest, BarAndOpenListGolden) {
  grid.Clear(0x07);
  MenuSystem* tree = BuildMain(menus);
  ASSERT_NE(tree, nullptr);
  // The first Down opens File's list with Open highlighted, the second moves to Save, and F1 ends
  // the run there with the menus still shown.
  EXPECT_EQ(Run(tree, {kDown, kDown, kF1}), kSave);
  EXPECT_EQ(key, kF1);
  Rect area{1, 1, 21, 8};
  EXPECT_EQ(DumpText(grid, area),
            "╒══════════════════╕ \n"
            "│ File  Edit  Quit │ \n"
            "╘╒═════════╕═══════╛ \n"
            " │ Open    │         \n"
            " │ Save    │         \n"
            " │ Save as │         \n"
            " ╘═════════╛         \n"
            "                     \n");
  // The list covers part of the bar's bottom edge on row 3. A highlighted item has one colour
  // throughout, so its pick letter does not stand out.
  EXPECT_EQ(DumpAttributes(grid, area, kLegend),
            "FFFFFFFFFFFFFFFFFFFF \n"
            "F.####..p.....p....F \n"
            "FFFFFFFFFFFFFFFFFFFF \n"
            " F.p.......F         \n"
            " F#########F         \n"
            " F......p..F         \n"
            " FFFFFFFFFFF         \n"
            "                     \n");
  Rect description{1, 25, 80, 25};
  EXPECT_EQ(DumpText(grid, description), "Save the worksheet" + std::string(62, ' ') + "\n");
  EXPECT_EQ(DumpAttributes(grid, description, kLegend), std::string(80, 'd') + "\n");
  EXPECT_EQ(grid.Shape(), CursorShape::Underline);  // hidden only while running
}

struct RunCase {
  const char* name;
  std::vector<std::uint8_t> keys;
  std::uint32_t value;
  std::uint8_t key;
};

// Whole runs of the main tree from a fresh start: keys in, value and last key out.
TEST_F(MenusTest, KeyScripts) {
  // For example, Down, Right, Down, Enter opens File's list, changes to Edit's list at Copy, moves
  // to Move and chooses it. Esc at the root still returns the highlighted value, while input that
  // ends gives 0 even with Save highlighted.
  const RunCase cases[] = {
      {"Enter on a sub-menu item opens it whatever its value", {kEnter, kEnter}, kOpen, kEnter},
      {"Down in a list wraps from the last item to the first", {kDown, kDown, kDown, kDown, kEnter}, kOpen, kEnter},
      {"Up in a list wraps from the first item to the last", {kDown, kUp, kEnter}, kSaveAs, kEnter},
      {"End and Home", {kDown, kEnd, kEnter}, kSaveAs, kEnter},
      {"Home", {kDown, kEnd, kHome, kEnter}, kOpen, kEnter},
      {"Left in the bar wraps to the last item", {kLeft, kEnter}, kQuit, kEnter},
      {"Right in the bar wraps to the first item", {kEnd, kRight, kDown, kEnter}, kOpen, kEnter},
      {"Right in a list steps along the bar and opens the next list", {kDown, kRight, kDown, kEnter}, kMove, kEnter},
      {"Left in a list steps back along the bar", {kRight, kDown, kLeft, kEnter}, kOpen, kEnter},
      {"Stepping onto an item without a sub-menu opens nothing", {kRight, kDown, kRight, kEnter}, kQuit, kEnter},
      {"Up and Down on a bar item without a sub-menu do nothing", {kEnd, kUp, kDown, kEnter}, kQuit, kEnter},
      {"Esc in a sub-menu closes only it", {kDown, kEsc, kRight, kEnter, kEnter}, kCopy, kEnter},
      {"Esc at the root returns the highlighted value", {kEnd, kEsc}, kQuit, kEsc},
      {"Esc at the root on an item with a sub-menu returns its value", {kEsc}, 0, kEsc},
      {"An exit key returns the highlighted value", {kDown, kEnd, kF1}, kSaveAs, kF1},
      {"A pick letter chooses: the key becomes Enter", {'q'}, kQuit, kEnter},
      {"Pick letters match without regard to case", {'E', 'm'}, kMove, kEnter},
      {"A pick letter may be anywhere in the text", {kDown, 'A'}, kSaveAs, kEnter},
      {"The first item with the letter wins", {kDown, 's'}, kSave, kEnter},
      {"A letter no item picks is ignored", {'x', 'z', kEnter, 'o'}, kOpen, kEnter},
      {"Input that ends cancels the run", {kDown, kDown}, 0, kEsc},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new library and tree for each case, since highlights and open menus outlast a run.
    MenuLibrary library(layer);
    MenuSystem* tree = BuildMain(library);
    queue.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(library.RunMenu(tree, keys, key), c.value);
    EXPECT_EQ(key, c.key);
    // The run must use the whole script: a key left over means it ended too early.
    EXPECT_TRUE(queue.empty());
    // The menus have to be closed before the comparison, because a finished run leaves them on the
    // screen.
    library.CloseMenus(tree, true);
    EXPECT_EQ(grid.Cells(), pattern);
    library.DisposeMenuSystem(tree);
  }
}

TEST_F(MenusTest, EscInSubMenuRestoresTheScreenUnderIt) {
  MenuSystem* tree = BuildMain(menus);
  // The 0 is File's own value: the bar's first item is highlighted and only opens a list.
  EXPECT_EQ(Run(tree, {kF1}), 0u);
  std::vector<Cell> bar_only = grid.Cells();
  EXPECT_EQ(Run(tree, {kDown, kEsc, kF1}), 0u);
  EXPECT_EQ(grid.Cells(), bar_only);
  EXPECT_EQ(tree->open.size(), 1u);
}

TEST_F(MenusTest, SecondRunResumesWithoutRedrawing) {
  MenuSystem* tree = BuildMain(menus);
  EXPECT_EQ(Run(tree, {kRight, kDown, kDown, kF1}), kMove);
  // Redrawing the list would wipe out this mark, so finding it after the next run proves that
  // nothing was drawn again.
  grid.Put(10, 5, '*', 0x4E);  // inside the open list
  std::vector<Cell> shown = grid.Cells();
  EXPECT_EQ(Run(tree, {kF1}), kMove);
  EXPECT_EQ(grid.Cells(), shown);
  ASSERT_EQ(tree->open.size(), 2u);
  EXPECT_EQ(tree->open[1], tree->root->items[1].sub_menu.get());
  EXPECT_EQ(Run(tree, {kEnter}), kMove);
  menus.CloseMenus(tree, false);
  // The mark goes too, because closing puts back the cells saved from under the list.
  EXPECT_EQ(grid.Cells(), pattern);
  EXPECT_FALSE(tree->shown);
  // Without reset the highlight stays; a new run draws the root afresh.
  EXPECT_EQ(Run(tree, {kEnter, kEnter}), kMove);
}

TEST_F(MenusTest, CloseWithResetHighlightsFirstItems) {
  MenuSystem* tree = BuildMain(menus);
  EXPECT_EQ(Run(tree, {kRight, kDown, kDown, kEnter}), kMove);
  menus.CloseMenus(tree, true);
  // With the reset the bar is back at File and its list at Open; without it the same keys would
  // have ended in Edit's list.
  EXPECT_EQ(Run(tree, {kDown, kEnter}), kOpen);
}

TEST_F(MenusTest, HideAndShowPutTheSameMenusBack) {
  MenuSystem* tree = BuildMain(menus);
  EXPECT_EQ(Run(tree, {kRight, kDown, kF1}), kCopy);
  std::vector<Cell> shown = grid.Cells();
  std::vector<Menu*> hidden;
  menus.HideMenus(tree, hidden);
  EXPECT_EQ(grid.Cells(), pattern);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_EQ(hidden[0], tree->root.get());
  // Hiding clears the screen but leaves the open list alone, so the next run still knows that
  // Edit's list is open. The hidden menus are listed root first.
  EXPECT_EQ(tree->open.size(), 2u);
  grid.Put(40, 12, '!', 0x07);  // what a command draws meanwhile
  std::vector<Cell> after_command = grid.Cells();
  // Column 40 of row 12 is cell (12 - 1) * 80 + (40 - 1) in a row-by-row screen counted from 0. It
  // lies outside the menus, so it must survive both showing and closing them.
  shown[11 * 80 + 39] = Cell{'!', 0x07};
  menus.ShowMenus(tree, hidden);
  EXPECT_TRUE(hidden.empty());
  EXPECT_EQ(grid.Cells(), shown);
  // Copy was highlighted before hiding, so one Down reaches Move.
  EXPECT_EQ(Run(tree, {kDown, kEnter}), kMove);
  menus.CloseMenus(tree, true);
  EXPECT_EQ(grid.Cells(), after_command);
}

TEST_F(MenusTest, ListUnderAVerticalRootSteppedWithUpAndDown) {
  // A vertical root whose items open horizontal bars: in a bar, Up and Down
  // step along the parent list and open the neighbour's bar.
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(1, 1, 0, MenuKind::VerticalList, kDoubleFrame, kColours, "Pick");
  menus.AddMenuItem("Colours", 1, 1, 0, "");
  menus.NewMenu(12, 2, 0, MenuKind::HorizontalBar, kSingleSideFrame, kColours, "");
  menus.AddMenuItem("Red", 1, 1, 1, "");
  menus.AddMenuItem("Blue", 5, 1, 2, "");
  menus.EndMenu();
  menus.AddMenuItem("Sizes", 2, 1, 0, "");
  menus.NewMenu(12, 3, 0, MenuKind::HorizontalBar, kSingleSideFrame, kColours, "");
  menus.AddMenuItem("Small", 1, 1, 3, "");
  menus.AddMenuItem("Large", 7, 1, 4, "");
  menus.EndMenu();
  menus.EndMenu();
  menus.ResetMenus(tree);
  // The first Right opens the bar of Colours at Red and the second moves to Blue.
  EXPECT_EQ(Run(tree, {kRight, kRight, kEnter}), 2u);
  menus.CloseMenus(tree, true);
  // Enter opens the bar of Colours, Down changes to that of Sizes at Small, and Right moves to
  // Large.
  EXPECT_EQ(Run(tree, {kEnter, kDown, kRight, kEnter}), 4u);
  menus.CloseMenus(tree, true);
  EXPECT_EQ(Run(tree, {kEnter, kUp, kEnter}), 3u);  // Up from the first wraps to Sizes
  menus.CloseMenus(tree, true);
  // Left and Right in the root list open the highlighted item's bar.
  EXPECT_EQ(Run(tree, {kDown, kLeft, kEnter}), 3u);
  menus.CloseMenus(tree, true);
  EXPECT_EQ(grid.Cells(), pattern);
}

TEST_F(MenusTest, TitleLongerThanTheBoxIsCutNotWrapped) {
  grid.Clear(0x07);
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  // The box runs from column 3 to 3 + 3 + 3 = 9, so seven columns are left for a title of 19
  // characters, and it takes the place of the whole top edge.
  menus.NewMenu(3, 2, 0, MenuKind::VerticalList, kDoubleFrame, kColours, "Choose a long title");
  menus.AddMenuItem("One", 1, 1, 1, "");
  menus.AddMenuItem("Two", 2, 2, 2, "");
  menus.EndMenu();
  menus.ResetMenus(tree);
  // F1 is not among this tree's exit keys and is passed over; Esc at the root then returns the
  // highlighted One.
  EXPECT_EQ(Run(tree, {kF1, kEsc}), 1u);
  Rect area{3, 2, 9, 5};
  EXPECT_EQ(DumpText(grid, area),
            "Choose \n"
            "║ One ║\n"
            "║ Two ║\n"
            "╚═════╝\n");
  EXPECT_EQ(DumpAttributes(grid, area, kLegend),
            "TTTTTTT\n"
            "F#####F\n"
            "F..p..F\n"
            "FFFFFFF\n");
  // The row below the box keeps its colour, so the cut title did not spill over.
  EXPECT_EQ(grid.At(3, 6).attribute, 0x07);
  menus.CloseMenus(tree, false);
  grid.Clear(0x07);
  MenuSystem* centred = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(3, 2, 0, MenuKind::VerticalList, kDoubleFrame, kColours, "Go");
  menus.AddMenuItem("One", 1, 1, 1, "");
  menus.EndMenu();
  EXPECT_EQ(Run(centred, {kEnter}), 1u);
  // Five columns lie between the corners and the title takes two. Of the three left over, one goes
  // before it and two after.
  EXPECT_EQ(DumpText(grid, Rect{3, 2, 9, 2}), "╔═Go══╗\n");
}

TEST_F(MenusTest, TextsAreCutAtTheLastScreenColumn) {
  grid.Clear(0x07);
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(70, 24, 0, MenuKind::HorizontalBar, kNoFrame, kColours, "");
  menus.AddMenuItem("Top", 0, 1, 7, "");
  // Starts in column 70 + 4 = 74, which leaves seven columns up to 80. Its pick letter is the
  // twentieth character, beyond the edge, so the dump shows no pick colour.
  menus.AddMenuItem("Longer than the rest", 4, 20, 8, "");
  menus.EndMenu();
  menus.ResetMenus(tree);
  EXPECT_EQ(tree->root->x2, 80);
  EXPECT_EQ(tree->root->y2, 24);
  EXPECT_EQ(Run(tree, {kEnter}), 7u);
  EXPECT_EQ(DumpText(grid, Rect{69, 24, 80, 24}), " Top Longer \n");
  EXPECT_EQ(DumpAttributes(grid, Rect{69, 24, 80, 24}, kLegend), " ###........\n");
}

TEST_F(MenusTest, UnframedListGeometryAndItemsBelowTheScreen) {
  grid.Clear(0x07);
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(10, 23, 0, MenuKind::VerticalList, kNoFrame, kColours, "");
  menus.AddMenuItem("One", 0, 1, 1, "");
  menus.AddMenuItem("Three", 1, 1, 3, "");
  menus.AddMenuItem("Four", 2, 1, 4, "");
  menus.AddMenuItem("Five", 3, 2, 5, "");
  menus.EndMenu();
  menus.ResetMenus(tree);
  const Menu& menu = *tree->root;
  // Without a frame the box is just the longest text: 10 + 5 - 1 = 14. Four rows from 23 would end
  // at 26.
  EXPECT_EQ(menu.x2, 14);
  EXPECT_EQ(menu.y2, 25);  // cut to the screen
  // Up wraps from One to Five, which has no row on the screen but can be chosen all the same. That
  // is why the dump below shows no highlight.
  EXPECT_EQ(Run(tree, {kUp, kF1, kEnter}), 5u);
  Rect area{10, 23, 14, 25};
  EXPECT_EQ(DumpText(grid, area),
            "One  \n"
            "Three\n"
            "Four \n");
  EXPECT_EQ(DumpAttributes(grid, area, kLegend),
            "p....\n"
            "p....\n"
            "p....\n");
}

TEST_F(MenusTest, KeysAbove127AreNeverPickLetters) {
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(1, 1, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  menus.AddMenuItem("First", 1, 1, 1, "");
  menus.AddMenuItem("\xE9t\xE9", 2, 1, 2, "");
  menus.EndMenu();
  menus.ResetMenus(tree);
  // The second item's pick letter is the very code sent, yet the key is ignored and Enter takes
  // the first item.
  EXPECT_EQ(Run(tree, {0xE9, kEnter}), 1u);
}

TEST_F(MenusTest, ItemTextHookReplacesTheDisplayedText) {
  grid.Clear(0x07);
  KeySet exits;
  // The hook gets the text with its blanks around it: the first eight characters are the blank,
  // Insert and the closing blank, which fill the box from column 2 to 9.
  MenuSystem* tree = menus.NewMenuSystem(exits, [](std::string_view text, std::uint32_t value) {
    return std::string(text.substr(0, 8)) + (value == 1 ? "Yes" : "No ");
  });
  menus.NewMenu(1, 1, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  menus.AddMenuItem("Insert", 1, 1, 1, "");
  menus.AddMenuItem("Colour", 2, 1, 2, "");
  menus.EndMenu();
  menus.ResetMenus(tree);
  EXPECT_EQ(Run(tree, {kDown, kEnter}), 2u);
  // The box is sized from the item's own text, 1 + 6 + 3 = 10, and not from the hook's. The added
  // three characters cover the right edge and run on to column 12, in the item's colours.
  EXPECT_EQ(DumpText(grid, Rect{1, 1, 14, 4}),
            "╒════════╕    \n"
            "│ Insert Yes  \n"
            "│ Colour No   \n"
            "╘════════╛    \n");
  EXPECT_EQ(DumpAttributes(grid, Rect{1, 1, 14, 4}, kLegend),
            "FFFFFFFFFF    \n"
            "F.p.........  \n"
            "F###########  \n"
            "FFFFFFFFFF    \n");
}

TEST_F(MenusTest, DescriptionRowFollowsTheHighlightAndIsRestored) {
  MenuSystem* tree = BuildMain(menus);
  EXPECT_EQ(Run(tree, {kRight, kF1}), 0u);
  EXPECT_EQ(DumpText(grid, Rect{1, 25, 20, 25}), "Copy and move blocks\n");
  // The run resumes on Edit in the bar, so Down opens its list. The shorter description is padded
  // with blanks, or the end of the old one would remain.
  EXPECT_EQ(Run(tree, {kDown, kF1}), kCopy);
  EXPECT_EQ(DumpText(grid, Rect{1, 25, 20, 25}), "Copy a block        \n");
  EXPECT_EQ(Run(tree, {kEsc, kF1}), 0u);
  // Closing the list put back the row as the bar left it.
  EXPECT_EQ(DumpText(grid, Rect{1, 25, 20, 25}), "Copy and move blocks\n");
  menus.CloseMenus(tree, true);
  EXPECT_EQ(grid.Cells(), pattern);
}

TEST_F(MenusTest, DescriptionRowCrossingTheBoxLeavesNoTrace) {
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  // The description row is also the row of Alpha, so box and description cover the same cells.
  // Putting them back in the wrong order would leave menu cells on the screen.
  menus.NewMenu(5, 5, 6, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  menus.AddMenuItem("Alpha", 1, 1, 1, "First letter");
  menus.AddMenuItem("Beta", 2, 1, 2, "Second letter");
  menus.EndMenu();
  menus.ResetMenus(tree);
  EXPECT_EQ(Run(tree, {kDown, kEnter}), 2u);
  menus.CloseMenus(tree, false);
  EXPECT_EQ(grid.Cells(), pattern);
}

TEST_F(MenusTest, MenuWithoutItems) {
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(5, 5, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "Empty");
  menus.EndMenu();
  menus.ResetMenus(tree);
  // Without items the movement keys, Enter and letters find nothing to act on, and only Esc ends
  // the run. There is no highlighted value to return, hence 0.
  EXPECT_EQ(Run(tree, {kDown, kUp, kHome, kEnd, kEnter, 'a', kEsc}), 0u);
  EXPECT_EQ(key, kEsc);
  EXPECT_FALSE(menus.Failed());
}

TEST_F(MenusTest, MenuColoursPassThroughTheBlackAndWhiteMapping) {
  // The mapping has to be set before the menu is made: the stored colours are already the mapped
  // ones, without any run.
  layer.SetVideoMode(7);
  layer.SetBlackAndWhite(true);
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(1, 1, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  menus.EndMenu();
  EXPECT_EQ(tree->root->colours, (MenuColours{0x70, 0x70, 0x70, 0x0F, 0x70, 0x0F}));
}

TEST_F(MenusTest, NewMenuWithoutAnItemToHangFromSetsTheErrorFlag) {
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(1, 1, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  // The first menu is still under construction and has no item yet, so there is nothing this one
  // could belong to.
  menus.NewMenu(5, 5, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  EXPECT_TRUE(menus.Failed());
  // Once the flag is set a run draws nothing and returns at once. Key 0 tells this from a
  // cancelled run, which gives Esc.
  EXPECT_EQ(Run(tree, {kEnter}), 0u);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(grid.Cells(), pattern);
}

// Fails each allocation in turn while building and running the main tree:
// a failure sets the library flag, the run then returns 0 with key 0, and
// closing puts the screen back. Once nothing fails the run works.
TEST_F(MenusTest, AllocationFailuresSetTheLibraryFlag) {
  std::size_t heap_before = HeapBytesInUse();
  int nth = 1;
  for (;; ++nth) {
    SCOPED_TRACE(nth);
    testing::AllocationFaultScope fault(nth);
    MenuLibrary library(layer);
    MenuSystem* tree = BuildMain(library);
    // Filled anew each round, because a failed run may leave keys unread.
    queue = {kDown, kDown, kEnter};
    std::uint32_t value = library.RunMenu(tree, keys, key);
    bool hit = fault.Hit();
    // The flag must be set exactly when the planned failure took place, neither missed nor raised
    // without cause.
    EXPECT_EQ(library.Failed(), hit);
    if (hit) {
      EXPECT_EQ(value, 0u);
      EXPECT_EQ(key, 0);
    } else {
      EXPECT_EQ(value, kSave);
    }
    library.CloseMenus(tree, true);
    EXPECT_EQ(grid.Cells(), pattern);
    library.DisposeMenuSystem(tree);
    EXPECT_EQ(HeapBytesInUse(), heap_before);
    // The first round whose fault is not reached has made all its allocations, so higher numbers
    // would test nothing new.
    if (!hit) break;
  }
  // Guards against the loop ending early with hardly an allocation tested.
  EXPECT_GT(nth, 30);  // every record, text, stack node and saved screen
}

TEST_F(MenusTest, DisposeDuringConstructionStopsTheBuild) {
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  menus.NewMenu(1, 1, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  // Disposed while its menu has not been ended. The library must forget the tree as well, or the
  // next AddMenuItem would write to freed memory.
  menus.DisposeMenuSystem(tree);
  EXPECT_EQ(tree, nullptr);
  menus.AddMenuItem("Lost", 1, 1, 1, "");  // no tree under construction: nothing
  EXPECT_FALSE(menus.Failed());
}

TEST_F(MenusTest, ListAsWideAsTheScreenKeepsItsRightEdgeUnderAHook) {
  grid.Clear(0x07);
  MenuSystem* tree = menus.NewMenuSystem(KeySet{}, [](std::string_view, std::uint32_t value) {
    std::string text = " Setting " + std::to_string(value);
    // Exactly the 78 columns between the two edges, 2 to 79; one more would overwrite the right
    // edge.
    text.resize(78, '.');
    return text;
  });
  menus.NewMenu(1, 2, 1, MenuKind::VerticalList, kDoubleFrame, kColours, "Defaults");
  menus.AddMenuItem(std::string(78, '4'), 1, 1, 1, "First setting");
  menus.AddMenuItem("I", 2, 1, 2, "Second setting");
  menus.EndMenu();
  menus.ResetMenus(tree);
  EXPECT_EQ(tree->root->x2, 80);  // 1 + 78 + 3, cut to the screen
  EXPECT_EQ(Run(tree, {'i'}), 2u);
  EXPECT_EQ(DumpText(grid, Rect{1, 3, 12, 4}), "║ Setting 1.\n║ Setting 2.\n");
  // The right edge is still a frame character, and the cell before it holds the last dot of the
  // highlighted row.
  EXPECT_EQ(grid.At(80, 3).character, kDoubleFrame[kFrameVertical]);
  EXPECT_EQ(grid.At(79, 4), (Cell{'.', 0x1F}));
  EXPECT_EQ(DumpText(grid, Rect{1, 1, 15, 1}), "Second setting \n");
}

TEST_F(MenusTest, FiftyLineScreenCutsToItsOwnLastRow) {
  grid.SetLines(50);
  MenuSystem* tree = menus.NewMenuSystem(KeySet{});
  // The frame starts on row 46, so the six items would take rows 47 to 52 and the bottom edge row
  // 53. Cut at 50, the box shows four items and no bottom edge.
  menus.NewMenu(1, 46, 0, MenuKind::VerticalList, kSingleSideFrame, kColours, "");
  for (int i = 1; i <= 6; ++i) menus.AddMenuItem("Item " + std::to_string(i), i, 1, static_cast<std::uint32_t>(i), "");
  menus.EndMenu();
  menus.ResetMenus(tree);
  EXPECT_EQ(tree->root->y2, 50);
  EXPECT_EQ(Run(tree, {kUp, kEnter}), 6u);  // the last item is chosen though it is below the screen
  EXPECT_EQ(DumpText(grid, Rect{2, 47, 9, 50}), " Item 1 \n Item 2 \n Item 3 \n Item 4 \n");
}

}  // namespace
}  // namespace ui
