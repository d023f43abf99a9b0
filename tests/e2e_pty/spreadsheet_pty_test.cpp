#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

std::string Row(const ptyharness::PtySession& session, int row) { return session.ScreenLines()[static_cast<std::size_t>(row - 1)]; }

TEST(SpreadsheetInATerminal, StartUpScreenShowsTheGridAndTheKeyBar) {
  ptyharness::PtySession session;
  ASSERT_TRUE(session.Start(kProgram, {}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("1=Help 2=Edit")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("[Front] A1;1: (W9) BLANK")) << session.ScreenText();
  EXPECT_EQ(Row(session, 4).substr(0, 12), "1      A    ");
  EXPECT_EQ(Row(session, 5).substr(0, 3), "  1");
  EXPECT_EQ(Row(session, 24).substr(0, 3), " 20");
  ASSERT_TRUE(session.Signal(SIGTERM));
  int code = -1;
  EXPECT_TRUE(session.WaitForExit(10000, &code));
}

TEST(SpreadsheetInATerminal, TypingAFormulaAndEditingIt) {
  ptyharness::PtySession session;
  const terminal::PrivateUserDirectory user("typing_formula");
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  session.Send("21\r");
  session.Send("\x1b[B");  // Down
  session.Send("=A1*2\r");
  ASSERT_TRUE(session.WaitForText("[Front] A2;1: (W9) FORMULA")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("=A1;1*2")) << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 6).find("42") != std::string::npos; }))
      << session.ScreenText();
  // F2 edits the formula: "+1" at its end.
  session.Send("\x1bOQ");
  ASSERT_TRUE(session.WaitForText("EDIT")) << session.ScreenText();
  session.Send("\x1b[F+1\r");
  ASSERT_TRUE(session.WaitForText("=A1;1*2+1")) << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 6).find("43") != std::string::npos; }))
      << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 1).find("EDIT") == std::string::npos; }))
      << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(10000));
}

TEST(SpreadsheetInATerminal, LeavingGivesTheTerminalBack) {
  ptyharness::PtySession session;
  ASSERT_TRUE(session.Start(kProgram, {}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGHUP));
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &code));
  EXPECT_EQ(code, 128 + SIGHUP);
}

// Block Copy repeated over a large target runs for a long time; Esc at the
// keyboard ends it after the copy under way, and the program reads keys
// again at once.
TEST(SpreadsheetInATerminal, EscEndsALongRepeatedCopy) {
  ptyharness::PtySession session;
  const terminal::PrivateUserDirectory user("long_copy");
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  session.Send("1\r/bc");
  ASSERT_TRUE(session.WaitForText("Copy what block?:")) << session.ScreenText();
  session.Send("A1..SR512\r");
  ASSERT_TRUE(session.WaitForText("Copy to where?:")) << session.ScreenText();
  session.Send("A1..SR4\r");
  ASSERT_TRUE(session.WaitForText("WAIT")) << session.ScreenText();
  session.Send("\x1b");
  session.Send("/");
  EXPECT_TRUE(session.WaitForText("Cell  Block  Tierbook", 10000)) << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(10000));
}

}  // namespace
