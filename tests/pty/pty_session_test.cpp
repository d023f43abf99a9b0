/*
 * Runs short shell scripts through the pseudo-terminal harness and checks both directions of
 * traffic: drawn text and colours come back, while typed bytes and a new window size reach the
 * program. Each test owns one session and starts it before anything else. The child runs
 * concurrently, so a test waits for text the script prints before it reads cells, types or
 * resizes. Exit codes are read only after WaitForExit has succeeded.
 */
#include "tests/pty/pty_session.h"

#include <gtest/gtest.h>

namespace ptyharness {
namespace {

// A shell stands in for a program under test: it draws in colour, reads a
// line, and answers.
constexpr const char* kShell = "/bin/sh";

TEST(PtySession, RendersTextAndColoursAndTakesInput) {
  PtySession session;
  ASSERT_TRUE(session.Start(kShell, {"-c",
                                     "printf '\\033[2J\\033[H\\033[31;44mred on blue\\033[0m \\033[1;32mbright\\033[0m "
                                     "\\342\\225\\224\\342\\225\\220 %s\\n' \"$TERM\"; read answer; echo \"got $answer\"; "
                                     "exit 3"}));
  ASSERT_TRUE(session.WaitForText("red on blue")) << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("xterm-256color")) << session.ScreenText();
  const std::vector<std::string> lines = session.ScreenLines();
  ASSERT_EQ(lines.size(), 25u);
  // The count is in UTF-8 bytes, not columns: 12 + 7 for the words and their spaces, 3 for each
  // box character, 4 for " xte", 29 in all.
  EXPECT_EQ(lines[0].substr(0, 29), "red on blue bright ╔═ xte");

  const ScreenCell red = session.CellAt(1, 1);
  EXPECT_EQ(red.text, "r");
  EXPECT_EQ(red.foreground, 1);
  EXPECT_EQ(red.background, 4);
  // Attributes number red as 4 and blue as 1, the reverse of the palette, hence 1 * 16 + 4.
  EXPECT_EQ(session.AttributeAt(1, 1), 0x14);   // red on blue as a text attribute
  EXPECT_EQ(session.AttributeAt(13, 1), 0x0A);  // bold green: light green
  EXPECT_EQ(session.AttributeAt(12, 1), 0x07);  // default colours

  ASSERT_TRUE(session.Send("hello\r"));
  ASSERT_TRUE(session.WaitForText("got hello")) << session.ScreenText();
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &code));
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(session.Running());
}

TEST(PtySession, TimesOutOnTextThatNeverComes) {
  PtySession session;
  PtyOptions options;
  options.term = "linux";
  options.environment = {{"GREETING", "ready"}};
  ASSERT_TRUE(session.Start(kShell, {"-c", "echo $TERM $GREETING; sleep 30"}, options));
  ASSERT_TRUE(session.WaitForText("linux ready")) << session.ScreenText();
  EXPECT_FALSE(session.WaitForText("never shown", 200));
  EXPECT_TRUE(session.Running());
}  // the destructor ends the sleeping shell

TEST(PtySession, ResizeReachesTheProgram) {
  PtySession session;
  // The trap is set before "waiting" is printed, so the resize cannot come too early. The short
  // sleeps matter because a shell runs a trap only once its foreground command ends.
  ASSERT_TRUE(session.Start(kShell, {"-c", "trap 'echo size $(stty size)' WINCH; echo waiting; "
                                           "while :; do sleep 0.05; done"}));
  ASSERT_TRUE(session.WaitForText("waiting"));
  session.Resize(100, 30);
  EXPECT_EQ(session.Columns(), 100);
  ASSERT_TRUE(session.WaitForText("size 30 100")) << session.ScreenText();
}

TEST(PtySession, ReportsAProgramThatCannotStart) {
  PtySession session;
  ASSERT_TRUE(session.Start("/nonexistent/program", {}));
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &code));
  EXPECT_EQ(code, 127);
}

}  // namespace
}  // namespace ptyharness
