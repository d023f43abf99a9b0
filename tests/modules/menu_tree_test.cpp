// The main menu tree: every item's command code and help topic (one table),
// and the built tree in both menu styles reaching each item by its pick
// letters and fitting the screen.
#include "frame/modules/menu_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"

namespace modules {
namespace {

// Checks the menu tree twice: as the flat list from MenuTreeEntries, compared with a hand-written
// table, and as the built menus, driven by key codes on a virtual console. The list also supplies
// the pick letters for the second part, so an item added to the tree is tried there without
// further work, but needs its row in the table. The fixture builds the tree once per test and menu
// style. A run leaves its menus open, so a test that runs several key sequences closes them in
// between.
struct ExpectedItem {
  // Some labels contain a slash themselves, such as "AM/PM" or "D)mm/dd/yy", so this text serves
  // for comparing and can't be split back into labels.
  const char* path;  // labels joined by "/"
  // The format menus share their low bytes and differ in the high one: Fixed/NoComma is 0x0301 for
  // a cell, 0x0401 for a block, 0x0501 for the global format and 0x3F01 for a page. A format added
  // to one menu should keep this pattern in the others.
  std::uint16_t code;
  // Not unique: items may share a help page, as the Fixed entries of all four format menus share
  // 113.
  std::uint16_t topic;
};

// Every item in menu order; items that open a sub-menu have code 0.
const ExpectedItem kItems[] = {
    {"Cell", 0x0000, 100},
    {"Cell/Format", 0x0000, 108},
    {"Cell/Format/Reset", 0x0300, 112},
    {"Cell/Format/Fixed", 0x0000, 113},
    {"Cell/Format/Fixed/NoComma", 0x0301, 113},
    {"Cell/Format/Fixed/Comma", 0x0307, 113},
    {"Cell/Format/Fixed/A ()", 0x0312, 113},
    {"Cell/Format/Fixed/B (,)", 0x0313, 113},
    {"Cell/Format/Currency", 0x0000, 114},
    {"Cell/Format/Currency/NoComma", 0x0302, 114},
    {"Cell/Format/Currency/Comma", 0x0308, 114},
    {"Cell/Format/Percent", 0x0000, 115},
    {"Cell/Format/Percent/NoComma", 0x0303, 115},
    {"Cell/Format/Percent/Comma", 0x0309, 115},
    {"Cell/Format/Science", 0x0304, 116},
    {"Cell/Format/Hidden", 0x0305, 117},
    {"Cell/Format/Label", 0x0306, 118},
    {"Cell/Format/Date", 0x0000, 119},
    {"Cell/Format/Date/A)dd-mmm-yy", 0x030A, 119},
    {"Cell/Format/Date/B)dd-mmm", 0x030B, 119},
    {"Cell/Format/Date/C)mmm-yy", 0x030C, 119},
    {"Cell/Format/Date/D)mm/dd/yy", 0x030D, 119},
    {"Cell/Format/Date/E)Month DD,YYYY", 0x030E, 119},
    {"Cell/Format/Time", 0x0000, 120},
    {"Cell/Format/Time/AM/PM", 0x030F, 120},
    {"Cell/Format/Time/Military", 0x0310, 120},
    {"Cell/Format/General", 0x0311, 121},
    {"Cell/Align", 0x0000, 122},
    {"Cell/Align/Left", 0x0C00, 122},
    {"Cell/Align/Right", 0x0C01, 122},
    {"Cell/Align/Center", 0x0C02, 122},
    {"Cell/Erase", 0x0900, 125},
    {"Cell/Copy", 0x1000, 27},
    {"Cell/Move", 0x1100, 70},
    {"Cell/Protection", 0x0000, 127},
    {"Cell/Protection/Protect", 0x2F00, 127},
    {"Cell/Protection/Unprotect", 0x2F01, 127},
    {"Cell/Width", 0x0000, 129},
    {"Cell/Width/Set", 0x0601, 129},
    {"Cell/Width/Reset", 0x0600, 129},
    {"Cell/Width/Every page", 0x0602, 129},
    {"Cell/Width/Clear every page", 0x0604, 129},
    {"Cell/Setup", 0x1200, 132},
    {"Block", 0x0000, 101},
    {"Block/Format", 0x0000, 109},
    {"Block/Format/Reset", 0x0400, 112},
    {"Block/Format/Fixed", 0x0000, 113},
    {"Block/Format/Fixed/NoComma", 0x0401, 113},
    {"Block/Format/Fixed/Comma", 0x0407, 113},
    {"Block/Format/Fixed/A ()", 0x0412, 113},
    {"Block/Format/Fixed/B (,)", 0x0413, 113},
    {"Block/Format/Currency", 0x0000, 114},
    {"Block/Format/Currency/NoComma", 0x0402, 114},
    {"Block/Format/Currency/Comma", 0x0408, 114},
    {"Block/Format/Percent", 0x0000, 115},
    {"Block/Format/Percent/NoComma", 0x0403, 115},
    {"Block/Format/Percent/Comma", 0x0409, 115},
    {"Block/Format/Science", 0x0404, 116},
    {"Block/Format/Hidden", 0x0405, 117},
    {"Block/Format/Label", 0x0406, 118},
    {"Block/Format/Date", 0x0000, 119},
    {"Block/Format/Date/A)dd-mmm-yy", 0x040A, 119},
    {"Block/Format/Date/B)dd-mmm", 0x040B, 119},
    {"Block/Format/Date/C)mmm-yy", 0x040C, 119},
    {"Block/Format/Date/D)mm/dd/yy", 0x040D, 119},
    {"Block/Format/Date/E)Month DD,YYYY", 0x040E, 119},
    {"Block/Format/Time", 0x0000, 120},
    {"Block/Format/Time/AM/PM", 0x040F, 120},
    {"Block/Format/Time/Military", 0x0410, 120},
    {"Block/Format/General", 0x0411, 121},
    {"Block/Align", 0x0000, 123},
    {"Block/Align/Left", 0x0D00, 123},
    {"Block/Align/Right", 0x0D01, 123},
    {"Block/Align/Center", 0x0D02, 123},
    {"Block/Erase", 0x0A00, 126},
    {"Block/Copy", 0x1300, 41},
    {"Block/Move", 0x1400, 70},
    {"Block/Fill", 0x2800, 24},
    {"Block/Modify", 0x2900, 23},
    {"Block/Values", 0x3100, 10},
    {"Block/Protection", 0x0000, 128},
    {"Block/Protection/Protect", 0x3000, 128},
    {"Block/Protection/Unprotect", 0x3001, 128},
    {"Block/Width", 0x0000, 130},
    {"Block/Width/Set", 0x0701, 130},
    {"Block/Width/Reset", 0x0700, 130},
    {"Block/Width/Every page", 0x0702, 130},
    {"Block/Width/Clear every page", 0x0704, 130},
    {"Block/Setup", 0x1700, 133},
    {"Block/Names", 0x0000, 135},
    {"Block/Names/Create", 0x1500, 135},
    {"Block/Names/Delete", 0x1501, 135},
    {"Block/Names/Reset", 0x1502, 135},
    {"Block/Names/List", 0x1503, 135},
    {"Tierbook", 0x0000, 102},
    {"Tierbook/View", 0x0000, 136},
    {"Tierbook/View/Front", 0x0201, 136},
    {"Tierbook/View/Right", 0x0202, 136},
    {"Tierbook/View/Top", 0x0203, 136},
    {"Tierbook/View/Back", 0x0204, 136},
    {"Tierbook/View/Left", 0x0205, 136},
    {"Tierbook/View/Under", 0x0206, 136},
    {"Tierbook/Insert", 0x0000, 137},
    {"Tierbook/Insert/Column", 0x3700, 53},
    {"Tierbook/Insert/Row", 0x3D00, 53},
    {"Tierbook/Insert/Page", 0x4300, 53},
    {"Tierbook/Delete", 0x0000, 138},
    {"Tierbook/Delete/Column", 0x3800, 54},
    {"Tierbook/Delete/Row", 0x3E00, 54},
    {"Tierbook/Delete/Page", 0x4400, 54},
    {"Tierbook/Copy", 0x0000, 139},
    {"Tierbook/Copy/Column", 0x3500, 41},
    {"Tierbook/Copy/Row", 0x3B00, 41},
    {"Tierbook/Copy/Page", 0x4100, 41},
    {"Tierbook/Move", 0x0000, 140},
    {"Tierbook/Move/Column", 0x3600, 70},
    {"Tierbook/Move/Row", 0x3C00, 70},
    {"Tierbook/Move/Page", 0x4200, 70},
    {"Tierbook/Erase", 0x0000, 141},
    {"Tierbook/Erase/Column", 0x3400, 142},
    {"Tierbook/Erase/Row", 0x3A00, 142},
    {"Tierbook/Erase/Page", 0x4000, 142},
    {"Tierbook/Erase/Tierbook", 0x0000, 143},
    {"Tierbook/Erase/Tierbook/No", 0x0000, 143},
    {"Tierbook/Erase/Tierbook/Yes", 0x0B00, 143},
    {"Tierbook/Global", 0x0000, 144},
    {"Tierbook/Global/Format", 0x0000, 110},
    {"Tierbook/Global/Format/Fixed", 0x0000, 113},
    {"Tierbook/Global/Format/Fixed/NoComma", 0x0501, 113},
    {"Tierbook/Global/Format/Fixed/Comma", 0x0507, 113},
    {"Tierbook/Global/Format/Fixed/A ()", 0x0512, 113},
    {"Tierbook/Global/Format/Fixed/B (,)", 0x0513, 113},
    {"Tierbook/Global/Format/Currency", 0x0000, 114},
    {"Tierbook/Global/Format/Currency/NoComma", 0x0502, 114},
    {"Tierbook/Global/Format/Currency/Comma", 0x0508, 114},
    {"Tierbook/Global/Format/Percent", 0x0000, 115},
    {"Tierbook/Global/Format/Percent/NoComma", 0x0503, 115},
    {"Tierbook/Global/Format/Percent/Comma", 0x0509, 115},
    {"Tierbook/Global/Format/Science", 0x0504, 116},
    {"Tierbook/Global/Format/Hidden", 0x0505, 117},
    {"Tierbook/Global/Format/Label", 0x0506, 118},
    {"Tierbook/Global/Format/Date", 0x0000, 119},
    {"Tierbook/Global/Format/Date/A)dd-mmm-yy", 0x050A, 119},
    {"Tierbook/Global/Format/Date/B)dd-mmm", 0x050B, 119},
    {"Tierbook/Global/Format/Date/C)mmm-yy", 0x050C, 119},
    {"Tierbook/Global/Format/Date/D)mm/dd/yy", 0x050D, 119},
    {"Tierbook/Global/Format/Date/E)Month DD,YYYY", 0x050E, 119},
    {"Tierbook/Global/Format/Time", 0x0000, 120},
    {"Tierbook/Global/Format/Time/AM/PM", 0x050F, 120},
    {"Tierbook/Global/Format/Time/Military", 0x0510, 120},
    {"Tierbook/Global/Format/General", 0x0511, 121},
    {"Tierbook/Global/Label", 0x0000, 124},
    {"Tierbook/Global/Label/Left", 0x0E00, 124},
    {"Tierbook/Global/Label/Right", 0x0E01, 124},
    {"Tierbook/Global/Label/Center", 0x0E02, 124},
    {"Tierbook/Global/Width", 0x0800, 131},
    {"Tierbook/Global/Zero", 0x0000, 146},
    {"Tierbook/Global/Zero/No", 0x5800, 146},
    {"Tierbook/Global/Zero/Yes", 0x5801, 146},
    {"Tierbook/Global/Setup", 0x1800, 134},
    {"Tierbook/Global/Recalc", 0x0000, 147},
    {"Tierbook/Global/Recalc/Auto", 0x5900, 147},
    {"Tierbook/Global/Recalc/Manual", 0x5901, 147},
    {"Tierbook/Global/Recalc/Block", 0x5902, 147},
    {"Tierbook/Global/Recalc/Whole", 0x5903, 147},
    {"Tierbook/Global/Protection", 0x0000, 148},
    {"Tierbook/Global/Protection/Enable", 0x3201, 148},
    {"Tierbook/Global/Protection/Disable", 0x3200, 148},
    {"Tierbook/Page", 0x0000, 111},
    {"Tierbook/Page/Reset", 0x3F00, 112},
    {"Tierbook/Page/Fixed", 0x0000, 113},
    {"Tierbook/Page/Fixed/NoComma", 0x3F01, 113},
    {"Tierbook/Page/Fixed/Comma", 0x3F07, 113},
    {"Tierbook/Page/Fixed/A ()", 0x3F12, 113},
    {"Tierbook/Page/Fixed/B (,)", 0x3F13, 113},
    {"Tierbook/Page/Currency", 0x0000, 114},
    {"Tierbook/Page/Currency/NoComma", 0x3F02, 114},
    {"Tierbook/Page/Currency/Comma", 0x3F08, 114},
    {"Tierbook/Page/Percent", 0x0000, 115},
    {"Tierbook/Page/Percent/NoComma", 0x3F03, 115},
    {"Tierbook/Page/Percent/Comma", 0x3F09, 115},
    {"Tierbook/Page/Science", 0x3F04, 116},
    {"Tierbook/Page/Hidden", 0x3F05, 117},
    {"Tierbook/Page/Label", 0x3F06, 118},
    {"Tierbook/Page/Date", 0x0000, 119},
    {"Tierbook/Page/Date/A)dd-mmm-yy", 0x3F0A, 119},
    {"Tierbook/Page/Date/B)dd-mmm", 0x3F0B, 119},
    {"Tierbook/Page/Date/C)mmm-yy", 0x3F0C, 119},
    {"Tierbook/Page/Date/D)mm/dd/yy", 0x3F0D, 119},
    {"Tierbook/Page/Date/E)Month DD,YYYY", 0x3F0E, 119},
    {"Tierbook/Page/Time", 0x0000, 120},
    {"Tierbook/Page/Time/AM/PM", 0x3F0F, 120},
    {"Tierbook/Page/Time/Military", 0x3F10, 120},
    {"Tierbook/Page/General", 0x3F11, 121},
    {"Tierbook/Titles", 0x0F00, 145},
    {"Tierbook/Undo", 0x7A00, 205},
    {"Tierbook/Redo", 0x7A01, 205},
    {"File", 0x0000, 103},
    {"File/Retrieve", 0x1900, 42},
    {"File/Save", 0x0000, 42},
    {"File/Save/Tierbook", 0x1A00, 42},
    {"File/Save/Block", 0x1A01, 42},
    {"File/Combine", 0x0000, 73},
    {"File/Combine/All", 0x5701, 73},
    {"File/Combine/Part", 0x5702, 73},
    {"File/Import", 0x0000, 71},
    {"File/Import/1-2-3", 0x1D01, 71},
    {"File/Import/ASCII", 0x1D05, 71},
    {"File/Import/Tierbook", 0x1D06, 71},
    {"File/Export", 0x0000, 72},
    {"File/Export/1-2-3", 0x0000, 72},
    {"File/Export/1-2-3/WK1", 0x1E01, 72},
    {"File/Export/1-2-3/WKS", 0x1E00, 72},
    {"File/Export/ASCII", 0x1E05, 72},
    {"File/Export/Tierbook", 0x1E06, 72},
    {"File/Directory", 0x1B00, 7},
    {"File/List", 0x1C00, 7},
    {"File/Macro", 0x0000, 149},
    {"File/Macro/Run", 0x4900, 149},
    {"File/Macro/Edit", 0x4500, 149},
    {"File/Macro/List", 0x4800, 149},
    {"File/Macro/Delete", 0x4700, 149},
    {"File/Shell", 0x2100, 200},
    {"Print", 0x0000, 104},
    {"Print/Block", 0x2200, 8},
    {"Print/Borders", 0x0000, 74},
    {"Print/Borders/Columns", 0x4D01, 74},
    {"Print/Borders/Rows", 0x4D02, 74},
    {"Print/Borders/Pages", 0x4D03, 74},
    {"Print/Clear", 0x0000, 177},
    {"Print/Clear/Block", 0x2300, 177},
    {"Print/Clear/Columns", 0x2301, 177},
    {"Print/Clear/Rows", 0x2302, 177},
    {"Print/Clear/Pages", 0x2304, 177},
    {"Print/Clear/All", 0x5503, 177},
    {"Print/Settings", 0x2700, 172},
    {"Print/Go", 0x2500, 174},
    {"Print/Preview", 0x2600, 175},
    {"Print/Align", 0x2400, 177},
    {"Print/Printer", 0x2701, 176},
    {"Graph", 0x0000, 105},
    {"Graph/Type", 0x0000, 190},
    {"Graph/Type/Line", 0x6610, 190},
    {"Graph/Type/Bar", 0x6611, 190},
    {"Graph/Type/Stacked", 0x6612, 190},
    {"Graph/Type/XY", 0x6613, 190},
    {"Graph/Type/Pie", 0x6614, 190},
    {"Graph/Ranges", 0x0000, 191},
    {"Graph/Ranges/X", 0x6620, 191},
    {"Graph/Ranges/A", 0x6621, 191},
    {"Graph/Ranges/B", 0x6622, 191},
    {"Graph/Ranges/C", 0x6623, 191},
    {"Graph/Ranges/D", 0x6624, 191},
    {"Graph/Ranges/E", 0x6625, 191},
    {"Graph/Ranges/F", 0x6626, 191},
    {"Graph/Ranges/Reset", 0x6627, 191},
    {"Graph/Settings", 0x2A00, 192},
    {"Graph/Options", 0x0000, 193},
    {"Graph/Options/Legends", 0x0000, 193},
    {"Graph/Options/Legends/A", 0x6630, 193},
    {"Graph/Options/Legends/B", 0x6631, 193},
    {"Graph/Options/Legends/C", 0x6632, 193},
    {"Graph/Options/Legends/D", 0x6633, 193},
    {"Graph/Options/Legends/E", 0x6634, 193},
    {"Graph/Options/Legends/F", 0x6635, 193},
    {"Graph/Options/Colors", 0x6640, 193},
    {"Graph/Options/Fill", 0x6641, 193},
    {"Graph/Options/Fonts", 0x6642, 193},
    {"Graph/Options/Scale", 0x0000, 193},
    {"Graph/Options/Scale/Auto", 0x6643, 193},
    {"Graph/Options/Scale/Manual", 0x6644, 193},
    {"Graph/Options/X scale", 0x0000, 213},
    {"Graph/Options/X scale/Auto", 0x6646, 213},
    {"Graph/Options/X scale/Manual", 0x6647, 213},
    {"Graph/Options/Grid lines", 0x6645, 193},
    {"Graph/Names", 0x0000, 194},
    {"Graph/Names/Create", 0x6650, 194},
    {"Graph/Names/Use", 0x6651, 194},
    {"Graph/Names/Delete", 0x6652, 194},
    {"Graph/Names/Reset", 0x6653, 194},
    {"Graph/Clear", 0x6654, 197},
    {"Graph/View", 0x1F00, 195},
    {"Graph/Write", 0x6604, 196},
    {"Graph/Print", 0x6605, 212},
    {"Data", 0x0000, 106},
    {"Data/Sort", 0x1600, 180},
    {"Data/Query", 0x0000, 181},
    {"Data/Query/Find", 0x1601, 182},
    {"Data/Query/Extract", 0x1602, 183},
    {"Data/Query/Unique", 0x1603, 183},
    {"Data/Query/Delete", 0x1604, 184},
    {"Data/Fill", 0x6660, 185},
    {"Data/Distribution", 0x6661, 186},
    {"Quit", 0x0100, 107},
};

// Puts the slash only before a label that follows earlier text, so {"Cell", "Align"} gives
// "Cell/Align". An empty path gives an empty string, which the pick-letter test uses as the name
// of the root menu.
std::string Joined(const std::vector<std::string>& path) {
  std::string text;
  for (const std::string& label : path) text += (text.empty() ? "" : "/") + label;
  return text;
}

TEST(MenuTreeLayout, EveryItemCarriesItsCommandCodeAndHelpTopic) {
  const std::vector<MenuTreeEntry> entries = MenuTreeEntries();
  // Has to stop the test on a mismatch, since the loop indexes kItems by the position in entries
  // and would run past its end if the tree had more items than the table.
  ASSERT_EQ(entries.size(), std::size(kItems));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MenuTreeEntry& entry = entries[i];
    // Adds the path to each failure inside the loop; without it a wrong code or topic would not
    // say which item it belongs to.
    SCOPED_TRACE(Joined(entry.path));
    EXPECT_EQ(Joined(entry.path), kItems[i].path);
    // The command code and the help topic are both taken out of the one entry value, which is also
    // what a menu run returns.
    EXPECT_EQ(MenuItemCode(entry.value), kItems[i].code);
    EXPECT_EQ(MenuItemTopic(entry.value), kItems[i].topic);
    EXPECT_FALSE(entry.description.empty());
    EXPECT_NE(entry.pick, '\0');
    // Holds in one direction only. Tierbook/Erase/Tierbook/No also has code 0 although it opens
    // nothing, so code 0 alone doesn't mean that an item has a sub-menu.
    if (entry.opens_sub_menu) {
      EXPECT_EQ(MenuItemCode(entry.value), 0);
    }
  }
}

TEST(MenuTreeLayout, PickLettersAreUniqueInEachMenuAndTopicsAreAllUsed) {
  std::map<std::string, std::set<char>> picks;  // parent path -> letters
  std::set<std::uint16_t> own_topics;
  for (const MenuTreeEntry& entry : MenuTreeEntries()) {
    // Dropping the last label gives the menu that holds the item: {"Cell", "Align", "Left"}
    // belongs to "Cell/Align". A root item leaves an empty path, so the root letters are compared
    // with each other as well. The path must not be empty, or end() - 1 would be invalid.
    std::vector<std::string> parent(entry.path.begin(), entry.path.end() - 1);
    // Folds the case so that 'a' and 'A' in one menu count as a clash. The cast to unsigned char
    // is required because toupper is undefined for negative char values other than EOF.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(entry.pick)));
    // The set is created on the first item of a menu; insert reports false in second when the
    // letter is already taken there. The same letter in another menu is no conflict.
    EXPECT_TRUE(picks[Joined(parent)].insert(letter).second) << Joined(entry.path);
    const std::uint16_t topic = MenuItemTopic(entry.value);
    EXPECT_NE(topic, 0) << Joined(entry.path);
    // Keeps only topics from the first menu topic up to, but not including, the first module
    // topic. Items that point to other help pages would otherwise break the check for gaps below.
    if (topic >= kFirstMenuTopic && topic < kFirstModuleTopic) own_topics.insert(topic);
  }
  // The menu topics are numbered without gaps from the first one (the
  // command modules' own pages, print's, the graph's and the data
  // commands', have numbers of their own).
  ASSERT_FALSE(own_topics.empty());
  EXPECT_EQ(*own_topics.begin(), kFirstMenuTopic);
  // The set is sorted and free of duplicates, so the right first and last values prove that
  // nothing is left out between them. With a first topic of 100, the set 100, 101, 103 would end
  // at 103 where 100 + 3 - 1 = 102 is expected.
  EXPECT_EQ(*own_topics.rbegin(), kFirstMenuTopic + own_topics.size() - 1);
}

// Sets the terms for a note: it may stand only on a root item that opens no sub-menu, and its text
// must name that item. The count at the end then requires that no item has one, so giving an item
// a note means changing that number too.
TEST(MenuTreeLayout, OnlyTheRootItemsWithoutCommandsHaveANote) {
  int notes = 0;
  for (const MenuTreeEntry& entry : MenuTreeEntries()) {
    if (ComingLaterNote(entry.value).empty()) continue;
    ++notes;
    EXPECT_EQ(entry.path.size(), 1u);
    EXPECT_FALSE(entry.opens_sub_menu);
    EXPECT_NE(ComingLaterNote(entry.value).find(entry.path.front()), std::string_view::npos);
  }
  EXPECT_EQ(notes, 0);  // every root item has its commands now
}

// The test parameter is the menu style, so each test body here runs once per style and must not
// assume one layout without asking GetParam.
class BuiltMenuTree : public testing::TestWithParam<setup::MenuStyle> {
 protected:
  // The order matters: the built-in configuration replaces the whole record, so the style and
  // colours have to be set after it, and the tree is built last, when the configuration is
  // complete. If the final assertion fails, GoogleTest skips the test body, which would otherwise
  // use a null menu.
  void SetUp() override {
    state.config = setup::BuiltInConfig();
    state.config.SetMenuStyle(GetParam());
    // Two colour groups apart, so that a test can tell which one is drawn.
    state.config.SetMenuColours({0x11, 0x12, 0x13, 0x14, 0x15, 0x16});
    state.config.SetLineMenuColours({0x21, 0x22, 0x23, 0x24, 0x25, 0x26});
    BuildMainMenu(state);
    ASSERT_NE(state.main_menu, nullptr);
  }

