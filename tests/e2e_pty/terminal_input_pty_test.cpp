// What reaches the program from the terminal that a user does not type as
// keys: mouse reports, the terminal closing, requests to end from outside,
// a window too small to show the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

void StartReady(ptyharness::PtySession& session, const terminal::PrivateUserDirectory& user,
                ptyharness::PtyOptions options = terminal::ClockFixedOptions()) {
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, options));
  ASSERT_TRUE(session.WaitForText("1=Help 2=Edit")) << session.ScreenText();
}

// The pieces arrive in separate reads, as from a user's hand, each apart
// from the next by more than the wait that tells Esc from an escape sequence.
void SendApart(ptyharness::PtySession& session, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) {
    session.Send(piece);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
}

constexpr std::string_view kLeftPress = "\x1b[<0;15;12M";
constexpr std::string_view kLeftRelease = "\x1b[<0;15;12m";

// A key typed while a mouse button is held, then the release: the program
// goes on reading keys, and a request to end or the terminal closing still
// ends it.
TEST(TerminalInput, AKeyTypedWhileAButtonIsHeldLeavesTheProgramResponsive) {
  const terminal::PrivateUserDirectory user("button_held");
  ptyharness::PtySession session;
  StartReady(session, user);
  SendApart(session, {kLeftPress, "a", kLeftRelease});
  SendApart(session, {"\x1b", "\x1b", "\x1b"});
  session.Send("7\r");
  EXPECT_TRUE(session.WaitForText("(W9) NUMBER")) << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(5000)) << session.ScreenText();
}

TEST(TerminalInput, ClosingTheTerminalEndsTheProgramEvenWithAButtonHeld) {
  const terminal::PrivateUserDirectory user("terminal_closed");
  ptyharness::PtySession session;
  StartReady(session, user);
  SendApart(session, {kLeftPress, "a"});
  session.CloseTerminal();
  EXPECT_TRUE(session.WaitForExit(5000));
}

// ---- Requests to end from outside ----------------------------------------

namespace fs = std::filesystem;

// The program started with the scratch folder as its user directory.
class EndedFromOutside : public testing::Test {
 protected:
  void Start(ptyharness::PtySession& session) {
    ASSERT_TRUE(session.Start(kProgram, {"-U" + folder_.string()}, terminal::ClockFixedOptions()));
    ASSERT_TRUE(session.WaitForText("1=Help 2=Edit")) << session.ScreenText();
  }
  // Types 42 into A1 and ends the program with the signal; its exit status.
  int EndWithUnsavedWork(int signal_number) {
    ptyharness::PtySession session;
    Start(session);
    session.Send("42\r");
    EXPECT_TRUE(session.WaitForText("(W9) NUMBER")) << session.ScreenText();
    EXPECT_TRUE(session.Signal(signal_number));
    int code = -1;
    EXPECT_TRUE(session.WaitForExit(5000, &code));
    return code;
  }
  fs::path Kept() const { return folder_ / "TBLITE.SAV"; }

  e2e::ScratchFolder scratch_{"ended_from_outside"};
  fs::path folder_ = scratch_.Path();
};

class EndSignal : public EndedFromOutside, public testing::WithParamInterface<int> {};

TEST_P(EndSignal, KeepsTheUnsavedWorkAndEndsWithTheSignalsStatus) {
  EXPECT_EQ(EndWithUnsavedWork(GetParam()), 128 + GetParam());
  EXPECT_TRUE(fs::is_regular_file(Kept()));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT));

TEST_F(EndedFromOutside, AnUnchangedWorksheetLeavesNoFile) {
  ptyharness::PtySession session;
  Start(session);
  ASSERT_TRUE(session.Signal(SIGTERM));
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(5000, &code));
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_FALSE(fs::exists(Kept()));
}

// A long repeated copy stops as it goes: the program ends at once instead of
// after every copy.
TEST_F(EndedFromOutside, ALongOperationStopsAndTheWorkIsKept) {
  ptyharness::PtySession session;
  Start(session);
  session.Send("1\r/bc");
  ASSERT_TRUE(session.WaitForText("Copy what block?:")) << session.ScreenText();
  session.Send("A1..SR512\r");
  ASSERT_TRUE(session.WaitForText("Copy to where?:")) << session.ScreenText();
  session.Send("A1..SR4\r");
  ASSERT_TRUE(session.WaitForText("WAIT")) << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(5000, &code)) << "still copying";
  EXPECT_EQ(code, 128 + SIGTERM);
  EXPECT_TRUE(fs::is_regular_file(Kept()));
}

// The next start offers the kept work: Retrieve brings it back, Discard
// drops it, and either removes the file; Esc keeps it for another time.
struct KeptWorkCase {
  const char* key;
  const char* a1_row;  // the start of screen row 5 afterwards
  bool file_stays;
};

class KeptWork : public EndedFromOutside, public testing::WithParamInterface<KeptWorkCase> {};

TEST_P(KeptWork, TheNextStartOffersIt) {
  ASSERT_EQ(EndWithUnsavedWork(SIGTERM), 128 + SIGTERM);
  ptyharness::PtySession session;
  ASSERT_TRUE(session.Start(kProgram, {"-U" + folder_.string()}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("Unsaved work was kept in TBLITE.SAV. Retrieve it?")) << session.ScreenText();
  session.Send(GetParam().key);
  EXPECT_TRUE(session.WaitUntil([&] {
    const std::string row = session.ScreenLines()[4];
    return session.ScreenText().find("Retrieve it?") == std::string::npos && row.rfind(GetParam().a1_row, 0) == 0;
  })) << session.ScreenText();
  EXPECT_EQ(fs::exists(Kept()), GetParam().file_stays);
  ASSERT_TRUE(session.Signal(SIGTERM));
  EXPECT_TRUE(session.WaitForExit(5000));
}

INSTANTIATE_TEST_SUITE_P(Choices, KeptWork,
                         testing::Values(KeptWorkCase{"r", "  1      42 ", false},
                                         KeptWorkCase{"d", "  1          ", false},
                                         KeptWorkCase{"\x1b", "  1          ", true}));

}  // namespace
