// The real program loads worksheet files at start: the start-up worksheet
// TBLITE.TBS of the current directory, then the file named on the command
// line (found without regard to case, ".TBS" added when it has no
// extension). The files are written by the worksheet-file code itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/modules/file_commands.h"
#include "frame/modules/program_state.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"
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

}  // namespace