  // Runs the tree on `codes`; the tree is closed and reset afterwards.
  std::uint32_t Run(const std::vector<std::uint8_t>& codes, std::uint8_t& key) {
    // Lives outside the lambda and is captured by reference, so that the number of keys taken can
    // be checked after the run.
    std::size_t next = 0;
    const ui::KeySource keys = [&](std::uint8_t& code) {
      // Reports the end of the input instead of waiting, so a run whose keys don't choose anything
      // still returns. The colour test relies on this to draw the root menu with no keys at all.
      if (next >= codes.size()) return false;
      code = codes[next++];
      return true;
    };
    const std::uint32_t value = state.menus.RunMenu(state.main_menu, keys, key);
    // Catches a run that ends too early. If a pick letter chose a command at the second of three
    // keys, next would be 2 and the check would fail, even if the returned value happened to look
    // right.
    EXPECT_EQ(next, codes.size()) << "every key was read";
    return value;
  }

  // The pick letters of a path, in the case the labels show them.
  static std::vector<std::uint8_t> PickKeys(const MenuTreeEntry& entry, const std::vector<MenuTreeEntry>& all) {
    std::vector<std::uint8_t> keys;
    // Collects one key per level by looking up the item whose path equals the first depth labels.
    // For Cell/Align/Left that is Cell, then Cell/Align, then the item itself, so three keys come
    // back. A level without a match adds no key, which the caller notices by comparing the sizes.
    for (std::size_t depth = 1; depth <= entry.path.size(); ++depth) {
      for (const MenuTreeEntry& other : all) {
        // The size test must come first: it guarantees that other.path is no longer than
        // entry.path, so std::equal, which is given no end for the second range, stays within it.
        if (other.path.size() == depth && std::equal(other.path.begin(), other.path.end(), entry.path.begin())) {
          // Sends the letter in lower case whatever the case of pick, so the menus have to accept
          // it in that form. Digits such as a '1' pass through unchanged. Folding can't make two
          // items of a menu collide, since the pick letters are unique there regardless of case.
          keys.push_back(static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(other.pick))));
          break;
        }
      }
    }
    return keys;
  }

  // Declared before state because state is constructed from it and must be destroyed first.
  platform::VirtualConsole console;
  ProgramState state{console};
};

