#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "frame/locate_file.h"
#include "frame/pointer_movement.h"
#include "frame/run_output.h"
#include "frame/store_entry.h"

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// End-mode jumps: a row of filled cells written as a pattern, '#' filled.

struct JumpCase {
  const char* filled;  // positions 0.. of the axis; the rest are empty
  int start;
  bool forward;
  int expected;
};

class EndJumpTest : public ::testing::TestWithParam<JumpCase> {};

TEST_P(EndJumpTest, LandsWhereTheRunRuleSays) {
  const JumpCase& c = GetParam();
  const std::string pattern = c.filled;
  auto empty = [&](int at) { return at >= static_cast<int>(pattern.size()) || pattern[static_cast<std::size_t>(at)] != '#'; };
  EXPECT_EQ(frame::EndJump(c.start, c.forward, empty), c.expected) << pattern << " from " << c.start;
}

INSTANTIATE_TEST_SUITE_P(Runs, EndJumpTest,
                         ::testing::Values(
                             // From an empty cell: the next filled one.
                             JumpCase{"...#", 0, true, 3},
                             // None filled ahead: the last coordinate.
                             JumpCase{"", 0, true, 511},
                             // Inside a run: its last filled cell.
                             JumpCase{"####..#", 0, true, 3},
                             // At the end of a run: the start of the next.
                             JumpCase{"####..#", 3, true, 6},
                             // A run that reaches the last coordinate.
                             JumpCase{"##", 0, true, 1},
                             // Backward mirrors it.
                             JumpCase{"#..##", 4, false, 3},
                             JumpCase{"#..##", 3, false, 0},
                             JumpCase{"...##", 2, false, 0},
                             // No move past the edges.
                             JumpCase{"#", 0, false, 0}, JumpCase{"", 511, true, 511}));

TEST(EmptyForJump, KindsZeroOneAndTenAreEmpty) {
  const std::set<int> empty{0, 1, 10};
  for (int kind = 0; kind < 16; ++kind) EXPECT_EQ(frame::EmptyForJump(static_cast<std::uint8_t>(kind)), empty.count(kind) == 1) << kind;
}

// ---------------------------------------------------------------------------
// Command line.

struct ArgumentCase {
  const char* argument;
  frame::ArgumentKind kind;
  const char* directory;
};

TEST(CommandLine, ArgumentsAreSwitchesUserDirectoriesOrNames) {
  const ArgumentCase cases[] = {
      {"/UC:\\WORK", frame::ArgumentKind::kUserDirectory, "C:\\WORK"},
      {"/uC:\\WORK", frame::ArgumentKind::kUserDirectory, "C:\\WORK"},
      {"-U/tmp/work", frame::ArgumentKind::kUserDirectory, "/tmp/work"},
      {"/X", frame::ArgumentKind::kIgnoredSwitch, ""},
      {"-x", frame::ArgumentKind::kIgnoredSwitch, ""},
      {"--other", frame::ArgumentKind::kIgnoredSwitch, ""},
      {"BUDGET", frame::ArgumentKind::kFileName, ""},
      {"/home/me/budget.tbs", frame::ArgumentKind::kFileName, ""},
      {"/usr/data/b.tbs", frame::ArgumentKind::kFileName, ""},
  };
  for (const ArgumentCase& c : cases) {
    std::string directory;
    EXPECT_EQ(frame::ClassifyArgument(c.argument, directory), c.kind) << c.argument;
    EXPECT_EQ(directory, c.directory) << c.argument;
  }
}

