// File errors in a real terminal, where the error box stays up until a key:
// a damaged worksheet file refused with its numbered error, the worksheet
// left as it was; a save into a folder that cannot be written reported by
// number, the old file left intact.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;
using terminal::kF7;
using terminal::kF8;

namespace fs = std::filesystem;

// The last line of every error box.
constexpr const char* kPressEsc = "Press ESC to continue";

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileErrors : public testing::Test {
 protected:
  void SetUp() override {
    options_ = terminal::ClockFixedOptions();
  }
  void TearDown() override {
    // The folder goes with the fixture; a test may have made it read-only.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
  }
  std::string Row(int row) const { return session_.ScreenLines()[static_cast<std::size_t>(row - 1)]; }
  void Start() {
    ASSERT_TRUE(session_.Start(kProgram, {user_.Argument()}, options_));
    ASSERT_TRUE(session_.WaitForText("1=Help")) << session_.ScreenText();
  }
  void Stop() {
    ASSERT_TRUE(session_.Signal(SIGTERM));
    EXPECT_TRUE(session_.WaitForExit(10000));
  }

  e2e::ScratchFolder scratch_{"pty_files"};
  const terminal::PrivateUserDirectory user_{"pty_files_user"};
  fs::path folder_ = scratch_.Path();
  ptyharness::PtyOptions options_;
  ptyharness::PtySession session_;
};

TEST_F(FileErrors, ADamagedFileIsRefusedByNumberAndTheWorksheetStays) {
  const fs::path broken = folder_ / "BROKEN.TBS";
  std::ofstream(broken, std::ios::binary) << "not a worksheet at all";
  Start();
  session_.Send("7\r");
  session_.Send(kF7);
  ASSERT_TRUE(session_.WaitForText("File to retrieve")) << session_.ScreenText();
  session_.Send(broken.string() + "\r");
  // The worksheet holds a change: the retrieve asks first.
  ASSERT_TRUE(session_.WaitForText("Worksheet modified. Retrieve anyway?")) << session_.ScreenText();
  session_.Send("y");
  // Error 70, from the error file.
  ASSERT_TRUE(session_.WaitForText("Not a Worksheet")) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitForText("The worksheet is unchanged.")) << session_.ScreenText();
  session_.Send("\x1b");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find(kPressEsc) == std::string::npos; }))
      << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("A1;1: (W9) NUMBER")) << session_.ScreenText();
  EXPECT_EQ(Row(5).substr(0, 11), "  1       7") << session_.ScreenText();
  EXPECT_EQ(Bytes(broken), "not a worksheet at all");
  Stop();
}

TEST_F(FileErrors, ASaveIntoAFolderThatCannotBeWrittenLeavesTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys", "5<Enter><F8>budget<Enter>"}), 0);
  const fs::path saved = folder_ / "budget.TBS";
  const std::string before = Bytes(saved);
  ASSERT_FALSE(before.empty());
  fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  Start();
  session_.Send("9\r");
  session_.Send(kF8);
  ASSERT_TRUE(session_.WaitForText("File to save")) << session_.ScreenText();
  session_.Send((folder_ / "budget").string() + "\r");
  ASSERT_TRUE(session_.WaitForText(kPressEsc)) << session_.ScreenText();
  session_.Send("\x1b");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find(kPressEsc) == std::string::npos; }));
  Stop();
  EXPECT_EQ(Bytes(saved), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << "no temporary file left";
}

}  // namespace
