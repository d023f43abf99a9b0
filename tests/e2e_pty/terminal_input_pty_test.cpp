// What reaches the program from the terminal that a user does not type as
// keys: mouse reports, the terminal closing, requests to end from outside,
// a window too small to show the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

void StartReady(ptyharness::PtySession& session, ptyharness::PtyOptions options = terminal::ClockFixedOptions()) {
  ASSERT_TRUE(session.Start(kProgram, {}, options));
  ASSERT_TRUE(session.WaitForText("1=Help 2=Edit")) << session.ScreenText();
}

// The pieces arrive in separate reads, as from a user's hand.
void SendApart(ptyharness::PtySession& session, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    session.Send(piece);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

constexpr std::string_view kLeftPress = "\x1b[<0;15;12M";
constexpr std::string_view kLeftRelease = "\x1b[<0;15;12m";

// A key typed while a mouse button is held, then the release: the program
// goes on reading keys, and a request to end or the terminal closing still
// ends it.
TEST(TerminalInput, AKeyTypedWhileAButtonIsHeldLeavesTheProgramResponsive) {
  ptyharness::PtySession session;
  StartReady(session);
  SendApart(session, {kLeftPress, "a", kLeftRelease});
  SendApart(session, {"\x1b", "\x1b", "\x1b"});
  session.Send("7\r");
  EXPECT_TRUE(session.WaitForText("(W9) NUMBER")) << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(5000)) << session.ScreenText();
}

TEST(TerminalInput, ClosingTheTerminalEndsTheProgramEvenWithAButtonHeld) {
  ptyharness::PtySession session;
  StartReady(session);
  SendApart(session, {kLeftPress, "a"});
  session.CloseTerminal();
  EXPECT_TRUE(session.WaitForExit(5000));
}

}  // namespace