TEST(CommandLine, RunSwitchesTakeTheirValues) {
  frame::RunOptions options;
  std::string error;
  ASSERT_TRUE(frame::ParseCommandLine({"--headless", "--lines", "43", "--keys", "1<Enter>", "-UC:\\X", "--screen-out",
                                       "-", "B.TBS", "--keys", "2"},
                                      options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.lines, 43);
  EXPECT_EQ(options.keys, "1<Enter>2");
  EXPECT_EQ(options.screen_out, "-");
  EXPECT_EQ(options.arguments, (std::vector<std::string>{"-UC:\\X", "B.TBS"}));
}

TEST(CommandLine, BadRunSwitchesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--lines", "24"}, {"--lines"}, {"--keys"}, {"--keys-file", "/no/such/file"}, {"--cells-out"}};
  for (const auto& arguments : cases) {
    frame::RunOptions options;
    std::string error;
    EXPECT_FALSE(frame::ParseCommandLine(arguments, options, error)) << arguments[0];
    EXPECT_FALSE(error.empty());
  }
}

// ---------------------------------------------------------------------------
// The fixed clock.

TEST(LooksLikeNumber, SignsThatKeepAnEntryALabel) {
  struct Case {
    const char* text;
    bool number_like;
  };
  const Case cases[] = {{"1,200", true}, {"$12", true},    {"12%", true},   {"(12)", true},  {"-$1,200.50", true},
                        {"1200", false}, {"12.5", false},  {"-3", false},   {"$", false},    {"12 apples", false},
                        {"'1,200", false}, {"A1,2", false}, {"=1+2", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(frame::LooksLikeNumber(c.text), c.number_like) << c.text;
}

TEST(IsoDateTime, ReadsDatesAndTimes) {
  formula::DateTime when;
  ASSERT_TRUE(frame::ReadIsoDateTime("2026-12-22T12:30:15", when));
  EXPECT_EQ(when.year, 2026);
  EXPECT_EQ(when.month, 12);
  EXPECT_EQ(when.day, 22);
  EXPECT_EQ(when.hour, 12);
  EXPECT_EQ(when.minute, 30);
  EXPECT_EQ(when.second, 15);
  ASSERT_TRUE(frame::ReadIsoDateTime("1993-06-15", when));
  EXPECT_EQ(when.hour, 0);
  for (const char* bad : {"", "2026-13-01", "2026-12-22T25:00", "2026-12-22T12", "26-12-22", "2026-12-22X"}) {
    EXPECT_FALSE(frame::ReadIsoDateTime(bad, when)) << bad;
  }
}

// ---------------------------------------------------------------------------
// The file search.

class LocateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tblite_locate_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* folder : {"cwd", "prog", "p1", "p2"}) fs::create_directories(root_ / folder);
    former_ = fs::current_path();
    fs::current_path(root_ / "cwd");
  }
  void TearDown() override {
    fs::current_path(former_);
    fs::remove_all(root_);
  }
  void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

  fs::path root_;
  fs::path former_;
};

TEST_F(LocateFileTest, CurrentDirectoryThenUserDirectoryThenProgramThenPath) {
  fs::create_directories(root_ / "user");
  frame::SearchPlaces places;
  places.program_path = (root_ / "prog" / "tblite").string();
  places.user_directory = (root_ / "user").string() + "/";
  places.path_variable = (root_ / "p1").string() + "::" + (root_ / "p2").string();
  std::string found;
  EXPECT_FALSE(frame::LocateFile("TBLITE.CFG", places, found));
  EXPECT_EQ(found, "TBLITE.CFG");

  Touch(root_ / "p2" / "TBLITE.CFG");
  ASSERT_TRUE(frame::LocateFile("TBLITE.CFG", places, found)) << "the empty PATH element is skipped";
  EXPECT_EQ(fs::path(found), root_ / "p2" / "TBLITE.CFG");

  Touch(root_ / "prog" / "tblite.cfg");
  ASSERT_TRUE(frame::LocateFile("TBLITE.CFG", places, found)) << "beside the program, before PATH";
  EXPECT_EQ(fs::path(found), root_ / "prog" / "tblite.cfg");

  Touch(root_ / "user" / "TBLITE.CFG");
  ASSERT_TRUE(frame::LocateFile("TBLITE.CFG", places, found)) << "the user directory, before the program";
  EXPECT_EQ(fs::path(found), root_ / "user" / "TBLITE.CFG");

  Touch(root_ / "cwd" / "TBLITE.CFG");
  ASSERT_TRUE(frame::LocateFile("TBLITE.CFG", places, found));
  EXPECT_EQ(fs::path(found), root_ / "cwd" / "TBLITE.CFG");
}

TEST(DefaultUserDirectory, FromXdgConfigHomeElseHome) {
  struct Case {
    const char* config_home;
    const char* home;
    const char* directory;
  };
  const Case cases[] = {
      {"/x/config", "/home/u", "/x/config/tblite/"},
      {"/x/config/", "/home/u", "/x/config/tblite/"},
      {nullptr, "/home/u", "/home/u/.config/tblite/"},
      {"", "/home/u/", "/home/u/.config/tblite/"},
      {"relative", "/home/u", "/home/u/.config/tblite/"},  // only an absolute value counts
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame::DefaultUserDirectory(c.config_home, c.home), c.directory)
        << (c.config_home ? c.config_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// The help and error files: beside the program when the error file is
// there, else in the data folder next to its bin directory, else (nowhere)
// the program's own directory, whose missing file is then reported.
TEST_F(LocateFileTest, RecordFilesBesideTheProgramElseInItsDataFolder) {
  const fs::path bin = root_ / "prefix" / "bin";
  const fs::path data = root_ / "prefix" / "share" / "tblite";
  fs::create_directories(bin);
  fs::create_directories(data);
  EXPECT_EQ(frame::RecordFilesDirectory(bin.string()), bin.string() + "/");
  Touch(data / "TBLITE.ERR");
  EXPECT_EQ(frame::RecordFilesDirectory(bin.string()), data.string() + "/");
  Touch(bin / "TBLITE.ERR");
  EXPECT_EQ(frame::RecordFilesDirectory(bin.string() + "/"), bin.string() + "/");
}

}  // namespace
