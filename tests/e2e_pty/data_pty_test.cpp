// Sort and query in a real terminal: three numbers typed under a name are
// sorted from the sort dialog, then Find moves the pointer to the record
// that the criteria pick, with its own key bar, and Esc brings it back.
// Fill and Distribution from the Data menu: a column filled by a step, then
// counted into two bins, the counts beside the bins.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kDown;
using terminal::kEsc;
using terminal::kProgram;

namespace fs = std::filesystem;

class DataInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_);
    ASSERT_TRUE(session_.Start(kProgram, {user_.Argument()}, terminal::ClockFixedOptions()));
    ASSERT_TRUE(session_.WaitForText("1=Help")) << session_.ScreenText();
  }
  void TearDown() override {
    ASSERT_TRUE(session_.Signal(SIGTERM));
    EXPECT_TRUE(session_.WaitForExit(10000));
    fs::current_path(previous_);
  }
  std::string Row(int row) const { return session_.ScreenLines()[static_cast<std::size_t>(row - 1)]; }
  void Answer(const std::string& shown, const std::string& keys) {
    ASSERT_TRUE(session_.WaitForText(shown)) << session_.ScreenText();
    session_.Send(keys);
  }

  e2e::ScratchFolder scratch_{"pty_data"};
  const terminal::PrivateUserDirectory user_{"pty_data_user"};
  fs::path folder_ = scratch_.Path();
  fs::path previous_;
  ptyharness::PtySession session_;
};

TEST_F(DataInATerminal, SortFromTheDialogThenFindTheRecord) {
  for (const char* entry : {"Pay", "3", "1", "2"}) session_.Send(std::string(entry) + kDown);
  session_.Send("/ds");
  Answer("9th Key", "b");
  Answer("Sort which block?:", "A2..A4\r");
  Answer("A2;1..A4;1", "1");
  Answer("Key column?:", "A2\r");
  Answer("Sort order?", "a");
  Answer("Which first?", "n");
  Answer("Ascending  Number", "s");
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(7).substr(0, 11) == "  3       2"; })) << session_.ScreenText();
  EXPECT_EQ(Row(6).substr(0, 11), "  2       1");
  EXPECT_EQ(Row(8).substr(0, 11), "  4       3");

  // Criteria C1..C2: Pay 2.
  session_.Send("\x1b[15~");  // F5
  Answer("Cell to goto?", "C1\r");
  session_.Send(std::string("Pay") + kDown + "2" + kDown);
  session_.Send("/dqf");
  Answer("Criteria", "i");
  Answer("Input block?:", "A1..A4\r");
  Answer("A1;1..A4;1", "c");
  Answer("Criteria block?:", "C1..C2\r");
  Answer("C1;1..C2;1", "f");
  ASSERT_TRUE(session_.WaitForText("Next record")) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(1).find("A3;1") != std::string::npos; })) << session_.ScreenText();
  session_.Send(kEsc);
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find("Next record") == std::string::npos; }))
      << session_.ScreenText();
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(1).find("C3;1") != std::string::npos; })) << session_.ScreenText();
}

TEST_F(DataInATerminal, FillAColumnThenCountItIntoBins) {
  session_.Send("/df");
  Answer("Fill which block?:", "A1..A6\r");
  Answer("Start", "2\r");
  Answer("Step", "3\r");
  Answer("Stop", "\r");
  // A1..A6 now hold 2, 5, 8, 11, 14, 17; the Data menu stays open.
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(10).substr(0, 11) == "  6      17"; })) << session_.ScreenText();
  // Esc closes the Data menu, a second Esc the main menu.
  session_.Send(kEsc);
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find("Distribution") == std::string::npos; }))
      << session_.ScreenText();
  session_.Send(kEsc);
  ASSERT_TRUE(session_.WaitForText("1=Help")) << session_.ScreenText();
  session_.Send("\x1b[15~");  // F5
  Answer("Cell to goto?", "C1\r");
  session_.Send(std::string("5") + kDown + "12" + kDown);
  session_.Send("/dd");
  Answer("Values block?:", "A1..A6\r");
  Answer("Bins block?:", "C1..C2\r");
  // 2 and 5 are at most 5; 8 and 11 at most 12; 14 and 17 above both.
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(7).substr(21, 17) == "                2"; }))
      << session_.ScreenText();
  EXPECT_EQ(Row(5).substr(21, 17), "       5        2") << session_.ScreenText();
  EXPECT_EQ(Row(6).substr(21, 17), "      12        2") << session_.ScreenText();
}

}  // namespace
