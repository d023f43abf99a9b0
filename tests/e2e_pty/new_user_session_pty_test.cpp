// A new user's first session in a real pseudo-terminal, one program run
// from start to quit: numbers, labels and a formula typed in, End jumps,
// another page and another view, a format through the menu, manual
// recalculation with "CALC" and F9, a save with F8, quit; then a second
// run that opens the saved file from the command line and shows it again.
// A second session works on blocks: pointing a copy, a fill by equation, a
// range name used in a formula, protection refusing a change, and search
// and replace, ending with a save through the File menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;
using terminal::kUp;
using terminal::kDown;
using terminal::kRight;
using terminal::kHome;
using terminal::kEnd;
using terminal::kPgUp;
using terminal::kPgDn;
using terminal::kEsc;
using terminal::kF2;
using terminal::kF6;
using terminal::kF8;
using terminal::kF9;

namespace fs = std::filesystem;

class NewUserSession : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
  }

  void Start(ptyharness::PtySession& session, const std::vector<std::string>& arguments) {
    const ptyharness::PtyOptions options = terminal::ClockFixedOptions();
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

  e2e::ScratchFolder scratch_{"new_user"};
  fs::path folder_ = scratch_.Path();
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

TEST_F(NewUserSession, PointsCopiesFillsNamesProtectsSearchesAndSaves) {
  ptyharness::PtySession session;
  Start(session, {});
  session.Send("1");
  session.Send(kDown);
  session.Send("2");
  session.Send(kDown);
  session.Send("3\r");
  session.Send(kHome);

  // Block Copy: "." anchors at A1, Down twice makes A1..A3, Enter; the
  // target is B1.
  session.Send("/bc");
  ASSERT_TRUE(session.WaitForText("Copy what block?:")) << session.ScreenText();
  session.Send(".");
  session.Send(kDown);
  session.Send(kDown);
  ASSERT_TRUE(session.WaitForText("A1;1..A3;1")) << session.ScreenText();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Copy to where?:")) << session.ScreenText();
  session.Send(kRight);
  session.Send("\r");
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 7).substr(0, 20) == "  3       3        3"; }))
      << session.ScreenText();

  // Block Fill from C1 down to C3 with #*10: 0, 10, 20.
  session.Send(kRight);
  session.Send(kRight);
  session.Send("/bi");
  ASSERT_TRUE(session.WaitForText("Block to fill:")) << session.ScreenText();
  session.Send(kDown);
  session.Send(kDown);
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Equation")) << session.ScreenText();
  session.Send("#*10\r");
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 7).substr(0, 29) == "  3       3        3       20"; }))
      << session.ScreenText();

  // A name for A1..A3, typed in small letters, summed in D1.
  session.Send(kHome);
  session.Send("/bnctotal\r");
  ASSERT_TRUE(session.WaitForText("Define TOTAL:")) << session.ScreenText();
  session.Send(".");
  session.Send(kDown);
  session.Send(kDown);
  session.Send("\r");
  session.Send(kHome);
  for (int i = 0; i < 3; ++i) session.Send(kRight);
  session.Send("=@sum(total)\r");
  ASSERT_TRUE(StatusShows(session, "[Front] D1;1: (W9) FORMULA")) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("=@SUM(TOTAL)")) << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 5).substr(0, 38) == "  1       1        1        0        6"; }))
      << session.ScreenText();

  // Protection on: a typed change to a protected cell is refused with a
  // message, and the cell keeps its value.
  session.Send("/tgpe");
  session.Send("99\r");
  ASSERT_TRUE(session.WaitForText("Protection Is On")) << session.ScreenText();
  session.Send(kEsc);
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenText().find("Protection Is On") == std::string::npos; }))
      << session.ScreenText();
  session.Send("/tgpd");

  // Search and replace with case counting: "tot" is found in the label
  // "total" of D4 but not in the formula text =@SUM(TOTAL) of D1.
  session.Send(kDown);
  session.Send(kDown);
  session.Send(kDown);
  session.Send("total\r");
  session.Send(kF6);
  ASSERT_TRUE(session.WaitForText("Replace with")) << session.ScreenText();
  session.Send("ftot\rrsub\rs");
  ASSERT_TRUE(session.WaitForText("Replace?")) << session.ScreenText();
  session.Send("y");
  EXPECT_TRUE(session.WaitUntil([&] { return Row(session, 8).find("subal") != std::string::npos; }))
      << session.ScreenText();

  // File Save Tierbook, then quit at once: the save took the changes.
  session.Send("/fst");
  ASSERT_TRUE(session.WaitForText("File to save")) << session.ScreenText();
  session.Send("blocks\r");
  ASSERT_TRUE(session.WaitUntil([] { return fs::exists("blocks.TBS"); })) << session.ScreenText();
  session.Send("/q");
  int code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &code)) << session.ScreenText();
  EXPECT_EQ(code, 0);
}

}  // namespace
