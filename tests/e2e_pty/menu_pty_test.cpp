// The main menu in a real pseudo-terminal: open it, move through it, leave
// it, and quit the program from it, asked first because the worksheet was
// changed. Screens are compared with golden files (tests/e2e/golden);
// TBLITE_UPDATE_GOLDEN=1 writes them instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;
using terminal::kDown;
using terminal::kRight;
using terminal::kEsc;

namespace fs = std::filesystem;

fs::path Golden(const std::string& name) {
  return fs::path(TBLITE_SOURCE_DIR) / "tests" / "e2e" / "golden" / (name + ".screen");
}

std::string ReadGolden(const std::string& name) {
  std::ifstream file(Golden(name), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class MenuInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own, so that no start-up worksheet is found.
    previous_ = fs::current_path();
    fs::current_path(folder_);
    const ptyharness::PtyOptions options = terminal::ClockFixedOptions();
    ASSERT_TRUE(session_.Start(kProgram, {}, options));
    ASSERT_TRUE(session_.WaitForText("1=Help 2=Edit")) << session_.ScreenText();
  }
  void TearDown() override {
    fs::current_path(previous_);
  }

  // Waits until the screen is the golden one (or writes it once `marker`
  // shows and the output has settled).
  void ExpectScreen(const std::string& name, const std::string& marker) {
    if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
      ASSERT_TRUE(session_.WaitForText(marker)) << session_.ScreenText();
      session_.WaitUntil([] { return false; }, 500);
      std::ofstream(Golden(name), std::ios::binary) << session_.ScreenText();
      return;
    }
    const std::string golden = ReadGolden(name);
    ASSERT_FALSE(golden.empty()) << Golden(name);
    session_.WaitUntil([&] { return session_.ScreenText() == golden; }, 10000);
    EXPECT_EQ(session_.ScreenText(), golden) << name;
  }

  ptyharness::PtySession session_;
  e2e::ScratchFolder scratch_{"menu_pty"};
  fs::path folder_ = scratch_.Path();
  fs::path previous_;
};

TEST_F(MenuInATerminal, OpenMoveThroughLeaveAndQuit) {
  session_.Send("/");
  ExpectScreen("menu_pty_bar", "Single cell commands");
  // "Cell" is highlighted, "Block" is not.
  EXPECT_NE(session_.AttributeAt(3, 2), session_.AttributeAt(10, 2));

  // Along the bar to "Tierbook", down into its list, one item on.
  session_.Send(kRight);
  session_.Send(kRight);
  session_.Send(kDown);
  session_.Send(kDown);
  ExpectScreen("menu_pty_tierbook_insert", "Insert columns, rows or pages");

  // Right in a list steps to the next word of the bar and opens its list.
  session_.Send(kRight);
  ExpectScreen("menu_pty_file", "Replace the Tierbook by a file");

  // Esc closes the list, Esc again leaves the menu.
  session_.Send(kEsc);
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find("│ Retrieve") == std::string::npos; }))
      << session_.ScreenText();
  session_.Send(kEsc);
  ASSERT_TRUE(session_.WaitForText("[Front] A1;1")) << session_.ScreenText();

  // A change, then Quit: the question comes first; "No" keeps the program.
  session_.Send("42\r");
  ASSERT_TRUE(session_.WaitForText("NUMBER")) << session_.ScreenText();
  session_.Send("/q");
  ExpectScreen("menu_pty_quit_question", "Worksheet modified. Quit anyway?");
  session_.Send("n");
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenText().find("Quit anyway") == std::string::npos; }))
      << session_.ScreenText();
  EXPECT_TRUE(session_.Running());

  // The menu is still open on "Quit": Enter asks again, "Yes" ends it.
  session_.Send("\r");
  ASSERT_TRUE(session_.WaitForText("Worksheet modified. Quit anyway?")) << session_.ScreenText();
  session_.Send("y");
  int code = -1;
  ASSERT_TRUE(session_.WaitForExit(10000, &code)) << session_.ScreenText();
  EXPECT_EQ(code, 0);
}

TEST_F(MenuInATerminal, AnUnchangedWorksheetQuitsAtOnce) {
  session_.Send("/q");
  int code = -1;
  ASSERT_TRUE(session_.WaitForExit(10000, &code)) << session_.ScreenText();
  EXPECT_EQ(code, 0);
}

}  // namespace
