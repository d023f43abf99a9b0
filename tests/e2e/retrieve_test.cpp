// The real program loads worksheet files at start: the start-up worksheet
// TBLITE.TBS of the current directory, then the file named on the command
// line (found without regard to case, ".TBS" added when it has no
// extension; a leading "~/" is the home folder; a name that names no file
// starts a new worksheet of that name). The files are written by the
// worksheet-file code itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/modules/file_commands.h"
#include "frame/modules/program_state.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
#include "tests/e2e/golden_run.h"
#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class StartupRetrieve : public testing::Test {
 protected:
  void SetUp() override {
    modules::InstallFileCommands(state_);
    state_.entries.new_worksheet(modules::kNewWorksheetAtStart);
  }

  // Saves a worksheet holding one number at A1.
  void SaveSheet(const std::string& name, double number) {
    state_.entries.new_worksheet(modules::kNewWorksheetFromErase);
    state_.worksheet.cells.StoreCell({0, 0, 0}, model::CellRecord::Number(real::Real::FromDouble(number)).data());
    state_.entries.save((folder_ / name).string(), {0, 0, 0}, {511, 511, 511});
    ASSERT_TRUE(fs::exists(folder_ / name));
  }

  platform::VirtualConsole console_;
  modules::ProgramState state_{console_};
  e2e::ScratchFolder scratch_{"e2e_retrieve"};
  fs::path folder_ = scratch_.Path();
};

TEST_F(StartupRetrieve, LoadsTheStartupWorksheetThenTheCommandLineFile) {
  SaveSheet("TBLITE.TBS", 11);
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--cells-out", "cells.txt"}), 0);
  EXPECT_EQ(ReadFile(folder_ / "cells.txt"), "A1;1\tNUMBER\t11\t11\n");

  SaveSheet("BUDGET.TBS", 42);
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--cells-out", "cells.txt", "budget"}), 0);
  EXPECT_EQ(ReadFile(folder_ / "cells.txt"), "A1;1\tNUMBER\t42\t42\n");
}

TEST_F(StartupRetrieve, ADamagedFileIsRefusedAndTheRunGoesOn) {
  std::ofstream(folder_ / "BROKEN.TBS", std::ios::binary) << "not a worksheet";
  // The error box takes a key; the typed entry then lands in the empty sheet.
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys", "<Esc>7<Enter>", "--cells-out", "cells.txt",
                                      "BROKEN.TBS"}),
            0);
  EXPECT_EQ(ReadFile(folder_ / "cells.txt"), "A1;1\tNUMBER\t7\t7\n");
}

TEST_F(StartupRetrieve, ACommandLineNameStartingWithTildeIsInTheHomeFolder) {
  SaveSheet("HOMEFILE.TBS", 5);
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  const char* home = std::getenv("HOME");
  const std::string former = home != nullptr ? home : "";
  ::setenv("HOME", folder_.c_str(), 1);
  const int status = e2e::RunProgram(elsewhere, {"--headless", "--cells-out", (elsewhere / "cells.txt").string(),
                                                 "~/homefile"});
  if (home != nullptr) {
    ::setenv("HOME", former.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadFile(elsewhere / "cells.txt"), "A1;1\tNUMBER\t5\t5\n");
}

// A command-line name that names no file: a new worksheet that says so and
// offers the name at its first save, which writes that file.
const e2e::KeyRun kNewFileRuns[] = {
    {"start_new_file_note", "", "plan", true, false},
    {"start_new_file_save_default", "5<Enter><F8>", "plan", true, false},
};

class NewFileRun : public e2e::HeadlessRun {};

TEST_P(NewFileRun, MatchesItsGoldenFiles) { RunAndCompare(GetParam()); }

INSTANTIATE_TEST_SUITE_P(NewFile, NewFileRun, ::testing::ValuesIn(kNewFileRuns), e2e::RunName);

TEST_F(StartupRetrieve, TheFirstSaveOfANewFileWritesItUnderItsName) {
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys", "5<Enter><F8><Enter>", "plan"}), 0);
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--cells-out", "cells.txt", "plan"}), 0);
  EXPECT_EQ(ReadFile(folder_ / "cells.txt"), "A1;1\tNUMBER\t5\t5\n");
}

}  // namespace
