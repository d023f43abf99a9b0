// Macros in a real pseudo-terminal: a macro key starts its file, and Ctrl+C
// stops a macro that loops without end (whatever the break switch says);
// the status line says where it stopped and the program goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

namespace fs = std::filesystem;

class MacroInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_);
    std::ofstream("AltL.TBM", std::ios::binary) << "#ASSIGN A1,0\n#WHILE 1\n#INC A1\n#ENDWHILE\n";
    ASSERT_TRUE(session_.Start(terminal::kProgram, {user_.Argument()}, terminal::ClockFixedOptions()));
    ASSERT_TRUE(session_.WaitForText("1=Help 2=Edit")) << session_.ScreenText();
  }
  void TearDown() override { fs::current_path(previous_); }

  ptyharness::PtySession session_;
  e2e::ScratchFolder scratch_{"macro_pty"};
  fs::path folder_ = scratch_.Path();
  terminal::PrivateUserDirectory user_{"macro_pty_user"};
  fs::path previous_;
};

TEST_F(MacroInATerminal, CtrlCStopsALoopWithoutEnd) {
  ASSERT_TRUE(session_.Send("\x1bl"));  // Alt+L
  // The loop runs; A1 counts up until Ctrl+C stops it.
  session_.WaitUntil([] { return false; }, 300);
  ASSERT_TRUE(session_.Send("\x03"));
  ASSERT_TRUE(session_.WaitForText("Macro stopped at line")) << session_.ScreenText();
  EXPECT_NE(session_.ScreenText().find("of AltL.TBM"), std::string::npos) << session_.ScreenText();
  // The program reads keys again.
  ASSERT_TRUE(session_.Send(terminal::kDown));
  EXPECT_TRUE(session_.WaitForText("A2;1")) << session_.ScreenText();
}

}  // namespace
