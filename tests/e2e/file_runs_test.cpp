// Worksheet files through the real program, headless: saves with F8 read
// back with F7 in a fresh run, the file picker, the file list's combine and
// details, search and replace with F6. Each case runs the program once or
// more in one folder (the earlier runs make the files), then compares the
// screen and the cell listing of the last run with golden/file_<name>.*.
// The home folder is the test folder, so the picker shows it as "~".
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

namespace fs = std::filesystem;

// What the folder gets between the earlier runs and the compared one:
// nothing, fixed file times, or a text file notes.txt.
enum class Setup { kNothing, kFixedFileTime, kNotes };

struct FileRun {
  const char* name;
  std::vector<const char*> before;  // runs that make the files
  Setup setup;
  const char* keys;  // the compared run
  bool screen;
  bool cells;
};

// A worksheet of a number, a label and a formula saved as budget.TBS.
constexpr const char* kSaveBudget = "5<Enter><Right>abc<Enter><Left><Down>=A1*2<Enter><F8>budget<Enter>";
// 1, 2 and 3 on the diagonal from A1, saved as part.TBS.
constexpr const char* kSavePart = "1<Down><Right>2<Down><Right>3<Enter><F8>part<Enter>";

const FileRun kFileRuns[] = {
    {"save_then_retrieve", {kSaveBudget}, Setup::kNothing, "<F7>budget<Enter>", true, true},
    {"retrieve_without_regard_to_case", {kSaveBudget}, Setup::kNothing, "<F7>BUDGET.tbs<Enter>", false, true},
    {"picker_on_retrieve", {kSaveBudget, kSavePart}, Setup::kNothing, "<F7><Enter>", true, false},
    {"picker_picks_the_second", {kSaveBudget, kSavePart}, Setup::kNothing, "<F7><Enter><Down><Enter>", false, true},
    {"file_list_combines_the_file", {kSavePart}, Setup::kNothing, "9<Down><Down><Right><^F6>*.tbs<Enter><F3>", true,
     true},
    {"file_list_details", {kSaveBudget}, Setup::kFixedFileTime, "<^F6>*.tbs<Enter><F7>", true, false},
    {"search_dialog", {}, Setup::kNothing, "abc<Enter><Down>xAbx<Enter><F6>fab<Enter>rQ<Enter>i", true, false},
    {"search_replace_all", {}, Setup::kNothing, "abc<Enter><Down>xAbx<Enter><F6>fab<Enter>rQ<Enter>isa", true,
     true},
    {"search_replace_no_then_yes", {}, Setup::kNothing, "abc<Enter><Down>xabx<Enter><F6>fab<Enter>rQ<Enter>sny",
     false, true},
    // Retrieving over a modified worksheet asks first, through F7, File
    // Retrieve and the file list's F2; "No" keeps the worksheet.
    {"retrieve_over_changes_asks", {kSaveBudget}, Setup::kNothing, "7<Enter><F7>budget<Enter>", true, false},
    {"retrieve_over_changes_no", {kSaveBudget}, Setup::kNothing, "7<Enter><F7>budget<Enter>n", true, true},
    {"retrieve_over_changes_yes", {kSaveBudget}, Setup::kNothing, "7<Enter><F7>budget<Enter>y", false, true},
    {"retrieve_command_over_changes_no", {kSaveBudget}, Setup::kNothing, "7<Enter>/frbudget<Enter>n", false, true},
    {"file_list_retrieve_over_changes_asks", {kSaveBudget}, Setup::kNothing, "7<Enter><^F6>*.tbs<Enter><F2>", true,
     false},
    // A save over a file that is not the worksheet's own asks "File exists";
    // Cancel keeps the file, Replace writes over it, Backup keeps the old
    // file as budget.BAK first. Saving to the worksheet's own file asks
    // nothing.
    {"save_over_other_file_asks", {kSaveBudget}, Setup::kNothing, "1<Enter><F8>budget<Enter>", true, false},
    {"save_over_other_file_cancel", {kSaveBudget}, Setup::kNothing, "1<Enter><F8>budget<Enter>c<F7>budget<Enter>y",
     false, true},
    {"save_over_other_file_replace", {kSaveBudget}, Setup::kNothing, "1<Enter><F8>budget<Enter>r<F7>budget<Enter>",
     false, true},
    {"save_over_other_file_backup", {kSaveBudget}, Setup::kNothing,
     "1<Enter><F8>budget<Enter>b<F7>budget.bak<Enter>", false, true},
    {"save_block_over_other_file_asks", {kSaveBudget}, Setup::kNothing, "1<Enter>/fsbbudget<Enter><Enter>", true,
     false},
    {"save_to_own_file_asks_nothing", {kSaveBudget}, Setup::kNothing, "<F7>budget<Enter>9<Enter><F8><Enter>", true,
     false},
    {"save_over_notes_asks", {}, Setup::kNotes, "1<Enter><F8>notes.txt<Enter>", true, false},
    // "~/" is the home folder (the test folder here) in a typed file name.
    {"retrieve_from_home", {kSaveBudget}, Setup::kNothing, "<F7>~/budget<Enter>", false, true},
    // F7 on a name that names no file says so; the worksheet stays.
    {"retrieve_missing_file", {}, Setup::kNothing, "7<Enter><F7>nosuch<Enter>", true, true},
    // File Save Block: the name, then the block (A2..B2 pointed); the file
    // holds only the block.
    {"save_block_prompt", {}, Setup::kNothing, "1<Down>2<Right>3<Down>4<Up><Left>/fsbrow<Enter>", true, false},
    {"save_block_then_retrieve", {"1<Down>2<Right>3<Down>4<Up><Left>/fsbrow<Enter>.<Right><Enter>"}, Setup::kNothing,
     "<F7>row<Enter>", false, true},
    // The dialog's Block field points the search block: only A2..A3 is
    // searched, so A1 keeps its text.
    {"search_block_pointed", {}, Setup::kNothing,
     "ab<Down>ab<Down>ab<Down><F6>fab<Enter>rQ<Enter>b<Up><Up>.<Down><Enter>sa", true, true},
    // F1 in the Replace? box shows help; Esc there comes back to the box.
    {"search_replace_help", {}, Setup::kNothing, "ab<Enter><F6>fab<Enter>rQ<Enter>s<F1>", true, false},
    {"search_replace_help_back", {}, Setup::kNothing, "ab<Enter><F6>fab<Enter>rQ<Enter>s<F1><Esc>y", true, true},
};

