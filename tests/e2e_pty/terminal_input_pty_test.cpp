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

// An SGR mouse report of the left button (press and release) or of a wheel
// step at a screen position.
std::string Click(int column, int row) {
  const std::string at = std::to_string(column) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}
std::string WheelDown(int column, int row) {
  return "\x1b[<65;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

bool StatusStartsWith(ptyharness::PtySession& session, const std::string& text) {
  return session.WaitUntil([&] { return session.ScreenLines()[0].rfind(text, 0) == 0; });
}

// A click on a cell moves the pointer there, the wheel moves it by rows, a
// click on a menu item chooses it.
TEST(TerminalMouse, ClicksMoveThePointerAndChooseMenuItemsAndTheWheelScrolls) {
  const terminal::PrivateUserDirectory user("mouse_clicks");
  ptyharness::PtySession session;
  StartReady(session, user);
  EXPECT_EQ(session.MouseMode(), 3);
  // Screen column 22 lies in column C (the row border is 3 wide, columns 9);
  // screen row 8 shows row 4.
  session.Send(Click(22, 8));
  EXPECT_TRUE(StatusStartsWith(session, "[Front] C4;1")) << session.ScreenText();
  session.Send(WheelDown(22, 8) + WheelDown(22, 8));
  EXPECT_TRUE(StatusStartsWith(session, "[Front] C6;1")) << session.ScreenText();

  session.Send("/");
  ASSERT_TRUE(session.WaitForText("Cell  Block  Tierbook  File")) << session.ScreenText();
  const int file_column = static_cast<int>(session.ScreenLines()[1].find("File")) + 2;
  SendApart(session, {Click(file_column, 2)});
  EXPECT_TRUE(session.WaitForText("Retrieve")) << session.ScreenText();
}

TEST(TerminalMouse, AnEnvironmentVariableLeavesTheMouseToTheTerminal) {
  const terminal::PrivateUserDirectory user("mouse_off");
  ptyharness::PtyOptions options = terminal::ClockFixedOptions();
  options.environment.emplace_back("TBLITE_MOUSE", "off");
  ptyharness::PtySession session;
  StartReady(session, user, options);
  EXPECT_EQ(session.MouseMode(), 0);
}

// While the window is too small to show the screen, keys are not carried
// out blind: they are refused with a beep.
TEST(TerminalInput, KeysTypedWhileTheTerminalIsTooSmallAreRefused) {
  const terminal::PrivateUserDirectory user("too_small");
  ptyharness::PtySession session;
  StartReady(session, user);
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("The terminal is too small.")) << session.ScreenText();
  const int bells = session.Bells();
  session.Send("abc\r");
  EXPECT_TRUE(session.WaitUntil([&] { return session.Bells() >= bells + 4; })) << session.Bells();
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("1=Help 2=Edit")) << session.ScreenText();
  EXPECT_TRUE(StatusStartsWith(session, "[Front] A1;1: (W9) BLANK")) << session.ScreenText();
  session.Send("7\r");
  EXPECT_TRUE(session.WaitForText("A1;1: (W9) NUMBER")) << session.ScreenText();
}

// A megabyte pasted into an entry: what fits is kept, the rest is refused
// with a note, and the program is ready for keys again once it is read.
TEST(TerminalInput, AHugePasteFillsTheEntryAndSaysTheRestWasNotTyped) {
  const terminal::PrivateUserDirectory user("huge_paste");
  ptyharness::PtySession session;
  StartReady(session, user);
  ASSERT_TRUE(session.Send(std::string(1 << 20, 'x') + "\r"));
  EXPECT_TRUE(session.WaitForText("Entry cut: the field holds 240 characters at most", 60000))
      << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return session.ScreenLines()[2] == "'" + std::string(79, 'x'); }))
      << session.ScreenText();
}

// Characters with no form in the screen's character set are refused aloud:
// a beep and a note naming them; the others are typed as they come.
struct RefusedCase {
  const char* typed;
  const char* stored;  // the start of screen row 5, column A
  const char* note;
};

class RefusedCharacters : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCharacters, AreNamedOnTheStatusLineWithABeep) {
  const terminal::PrivateUserDirectory user("refused");
  ptyharness::PtySession session;
  StartReady(session, user);
  const int bells = session.Bells();
  session.Send(std::string(GetParam().typed) + "\r");
  EXPECT_TRUE(session.WaitForText(GetParam().note)) << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return session.ScreenLines()[4].rfind(GetParam().stored, 0) == 0; }))
      << session.ScreenText();
  EXPECT_GT(session.Bells(), bells);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, RefusedCharacters,
    testing::Values(RefusedCase{"Caf\xc3\xa9 5\xe2\x82\xac ok", "  1Caf\xc3\xa9 5 ok", "Not typed: U+20AC is not in the character set"},
                    RefusedCase{"x\xf0\x9f\x8e\x89y", "  1xy", "Not typed: U+1F389 is not in the character set"}));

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

// No password is kept to encrypt a password-protected worksheet's kept
// work with, so the file is this user's alone; other kept work gets the
// ordinary permissions.
TEST_F(EndedFromOutside, AProtectedWorksheetsWorkIsKeptForItsOwnerAlone) {
  ptyharness::PtySession session;
  Start(session);
  session.Send("42\r");
  ASSERT_TRUE(session.WaitForText("(W9) NUMBER")) << session.ScreenText();
  session.Send(terminal::kF8);
  ASSERT_TRUE(session.WaitForText("File to save")) << session.ScreenText();
  session.Send((folder_ / "secret").string() + " p\r");
  ASSERT_TRUE(session.WaitForText("Password")) << session.ScreenText();
  session.Send("K3y\r");
  ASSERT_TRUE(session.WaitForText("Verify password")) << session.ScreenText();
  session.Send("K3y\r");
  ASSERT_TRUE(session.WaitUntil([&] { return fs::exists(folder_ / "secret.TBS"); })) << session.ScreenText();
  // The change must be in before the signal, or there is nothing to keep.
  session.Send("43\r");
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenLines()[4].rfind("  1      43", 0) == 0; }))
      << session.ScreenText();
  ASSERT_TRUE(session.Signal(SIGTERM));
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &code));
  ASSERT_TRUE(fs::is_regular_file(Kept()));
  EXPECT_EQ(fs::status(Kept()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(EndedFromOutside, KeptWorkOfAnUnprotectedWorksheetHasTheUsualPermissions) {
  ASSERT_EQ(EndWithUnsavedWork(SIGTERM), 128 + SIGTERM);
  EXPECT_NE(fs::status(Kept()).permissions() & (fs::perms::group_read | fs::perms::others_read), fs::perms::none);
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
