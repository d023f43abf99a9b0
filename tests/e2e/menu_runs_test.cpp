// The main menu through the real program, headless: both menu styles as
// golden screens, commands reached through the menus, the notes of the root
// items that come later, quit with and without changes, the status window.
// The single-line style runs with a user directory whose configuration says
// so (menu style byte 2).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/modules/menu_tree.h"
#include "setup/config_record.h"
#include "tests/e2e/golden_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::KeyRun;

// Option words that stand for the single-line menu style.
constexpr const char* kLineStyle = "-Uline";

const KeyRun kMenuRuns[] = {
    // Cascading style: the bar, lists below it, lists beside lists.
    {"menu_cascade_bar", "/", "", true, false},
    {"menu_cascade_cell", "/c", "", true, false},
    {"menu_cascade_format_fixed", "/cff", "", true, false},
    {"menu_cascade_global_format_date", "/tgfd", "", true, false},
    {"menu_cascade_file", "/f", "", true, false},
    // Down opens the highlighted word's list; Right in a list steps to the
    // next word of the bar and opens its list.
    {"menu_cascade_keys", "/<Right><Right><Down><Down><Down><Right>", "", true, false},
    {"menu_cascade_esc_closes_one_list", "/cfd<Esc><Esc>", "", true, false},
    // Single-line style: each sub-menu replaces the line.
    {"menu_line_bar", "/", kLineStyle, true, false},
    {"menu_line_cell", "/c", kLineStyle, true, false},
    {"menu_line_format_date", "/cfd", kLineStyle, true, false},
    {"menu_line_keys", "/<Right><Right><Down><End>", kLineStyle, true, false},
    {"menu_line_esc_goes_back", "/cfd<Esc><Esc>", kLineStyle, true, false},
    // Commands chosen through the menus.
    {"menu_view_right", "7<Enter>/tvr", "", true, true},
    {"menu_erase_cell", "5<Enter><Down>6<Enter><Up>/ce", "", false, true},
    {"menu_align_cell", "abc<Enter>/car", kLineStyle, true, true},
    {"menu_default_label", "/tglcxyz<Enter>", "", false, true},
    {"menu_print", "/p", "", true, false},
    {"menu_line_graph", "/g", kLineStyle, true, false},
    // Quit: an unmodified worksheet ends at once, the keys after it unread.
    {"menu_quit_unmodified", "/q1<Enter>", "", false, true},
    {"menu_quit_modified_yes", "1<Enter>/qy2<Enter>", "", false, true},
    {"menu_quit_modified_no", "1<Enter>/qn<Esc><Down>2<Enter>", "", false, true},
    {"menu_quit_modified_esc", "1<Enter>/q<Esc><Esc><Down>3<Enter>", kLineStyle, false, true},
    // Ctrl+F8.
    {"menu_status", "1<Enter><Right>=B1<Enter><^F8>", "", true, false},
    {"menu_status_closes", "1<Enter><^F8>x", "", true, false},
};

class MenuRun : public e2e::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    // The program's own configuration with the single-line menu style.
    const fs::path built = fs::path(TBLITE_BIN_DIR) / std::string(setup::kConfigFileName);
    std::string bytes = e2e::ReadFile(built);
    ASSERT_EQ(bytes.size(), setup::kConfigRecordSize);
    bytes[setup::LayoutOf(setup::ConfigField::kMenuStyle).offset] =
        static_cast<char>(setup::MenuStyle::kLotus);
    fs::create_directories(folder_ / "line");
    std::ofstream(folder_ / "line" / std::string(setup::kConfigFileName), std::ios::binary) << bytes;
  }
};

TEST_P(MenuRun, MatchesItsGoldenFiles) {
  RunAndCompare(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuRun, ::testing::ValuesIn(kMenuRuns), e2e::RunName);

// Every command item, chosen by its pick letters on an empty worksheet and
// then left with Esc, ends the run by itself with exit code 0.
std::vector<modules::MenuTreeEntry> CommandItems() {
  std::vector<modules::MenuTreeEntry> items;
  for (const modules::MenuTreeEntry& entry : modules::MenuTreeEntries())
    if (!entry.opens_sub_menu) items.push_back(entry);
  return items;
}

std::string PickKeys(const modules::MenuTreeEntry& item) {
  std::string keys = "/";
  for (std::size_t depth = 1; depth <= item.path.size(); ++depth) {
    for (const modules::MenuTreeEntry& other : modules::MenuTreeEntries()) {
      if (other.path.size() == depth && std::equal(other.path.begin(), other.path.end(), item.path.begin())) {
        keys += static_cast<char>(std::tolower(static_cast<unsigned char>(other.pick)));
        break;
      }
    }
  }
  return keys;
}

class EveryMenuCommand : public ::testing::TestWithParam<modules::MenuTreeEntry> {};

TEST_P(EveryMenuCommand, EndsByItselfWithExitCodeZero) {
  const e2e::ScratchFolder folder("menu_item");
  const std::string keys = PickKeys(GetParam()) + "<Esc><Esc><Esc><Esc><Esc>";
  constexpr unsigned kGuardSeconds = 20;
  EXPECT_EQ(e2e::RunProgram(folder.Path(), {"--headless", "--keys", keys}, kGuardSeconds), 0) << keys;
}

INSTANTIATE_TEST_SUITE_P(Items, EveryMenuCommand, ::testing::ValuesIn(CommandItems()),
                         [](const ::testing::TestParamInfo<modules::MenuTreeEntry>& item) {
                           std::string name;
                           for (const std::string& label : item.param.path)
                             for (char c : label)
                               if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