class FileRuns : public testing::TestWithParam<FileRun> {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");
    if (home != nullptr) former_home_ = home;
    ::setenv("HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (former_home_.empty()) {
      ::unsetenv("HOME");
    } else {
      ::setenv("HOME", former_home_.c_str(), 1);
    }
  }

  // Every file of the folder changed at 3:04:05 on 2 January 2026, local time.
  void FixFileTimes() {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    for (const auto& entry : fs::directory_iterator(folder_)) ::utimensat(AT_FDCWD, entry.path().c_str(), times, 0);
  }

  void Compare(const fs::path& produced, const std::string& golden_name) {
    const fs::path golden = e2e::GoldenDir() / golden_name;
    const std::string text = e2e::ReadFile(produced);
    if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << text;
      return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(text, e2e::ReadFile(golden)) << golden_name;
  }

  e2e::ScratchFolder scratch_{std::string("e2e_files_") + GetParam().name};
  // The file picker shows the folder by its real path.
  fs::path folder_ = fs::canonical(scratch_.Path());
  std::string former_home_;
};

TEST_P(FileRuns, MatchesItsGoldenFiles) {
  const FileRun& run = GetParam();
  for (const char* keys : run.before) ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys", keys}), 0) << keys;
  if (run.setup == Setup::kFixedFileTime) FixFileTimes();
  if (run.setup == Setup::kNotes) std::ofstream(folder_ / "notes.txt") << "call the landlord\n";
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys", run.keys, "--screen-out", "screen.txt", "--cells-out",
                                      "cells.txt"}),
            0);
  const std::string base = std::string("file_") + run.name;
  if (run.screen) Compare(folder_ / "screen.txt", base + ".screen");
  if (run.cells) Compare(folder_ / "cells.txt", base + ".cells");
}

INSTANTIATE_TEST_SUITE_P(Files, FileRuns, testing::ValuesIn(kFileRuns),
                         [](const testing::TestParamInfo<FileRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
