// Runs tblite --headless with key text and compares the final screen and the
// cell listing with golden files. TBLITE_UPDATE_GOLDEN=1 writes the golden
// files from the current program instead of comparing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

using e2e::HeadlessRun;
using e2e::KeyRun;
using e2e::RunProgram;
namespace fs = std::filesystem;

const KeyRun kRuns[] = {
    {"startup", "", "", true, true},
    {"typing", "123<Enter><Down>hello<Right>=A1*2<Enter>", "", true, true},
    {"recalc", "1<Down>=A1+1<Up>5<Enter>", "", false, true},
    {"end_jumps", "1<Right>2<Right>3<Enter><Home><End><Right>x<Enter><End><Down>", "", true, true},
    {"end_mode_shown", "<End>", "", true, false},
    {"page_keys", "<PgUp><PgUp>7<Enter><PgDn>", "", true, true},
    {"screen_keys", "<PgDn><^PgDn><^Right>", "", true, false},
    {"scroll_down", "<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
                    "<Down><Down><Down><Down><Down>",
     "", true, false},
    {"formula_error", "=1+<Enter><End>2<Enter>", "", true, true},
    {"edit_key", "5<Enter><F2><Del>7<Enter>", "", true, true},
    {"cancel_entry", "abc<Esc>", "", true, true},
    // An entry that reads like a number but is kept as a label says so on
    // the status line for one turn; a plain number or label says nothing.
    {"number_like_label_hint", "1,200<Enter>", "", true, true},
    {"number_like_label_hint_gone", "$12<Enter><Down>", "", true, false},
    {"plain_label_no_hint", "'1,200<Enter>", "", true, false},
    {"keys_end_in_an_entry", "12<Right>ab", "", true, false},
    {"enter_move", "<^F9><Down><Enter><Enter>x<Enter>", "", true, true},
    {"mark", "<Right><Down><^F4><Home><^F5>m<Enter>", "", false, true},
    {"labels", "'123<Enter><Down>\"right<Enter><Down>^mid<Enter>", "", true, true},
    {"long_screen", "1<Enter>", "--lines 50", true, false},
    {"today", "=@TODAY<Enter><Down>=@NOW<Enter>", "", false, true},
    {"goto", "<F5>c12<Enter>9<Enter><F5>zz9<Enter><Esc>1<Enter><F5>b3<Esc>", "", true, true},
    // Ctrl-F7 switches to the long screen and back.
    {"ctrl_f7_long_screen", "1<Enter><^F7>", "", true, false},
    {"ctrl_f7_back", "1<Enter><^F7><^F7>", "", true, false},
    // Back to 25 lines with row titles 25 rows deep: the titles are cleared
    // and error 21 says so.
    {"ctrl_f7_clears_deep_titles", "<^F7><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>/tt<^F7>", "", true, false},
    // Keys with nothing to do at the ready state change nothing.
    {"idle_function_keys", "5<Enter><F3><F4><F10><^F2><^F3><^F10>", "", true, true},
};

TEST_P(HeadlessRun, MatchesItsGoldenFiles) {
  RunAndCompare(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Keys, HeadlessRun, ::testing::ValuesIn(kRuns), e2e::RunName);

TEST(HeadlessCommandLine, BadSwitchValuesEndWithAMessage) {
  const fs::path folder = fs::temp_directory_path();
  EXPECT_EQ(RunProgram(folder, {"--headless", "--lines", "30"}), 2);
  EXPECT_EQ(RunProgram(folder, {"--version"}), 0);
}

TEST(HeadlessCommandLine, WritesNothingIntoTheCurrentDirectory) {
  const e2e::ScratchFolder scratch("e2e_clean");
  const fs::path& folder = scratch.Path();
  ASSERT_EQ(RunProgram(folder, {"--headless", "--keys", "1<Enter>"}), 0);
  EXPECT_TRUE(fs::is_empty(folder)) << "the configuration comes from beside the program";
}

TEST(HeadlessCommandLine, UserDirectoryGetsAConfigurationFile) {
  const e2e::ScratchFolder scratch("e2e_user");
  const fs::path& folder = scratch.Path();
  fs::create_directories(folder / "user");
  ASSERT_EQ(RunProgram(folder, {"--headless", "-U" + (folder / "user").string()}), 0);
  EXPECT_TRUE(fs::exists(folder / "user" / "TBLITE.CFG"));
}

TEST(HeadlessCommandLine, DashWritesScreenAndCellsToStandardOutput) {
  const e2e::ScratchFolder scratch("e2e_dash");
  const fs::path& folder = scratch.Path();
  const std::string command = "cd '" + folder.string() + "' && XDG_CONFIG_HOME='" + folder.string() + "/.config' '" +
                              TBLITE_BIN_DIR +
                              "/tblite' --headless --keys '42<Enter>' --screen-out - --cells-out -";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  for (int c; (c = std::fgetc(pipe)) != EOF;) out.push_back(static_cast<char>(c));
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_NE(out.find("[Front] A1;1: (W9) NUMBER"), std::string::npos) << out;
  EXPECT_NE(out.find("A1;1\tNUMBER\t42\t"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(folder)) << "no file named - is made";
}

}  // namespace
