// Undo and redo in the real program, headless: from the Tierbook menu and
// from their keys, the status line naming what was undone, nothing left to
// undo, a macro run taken back whole, and the history's budget from the
// environment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

using e2e::KeyRun;

const KeyRun kUndoRuns[] = {
    // A block erase taken back from the menu: the cells and the status line.
    {"undo_menu_block_erase", "1<Down>2<Down>=A1+A2<Enter>/beA1..A3<Enter>/tu", "", true, true},
    // The same with Alt+Backspace, then redone with Alt+.
    {"undo_key_block_erase", "1<Down>2<Down>=A1+A2<Enter>/beA1..A3<Enter><AltBkSp>", "", true, true},
    {"redo_key_block_erase", "1<Down>2<Down>=A1+A2<Enter>/beA1..A3<Enter><AltBkSp><Alt.>", "", true, true},
    // Inserted columns taken back: the formula's reference follows back.
    {"undo_insert_column", "1<Enter><Right>2<Enter><Right>=A1+B1<Enter><Left>/tic<Enter><AltBkSp>", "", false,
     true},
    // Three entries, two undone: the first stays.
    {"undo_two_of_three_entries", "1<Down>2<Down>3<Down><AltBkSp><AltBkSp>", "", true, true},
    {"undo_nothing", "<AltBkSp>", "", true, false},
    {"redo_nothing", "5<Enter><Alt.>", "", true, false},
};

class UndoRun : public e2e::HeadlessRun {};

TEST_P(UndoRun, MatchesItsGoldenFiles) { RunAndCompare(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Undo, UndoRun, ::testing::ValuesIn(kUndoRuns), e2e::RunName);

// The history's size from the environment: none at all with
// TBLITE_UNDO_MB=0, one step with TBLITE_UNDO_STEPS=1; and a macro's run
// taken back as one step.
class UndoSettingsRun : public ::testing::Test {
 protected:
  std::string Cells(const std::string& keys, const e2e::Environment& environment) {
    const std::vector<std::string> arguments{"--headless", "--keys", keys, "--cells-out", "cells.txt"};
    EXPECT_EQ(e2e::RunProgramFile(std::filesystem::path(TBLITE_BIN_DIR) / "tblite", folder_, arguments, environment), 0);
    return e2e::ReadFile(folder_ / "cells.txt");
  }
  e2e::ScratchFolder scratch_{"e2e_undo_settings"};
  std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(UndoSettingsRun, TheBudgetComesFromTheEnvironment) {
  const std::string kept = Cells("1<Down>2<Down>", {});
  EXPECT_EQ(Cells("1<Down>2<Down><AltBkSp><AltBkSp>", {{"TBLITE_UNDO_MB", "0"}}), kept) << "no history";
  EXPECT_EQ(Cells("1<Down>2<Down><AltBkSp><AltBkSp>", {{"TBLITE_UNDO_STEPS", "1"}}), Cells("1<Down>", {}))
      << "one step";
  EXPECT_EQ(Cells("1<Down>2<Down><AltBkSp><AltBkSp>", {{"TBLITE_UNDO_MB", "junk"}}), "") << "junk: the default";
}

TEST_F(UndoSettingsRun, AMacroRunIsUndoneAsOneStep) {
  std::ofstream(folder_ / "AltM.TBM") << "'7<Enter><Down>8<Enter>/beB1..B9<Enter>\n";
  const std::string before = Cells("<F5>B2<Enter>4<Enter>", {});
  EXPECT_EQ(Cells("<F5>B2<Enter>4<Enter><F5>D1<Enter><AltM><AltBkSp>", {}), before);
}

// A bracketed paste over a table, answered Yes at the question: one undo
// gives the worksheet file of before, byte for byte, and the redo the one
// the paste left. The formulas' work bytes tell how the last recalculation
// went, so F9 makes the one before the paste a full pass, as the paste's
// own and its undo's are.
TEST(UndoPasteRun, APasteIsUndoneAndRedoneWhole) {
  const e2e::ScratchFolder scratch("e2e_undo_paste");
  const std::filesystem::path& folder = scratch.Path();
  std::ofstream(folder / "paste.txt", std::ios::binary) << "7\t=A1*3\tnew\r\n8\t\t9\r\n'x\t=@SUM(A1..B2)";
  const std::string keys =
      "1<Down>2<Down>=A1+A2<Right>'old<Up><Up><F9>/fstbefore.tbs<Enter><Paste>Y/fstafter.tbs<Enter>"
      "<AltBkSp>/fstundone.tbs<Enter><Alt.>/fstredone.tbs<Enter>";
  ASSERT_EQ(e2e::RunProgram(folder, {"--headless", "--paste-file", "paste.txt", "--keys", keys, "--screen-out",
                                     "screen.txt"}),
            0);
  const std::string before = e2e::ReadFile(folder / "before.tbs");
  const std::string after = e2e::ReadFile(folder / "after.tbs");
  ASSERT_FALSE(before.empty());
  ASSERT_NE(after, before) << "the paste changed nothing";
  EXPECT_TRUE(e2e::ReadFile(folder / "undone.tbs") == before) << "undo";
  EXPECT_TRUE(e2e::ReadFile(folder / "redone.tbs") == after) << "redo";
}

}  // namespace
