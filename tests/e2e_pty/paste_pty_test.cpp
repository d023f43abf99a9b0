// Bracketed paste in a real terminal: the program turns the mode on while
// it has the terminal and off when it gives it back; a paste sent between
// ESC [ 200 ~ and ESC [ 201 ~ arrives whole, however the terminal's writes
// split it (the end marker included), and fills cells instead of being
// typed; in an entry it types its first line.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

constexpr std::string_view kStart = "\x1b[200~";
constexpr std::string_view kEnd = "\x1b[201~";

class PasteInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start(kProgram, {user_.Argument()}, terminal::ClockFixedOptions()));
    ASSERT_TRUE(session_.WaitForText("1=Help 2=Edit")) << session_.ScreenText();
  }
  // Each piece in a write of its own, apart by more than the wait that
  // tells Esc from an escape sequence.
  void SendApart(std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
      session_.Send(piece);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }
  bool RowStartsWith(int row, const std::string& text) {
    return session_.WaitUntil([&] { return session_.ScreenLines()[static_cast<std::size_t>(row - 1)].rfind(text, 0) == 0; });
  }

  terminal::PrivateUserDirectory user_{"paste"};
  ptyharness::PtySession session_;
};

TEST_F(PasteInATerminal, APasteSplitAcrossWritesFillsTheCellsAndTheModeEndsWithTheProgram) {
  EXPECT_TRUE(session_.BracketedPaste());
  // The end marker split in two, and a key typed after the paste.
  SendApart({std::string(kStart) + "1\t2\r\n3", "\t=A1+B1\r\n\x1b[20", "1~", "\x1b[B"});
  EXPECT_TRUE(RowStartsWith(5, "  1       1        2")) << session_.ScreenText();
  EXPECT_TRUE(RowStartsWith(6, "  2       3        3")) << session_.ScreenText();
  // The arrow after the paste was read as the key it is.
  EXPECT_TRUE(RowStartsWith(1, "[Front] A2;1: (W9) NUMBER")) << session_.ScreenText();

  session_.Send("/q");
  ASSERT_TRUE(session_.WaitForText("Worksheet modified. Quit anyway?")) << session_.ScreenText();
  session_.Send("y");
  int code = -1;
  ASSERT_TRUE(session_.WaitForExit(10000, &code)) << session_.ScreenText();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(session_.BracketedPaste());
}

TEST_F(PasteInATerminal, InAnEntryAPasteTypesItsFirstLine) {
  session_.Send("ab");
  ASSERT_TRUE(RowStartsWith(3, "ab")) << session_.ScreenText();
  session_.Send(std::string(kStart) + "cd\tef\r\nsecond line\r\n" + std::string(kEnd) + "\r");
  EXPECT_TRUE(RowStartsWith(1, "[Front] A1;1: (W9) TEXT")) << session_.ScreenText();
  EXPECT_TRUE(RowStartsWith(3, "'abcd ef ")) << session_.ScreenText();
  EXPECT_TRUE(RowStartsWith(5, "  1abcd ef")) << session_.ScreenText();
}

TEST_F(PasteInATerminal, AnEndRequestDuringAPasteGivesTheTerminalBack) {
  session_.Send(std::string(kStart) + "no end marker yet");
  ASSERT_TRUE(session_.Signal(SIGTERM));
  ASSERT_TRUE(session_.WaitForExit(5000)) << session_.ScreenText();
  EXPECT_FALSE(session_.BracketedPaste());
}

}  // namespace
