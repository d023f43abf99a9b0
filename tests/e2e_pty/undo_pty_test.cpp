// Undo and redo in a real terminal: Alt+Backspace as the terminal sends it
// (Esc and DEL) takes back a block erase and the status line says so;
// Alt+. (Esc and a period) makes it again.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

class UndoInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start(kProgram, {user_.Argument()}, terminal::ClockFixedOptions()));
    ASSERT_TRUE(session_.WaitForText("1=Help")) << session_.ScreenText();
  }
  void TearDown() override {
    ASSERT_TRUE(session_.Signal(SIGTERM));
    EXPECT_TRUE(session_.WaitForExit(10000));
  }
  std::string Row(int row) const { return session_.ScreenLines()[static_cast<std::size_t>(row - 1)]; }

  const terminal::PrivateUserDirectory user_{"pty_undo_user"};
  ptyharness::PtySession session_;
};

TEST_F(UndoInATerminal, AltBackspaceUndoesAndAltPeriodRedoes) {
  session_.Send("41\r");
  ASSERT_TRUE(session_.WaitForText("41")) << session_.ScreenText();
  session_.Send("/beA1..A3\r");
  ASSERT_TRUE(session_.WaitUntil([&] { return Row(5).find("41") == std::string::npos; })) << session_.ScreenText();
  session_.Send("\x1b\x7f");
  // The status line and the cells come in one screen or one after the
  // other: each is waited for.
  ASSERT_TRUE(session_.WaitForText("Undone: Block Erase A1;1..A3;1")) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntil([&] { return Row(5).find("41") != std::string::npos; })) << session_.ScreenText();
  session_.Send("\x1b.");
  ASSERT_TRUE(session_.WaitForText("Redone: Block Erase A1;1..A3;1")) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntil([&] { return Row(5).find("41") == std::string::npos; })) << session_.ScreenText();
}

}  // namespace