TEST_P(BuiltMenuTree, PickLettersReachEveryItemAndF1GivesItsTopic) {
  const std::vector<MenuTreeEntry> all = MenuTreeEntries();
  for (const MenuTreeEntry& entry : all) {
    SCOPED_TRACE(Joined(entry.path));
    std::vector<std::uint8_t> keys = PickKeys(entry, all);
    // Proves that a letter was found on each level. With one missing, the remaining keys would go
    // to the wrong menus and the later failures would be misleading.
    ASSERT_EQ(keys.size(), entry.path.size());
    std::uint8_t key = 0;
    if (entry.opens_sub_menu) {
      // Open it, close it again with Esc and ask for help on it.
      keys.push_back(ui::kKeyCodeEsc);
      keys.push_back(ui::kKeyCodeF1);
      // Esc has to close just the opened sub-menu and leave its parent item highlighted, so F1
      // returns the value of the item that opened it and not that of its first child.
      EXPECT_EQ(Run(keys, key), entry.value);
      EXPECT_EQ(key, ui::kKeyCodeF1);
    } else {
      EXPECT_EQ(Run(keys, key), entry.value);
      // The last key sent was a letter, yet the run reports Enter: choosing by pick letter ends in
      // the same way as confirming the highlighted item.
      EXPECT_EQ(key, ui::kKeyCodeEnter);
    }
    // Needed before the next item, whose keys start at the root again; menus left open from this
    // run would take them instead.
    state.menus.CloseMenus(state.main_menu, true);
  }
}

