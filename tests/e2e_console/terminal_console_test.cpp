// The terminal console as a terminal shows it: characters, colours, cursor,
// bell, line modes and handing the terminal back, through the probe program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "tests/pty/pty_session.h"

namespace {

using ptyharness::PtyOptions;
using ptyharness::PtySession;

class TerminalConsoleTest : public testing::TestWithParam<const char*> {
 protected:
  void Open(const std::string& term, int lines = 25) {
    PtyOptions options;
    options.term = term;
    options.lines = lines;
    ASSERT_TRUE(session_.Start(CONSOLE_PROBE, {}, options));
    ASSERT_TRUE(session_.WaitForText("ready lines=25")) << session_.ScreenText();
  }

  void Press(char key, const std::string& status) {
    ASSERT_TRUE(session_.Send(std::string(1, key)));
    ASSERT_TRUE(session_.WaitForText(status)) << key << " should give " << status << "\n" << session_.ScreenText();
  }

  PtySession session_;
};

// Every terminal kind that the back end must serve.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalConsoleTest, testing::Values("xterm-256color", "linux", "screen"));

TEST_P(TerminalConsoleTest, EveryCharacterShowsAsItsGlyph) {
  Open(GetParam());
  for (int byte = 0; byte < 256; ++byte) {
    const std::string glyph = platform::Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    EXPECT_EQ(session_.CellAt(byte % 32 + 1, byte / 32 + 1).text, glyph) << "byte " << byte;
  }
}

TEST_P(TerminalConsoleTest, EveryColourShowsAsItsAttribute) {
  Open(GetParam());
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      EXPECT_EQ(session_.AttributeAt(foreground + 1, 10 + background), background << 4 | foreground)
          << "foreground " << foreground << " background " << background;
    }
  }
  EXPECT_EQ(session_.AttributeAt(1, 18), 0x8F);  // blink, as blink
  EXPECT_EQ(session_.AttributeAt(2, 18), 0xC1);
}

TEST(TerminalConsoleLocale, GlyphsStayUnicodeUnderThePlainLocale) {
  PtySession session;
  PtyOptions options;
  options.environment = {{"LANG", "C"}, {"LC_ALL", "C"}};
  ASSERT_TRUE(session.Start(CONSOLE_PROBE, {}, options));
  ASSERT_TRUE(session.WaitForText("ready lines=25")) << session.ScreenText();
  EXPECT_EQ(session.CellAt(2, 1).text, "☺");
  EXPECT_EQ(session.CellAt(10, 7).text, "╔");  // C9h
}

TEST_F(TerminalConsoleTest, MonochromeUsesReverseAndBold) {
  Open("vt100");
  EXPECT_FALSE(session_.CellAt(1, 10).reverse);  // 00h
  EXPECT_TRUE(session_.CellAt(8, 11).reverse);   // 17h
  EXPECT_TRUE(session_.CellAt(16, 10).bold);     // 0Fh
  EXPECT_EQ(session_.CellAt(1, 1).text, " ");
  EXPECT_EQ(session_.CellAt(2, 1).text, "☺");
}

TEST(TerminalConsoleBlink, WithoutBlinkTheBackgroundTurnsBright) {
  // A terminal like xterm but without blink, compiled into a private
  // terminfo folder.
  const std::string folder = testing::TempDir() + "tblite-terminfo-" + std::to_string(getpid());
  const std::string build = "mkdir -p '" + folder + "' && infocmp -x xterm-256color 2>/dev/null | sed -e "
                            "'s/^xterm-256color|/tblite-noblink|/' -e 's/blink=[^,]*, *//' > '" + folder +
                            "/src' && tic -x -o '" + folder + "' '" + folder + "/src' 2>/dev/null";
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "no infocmp/tic to build a terminal description";
  PtySession session;
  PtyOptions options;
  options.term = "tblite-noblink";
  options.environment = {{"TERMINFO", folder}};
  ASSERT_TRUE(session.Start(CONSOLE_PROBE, {}, options));
  ASSERT_TRUE(session.WaitForText("ready lines=25")) << session.ScreenText();
  const ptyharness::ScreenCell cell = session.CellAt(1, 18);  // 8Fh: white on black, blinking
  EXPECT_FALSE(cell.blink);
  EXPECT_EQ(cell.background, 8);  // bright black
  EXPECT_EQ(cell.foreground, 15);
  EXPECT_EQ(session.CellAt(2, 18).background, 9);  // C1h: blue on red, blinking: bright red
  std::system(("rm -rf '" + folder + "'").c_str());
}

TEST_F(TerminalConsoleTest, CursorFollowsTheGrid) {
  Open("xterm-256color");
  EXPECT_EQ(session_.CursorColumn(), 5);
  EXPECT_EQ(session_.CursorRow(), 20);
  EXPECT_TRUE(session_.CursorVisible());
  EXPECT_EQ(session_.CursorShape(), 2);  // underline
  Press('c', "block lines=25");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.CursorShape() == 1; }));
  EXPECT_TRUE(session_.CursorVisible());
  Press('c', "hidden lines=25");
  EXPECT_TRUE(session_.WaitUntil([&] { return !session_.CursorVisible(); }));
}

TEST_F(TerminalConsoleTest, BeepRingsTheBell) {
  Open("xterm-256color");
  EXPECT_EQ(session_.Bells(), 0);
  Press('b', "beeped lines=25");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.Bells() == 1; }));
}

TEST_F(TerminalConsoleTest, LongModesNeedATallTerminal) {
  Open("xterm-256color", 50);
  Press('l', "long lines=43");
  EXPECT_NE(session_.ScreenLines()[42].find("long lines=43"), std::string::npos);
  Press('m', "longer lines=50");
  Press('n', "short lines=25");
  EXPECT_TRUE(session_.WaitUntil([&] { return session_.ScreenLines()[42].find("long") == std::string::npos; }));
  session_.Resize(80, 30);
  Press('l', "refused lines=25");
}

TEST_F(TerminalConsoleTest, ShrinkingBelowTheLongModeShowsTheMessage) {
  Open("xterm-256color", 43);
  Press('l', "long lines=43");
  session_.Resize(80, 40);
  ASSERT_TRUE(session_.WaitForText("It needs 80 columns and 43 lines;")) << session_.ScreenText();
  session_.Resize(80, 43);
  ASSERT_TRUE(session_.WaitForText("long lines=43")) << session_.ScreenText();
}

TEST_F(TerminalConsoleTest, SuspendHandsTheTerminalBackAndResumeRedraws) {
  Open("xterm-256color");
  ASSERT_TRUE(session_.Send("s"));
  ASSERT_TRUE(session_.WaitForText("line mode: type a line")) << session_.ScreenText();
  ASSERT_TRUE(session_.Send("some words\r"));
  ASSERT_TRUE(session_.WaitForText("resumed lines=25")) << session_.ScreenText();
  EXPECT_EQ(session_.CellAt(2, 1).text, "☺");
  ASSERT_TRUE(session_.Send("q"));
  int code = -1;
  ASSERT_TRUE(session_.WaitForExit(10000, &code));
  EXPECT_EQ(code, 0);
}

}  // namespace
