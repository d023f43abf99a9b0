// File Shell in a real pseudo-terminal with a real /bin/sh: the shell gets
// the terminal in line mode with the cursor shown and mouse reporting off,
// runs a typed command, and after "exit" the spreadsheet takes the terminal
// back, at the size it has then, and draws its whole screen again. Keys
// such as Ctrl+C go to the shell's commands meanwhile, not to the
// spreadsheet.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

std::string Row(const ptyharness::PtySession& session, int row) {
  return session.ScreenLines()[static_cast<std::size_t>(row - 1)];
}

TEST(ShellInATerminal, TypeACommandExitAndTheScreenIsBack) {
  ptyharness::PtySession session;
  const terminal::PrivateUserDirectory user("shell_pty");
  ptyharness::PtyOptions options = terminal::ClockFixedOptions();
  options.environment.emplace_back("COMSPEC", "");
  options.environment.emplace_back("SHELL", "/bin/sh");
  options.environment.emplace_back("PS1", "shell> ");
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, options));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  session.Send("4321\r");
  ASSERT_TRUE(session.WaitUntil([&] { return Row(session, 5).find("4321") != std::string::npos; }))
      << session.ScreenText();
  EXPECT_EQ(session.MouseMode(), 3);

  session.Send("/fh");
  ASSERT_TRUE(session.WaitForText("Type \"EXIT\" to return to Tablion")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("Swapping...")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("shell> ")) << session.ScreenText();
  // The screen was cleared through the shell: nothing of the grid is left.
  EXPECT_EQ(session.ScreenText().find("1=Help"), std::string::npos) << session.ScreenText();
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_EQ(session.MouseMode(), 0);
  // Line mode: the shell echoes what is typed and sees whole lines.
  session.Send("echo result-$((6 * 7))\r");
  ASSERT_TRUE(session.WaitForText("result-42")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("echo result-$((6 * 7))")) << session.ScreenText();
  // Ctrl+C reaches the shell's command, not the spreadsheet.
  session.Send("sleep 30\r");
  session.WaitUntil([] { return false; }, 300);
  session.Send("\x03");
  session.Send("echo still-$((2 + 3))\r");
  ASSERT_TRUE(session.WaitForText("still-5", 5000)) << session.ScreenText();
  EXPECT_TRUE(session.Running());

  // The terminal grows while the shell has it.
  session.Resize(100, 30);
  session.Send("exit\r");
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  ASSERT_TRUE(session.WaitUntil([&] { return Row(session, 5).find("4321") != std::string::npos; }))
      << session.ScreenText();
  EXPECT_EQ(session.ScreenText().find("result-42"), std::string::npos) << "the whole screen is drawn again";
  EXPECT_EQ(Row(session, 4).substr(0, 12), "1      A    ");
  EXPECT_EQ(session.MouseMode(), 3);

  // The spreadsheet reads keys again.
  session.Send("\x1b[B77\r");
  ASSERT_TRUE(session.WaitUntil([&] { return Row(session, 6).find("77") != std::string::npos; }))
      << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(10000));
}

}  // namespace