// Every menu lies on the screen whole: no word is cut, and the description
// row is not covered by a box.
TEST_P(BuiltMenuTree, EveryMenuFitsTheScreen) {
  const int columns = state.layer.Columns();
  const int rows = state.layer.Rows();
  // A stack of menus still to visit, starting at the root. The pointers are borrowed from the
  // tree, which stays unchanged during the walk.
  std::vector<const ui::Menu*> pending{state.main_menu->root.get()};
  int menus = 0;
  while (!pending.empty()) {
    // Refers to the menu itself and not to the slot in the vector, so it stays valid after
    // pop_back and when sub-menus are pushed below.
    const ui::Menu& menu = *pending.back();
    pending.pop_back();
    ++menus;
    EXPECT_LE(menu.x2, columns);
    EXPECT_NE(menu.description_row, 0);
    if (menu.kind == ui::MenuKind::HorizontalBar) {
      const ui::MenuItem& last = menu.items.back();
      // Works out the last column the bar needs: the position counts from x1, the text ends Size()
      // - 1 columns after its start, and the border comes on top. With x1 = 1, position 70, a text
      // of 4 and a border of 1, that is 1 + 70 + 4 - 1 + 1 = 75.
      EXPECT_LE(menu.x1 + last.position + static_cast<int>(last.text.Size()) - 1 + menu.Border(), columns);
    } else {
      // A box needs a row per item and two for its frame. Five items from y1 = 3 must end at 3 + 5
      // + 1 = 9; a smaller y2 would mean that the box was shortened to fit the screen.
      EXPECT_EQ(menu.y2, menu.y1 + static_cast<int>(menu.items.size()) + 1) << "not cut";
      EXPECT_LE(menu.y2, rows);
      EXPECT_LT(menu.y2, menu.description_row);
    }
    for (const ui::MenuItem& item : menu.items)
      if (item.sub_menu) pending.push_back(item.sub_menu.get());
  }
  // Guards the walk itself: if the sub-menus were not attached, the checks above would pass after
  // looking at the root alone.
  EXPECT_GT(menus, 30);
}

