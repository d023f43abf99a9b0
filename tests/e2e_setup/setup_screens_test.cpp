// Golden screens of the setup program: every screen, sub-menu and box, with
// the colours of each cell, from headless runs of key text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"
#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

struct SetupScreenRun {
  const char* name;  // golden/<name>.screen and golden/<name>.colours
  const char* keys;
};

const SetupScreenRun kScreens[] = {
    {"main_bar", ""},
    {"colours_bar", "C"},
    {"colours_dialog_menu", "CD"},
    {"colours_menu_menu", "CM"},
    {"colour_picker", "CT"},
    {"colour_picker_moved", "CT<Right><Down><Down>"},
    {"colour_picker_unprotected", "CU<Left>"},
    {"lotus_colours_bar", "DM<Right><Enter><Esc>C"},
    {"lotus_colours_menu", "DM<Right><Enter><Esc>CL"},
    {"defaults", "D"},
    {"defaults_moved", "D<Down><Down>"},
    {"question_43_lines", "D4"},
    {"question_insert", "DI"},
    {"question_black_and_white", "DB"},
    {"question_menu_style", "DM"},
    {"text_box_currency", "DC"},
    {"question_currency_position", "DC<Enter>"},
    {"question_number_format", "DC<Enter><Enter>"},
    {"question_page_keys", "DP"},
    {"defaults_after_changes", "DC<CtrlY>kr<Enter><Right><Enter><Right><Enter>P<Right><Enter>M<Right><Enter>"},
    {"presets_menu", "P"},
    {"preset_dark", "P<Down><Down><Enter>"},
};

fs::path SetupGoldenDir() { return fs::path(TBLITE_SOURCE_DIR) / "tests" / "e2e_setup" / "golden"; }

class SetupScreens : public ::testing::TestWithParam<SetupScreenRun> {
 protected:
  void Compare(const fs::path& produced, const std::string& golden_name) {
    e2e::CompareWithGolden(produced, golden_name, SetupGoldenDir());
  }

  e2e::ScratchFolder scratch_{std::string("setup_") + GetParam().name};
};

TEST_P(SetupScreens, MatchTheGoldenScreen) {
  const SetupScreenRun& run = GetParam();
  const fs::path folder = scratch_.Path();
  ASSERT_EQ(e2e::RunBuiltProgram("tbsetup", folder,
                                 {"--headless", "--keys", run.keys, "--screen-out", "screen.txt", "--colours-out",
                                  "colours.txt"},
                                 30),
            0);
  Compare(folder / "screen.txt", std::string(run.name) + ".screen");
  Compare(folder / "colours.txt", std::string(run.name) + ".colours");
  // Leaving by the end of the keys writes nothing.
  EXPECT_FALSE(fs::exists(folder / "TBLITE.CFG"));
}

INSTANTIATE_TEST_SUITE_P(Golden, SetupScreens, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<SetupScreenRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
