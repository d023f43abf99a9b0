// A new user's first session in a real pseudo-terminal, one program run
// from start to quit: numbers, labels and a formula typed in, End jumps,
// another page and another view, a format through the menu, manual
// recalculation with "CALC" and F9, a save with F8, quit; then a second
// run that opens the saved file from the command line and shows it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/pty/pty_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(TBLITE_BIN_DIR) + "/tblite";

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kF2 = "\x1bOQ";
constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kF9 = "\x1b[20~";

class NewUserSession : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tblite_new_user_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  void Start(ptyharness::PtySession& session, const std::vector<std::string>& arguments) {
    ptyharness::PtyOptions options;
    options.environment = {{"TBLITE_NOW", "2026-12-22T12:00:00"}};
    ASSERT_TRUE(session.Start(kProgram, arguments, options));
    ASSERT_TRUE(session.WaitForText("1=Help 2=Edit")) << session.ScreenText();
  }

  // Waits until the status line (row 1) starts with `text`.
  static bool StatusShows(ptyharness::PtySession& session, const std::string& text) {
    return session.WaitUntil([&] { return session.ScreenLines()[0].rfind(text, 0) == 0; });
  }

  static std::string Row(const ptyharness::PtySession& session, int row) {
    return session.ScreenLines()[static_cast<std::size_t>(row - 1)];
  }

  fs::path folder_;
  fs::path previous_;
};

TEST_F(NewUserSession, TypesMovesFormatsRecalculatesSavesQuitsAndOpensTheFileAgain) {
  ptyharness::PtySession session;
  Start(session, {});

  // A label, two numbers and a sum of them; Down after each entry ends it
  // and moves on.
  session.Send("Sales");
  session.Send(kDown);
  session.Send("120");
  session.Send(kDown);
  session.Send("80.5");
  session.Send(kDown);
  session.Send("=A2+A3\r");
  ASSERT_TRUE(StatusShows(session, "[Front] A4;1: (W9) FORMULA")) << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 8).find("200.5") != std::string::npos; }))
      << session.ScreenText();
  EXPECT_EQ(Row(session, 5).substr(0, 8), "  1Sales");

  // End and Up from the bottom of the run lands on its top, End and Down
  // back on its last cell; from there End and Down, with nothing below,
  // goes to the last row. Home comes back to A1.
  session.Send(kEnd);
  session.Send(kUp);
  ASSERT_TRUE(StatusShows(session, "[Front] A1;1:")) << session.ScreenText();
  session.Send(kEnd);
  session.Send(kDown);
  ASSERT_TRUE(StatusShows(session, "[Front] A4;1:")) << session.ScreenText();
  session.Send(kEnd);
  session.Send(kDown);
  ASSERT_TRUE(StatusShows(session, "[Front] A512;1:")) << session.ScreenText();
  session.Send(kHome);
  ASSERT_TRUE(StatusShows(session, "[Front] A1;1:")) << session.ScreenText();

  // The next page is empty; back on page 1 the entries are there.
  session.Send(kPgUp);
  ASSERT_TRUE(StatusShows(session, "[Front] A1;2: (W9) BLANK")) << session.ScreenText();
  session.Send(kPgDn);
  ASSERT_TRUE(StatusShows(session, "[Front] A1;1: (W9) TEXT")) << session.ScreenText();

  // The sum in currency with two decimals, through the menu.
  session.Send(kDown);
  session.Send(kDown);
  session.Send(kDown);
  session.Send("/cfcn");
  ASSERT_TRUE(session.WaitForText("How many decimal places?")) << session.ScreenText();
  session.Send("2\r");
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 8).find("$200.50") != std::string::npos; }))
      << session.ScreenText();

  // Another view: the top of the cube shows page numbers down its side.
  session.Send("/tvt");
  ASSERT_TRUE(StatusShows(session, "[Top]")) << session.ScreenText();
  session.Send("/tvf");
  ASSERT_TRUE(StatusShows(session, "[Front] A4;1:")) << session.ScreenText();

  // Manual recalculation: a change waits under "CALC" until F9.
  session.Send("/tgrm");
  session.Send(kUp);
  session.Send(kUp);
  session.Send("100\r");
  ASSERT_TRUE(session.WaitForText("CALC")) << session.ScreenText();
  EXPECT_NE(Row(session, 8).find("$200.50"), std::string::npos) << session.ScreenText();
  session.Send(kF9);
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 8).find("$180.50") != std::string::npos; }))
      << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 1).find("CALC") == std::string::npos; }))
      << session.ScreenText();

  // F2 on the label: its contents text is edited on the entry line.
  session.Send(kUp);
  session.Send(kF2);
  ASSERT_TRUE(session.WaitForText("EDIT")) << session.ScreenText();
  session.Send(kEnd);
  session.Send(" 2027\r");
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 5).find("Sales 2027") != std::string::npos; }))
      << session.ScreenText();

  // Save with F8 under a new name, then quit without a question.
  session.Send(kF8);
  ASSERT_TRUE(session.WaitForText("File to save")) << session.ScreenText();
  session.Send("budget\r");
  ASSERT_TRUE(session.WaitUntil([] { return fs::exists("budget.TBS"); })) << session.ScreenText();
  session.Send("/q");
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &code)) << session.ScreenText();
  EXPECT_EQ(code, 0);

  // The file named on the command line (without its ending, in another
  // case) comes back with its format and its manual recalculation.
  ptyharness::PtySession again;
  Start(again, {"BUDGET"});
  again.Send(kDown);
  again.Send(kDown);
  again.Send(kDown);
  ASSERT_TRUE(StatusShows(again, "[Front] A4;1: (W9) FORMULA <Currency (2) >")) << again.ScreenText();
  // The label was changed after F9, so the saved worksheet still waits
  // for a recalculation.
  EXPECT_NE(Row(again, 1).find("CALC"), std::string::npos) << again.ScreenText();
  EXPECT_NE(Row(again, 8).find("$180.50"), std::string::npos) << again.ScreenText();
  EXPECT_NE(Row(again, 5).find("Sales 2027"), std::string::npos) << again.ScreenText();
  again.Send(kRight);
  again.Send("/q");
  ASSERT_TRUE(again.WaitForExit(10000, &code)) << again.ScreenText();
  EXPECT_EQ(code, 0);
}

}  // namespace