TEST_P(BuiltMenuTree, EscAtTheRootEndsWithTheHighlightedItem) {
  std::uint8_t key = 0;
  // End moves the highlight to the last item before Esc leaves, so the result shows that the value
  // follows the highlight and doesn't simply name the first item.
  const std::uint32_t value = Run({ui::kKeyCodeEnd, ui::kKeyCodeEsc}, key);
  EXPECT_EQ(key, ui::kKeyCodeEsc);
  EXPECT_EQ(MenuItemCode(value), 0x0100);  // Quit is the last root item
  state.menus.CloseMenus(state.main_menu, true);
}

// Each style draws in its own colour group of the configuration: the
// highlighted first word in the select-bar colour, the next word's pick
// letter in the pick-letter colour, the description row in its colour.
TEST_P(BuiltMenuTree, DrawsInTheColoursOfItsStyle) {
  const bool cascade = GetParam() == setup::MenuStyle::kCascade;
  // SetUp gave the two groups different values, 0x11 to 0x16 and 0x21 to 0x26, so drawing with the
  // wrong group can't pass unnoticed.
  const ui::MenuColours colours = cascade ? state.config.GetMenuColours() : state.config.GetLineMenuColours();
  std::uint8_t key = 0;
  Run({}, key);  // draws the root, then the keys have ended
  const platform::ScreenGrid& grid = console.Grid();
  const int row = 2;  // inside the framed bar, or the menu line
  const int cell_column = cascade ? 3 : 1;
  // Four letters and two blanks separate the words, which puts Block in column 9 of the framed bar
  // and column 7 of the menu line.
  const int block_column = cell_column + 6;  // "Cell  Block"
  EXPECT_EQ(grid.At(cell_column, row).attribute, colours[ui::kMenuSelectBarColour]);
  // Measured on the second word because the first is highlighted and shows the select-bar colour
  // instead. The next column, the 'l' of Block, must already be back in the plain text colour.
  EXPECT_EQ(grid.At(block_column, row).attribute, colours[ui::kMenuPickLetterColour]);
  EXPECT_EQ(grid.At(block_column + 1, row).attribute, colours[ui::kMenuTextColour]);
  // The cascade style describes the highlighted item on the bottom row of the screen, the
  // single-line style directly below its menu line.
  const int description_row = cascade ? state.layer.Rows() : 3;
  EXPECT_EQ(grid.At(1, description_row).attribute, colours[ui::kMenuDescriptionColour]);
  // Screen rows count from 1 and the text lines from 0, hence the - 1. The 20 is the length of the
  // expected text, so whatever follows it on the row is ignored.
  EXPECT_EQ(platform::ScreenTextLines(grid)[static_cast<std::size_t>(description_row - 1)].substr(0, 20),
            "Single cell commands");
  state.menus.CloseMenus(state.main_menu, true);
}

INSTANTIATE_TEST_SUITE_P(Styles, BuiltMenuTree,
                         testing::Values(setup::MenuStyle::kCascade, setup::MenuStyle::kLotus),
                         [](const testing::TestParamInfo<setup::MenuStyle>& style) {
                           // Gives each style a readable test name; GoogleTest needs these to be
                           // unique and free of blanks and punctuation.
                           return style.param == setup::MenuStyle::kCascade ? "Cascade" : "SingleLine";
                         });

}  // namespace
}  // namespace modules
