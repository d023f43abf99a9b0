// Macros in a real pseudo-terminal: a macro key starts its file, and Ctrl+C
// stops a macro that loops without end (whatever the break switch says);
// the status line says where it stopped and the program goes on. A macro
// that types a loop of entries shows its screen when it waits for a key,
// and a key typed alone at the keyboard is shown at once. The macro editor
// edits, colours and saves a file in the terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

namespace fs = std::filesystem;

class MacroInATerminal : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(folder_);
    std::ofstream("AltL.TBM", std::ios::binary) << "#ASSIGN A1,0\n#WHILE 1\n#INC A1\n#ENDWHILE\n";
    ASSERT_TRUE(session_.Start(terminal::kProgram, {user_.Argument()}, terminal::ClockFixedOptions()));
    ASSERT_TRUE(session_.WaitForText("1=Help 2=Edit")) << session_.ScreenText();
  }
  void TearDown() override { fs::current_path(previous_); }

  ptyharness::PtySession session_;
  e2e::ScratchFolder scratch_{"macro_pty"};
  fs::path folder_ = scratch_.Path();
  terminal::PrivateUserDirectory user_{"macro_pty_user"};
  fs::path previous_;
};

TEST_F(MacroInATerminal, CtrlCStopsALoopWithoutEnd) {
  ASSERT_TRUE(session_.Send("\x1bl"));  // Alt+L
  // The loop runs; A1 counts up until Ctrl+C stops it.
  session_.WaitUntil([] { return false; }, 300);
  ASSERT_TRUE(session_.Send("\x03"));
  ASSERT_TRUE(session_.WaitForText("Macro stopped at line")) << session_.ScreenText();
  EXPECT_NE(session_.ScreenText().find("of AltL.TBM"), std::string::npos) << session_.ScreenText();
  // The program reads keys again.
  ASSERT_TRUE(session_.Send(terminal::kDown));
  EXPECT_TRUE(session_.WaitForText("A2;1")) << session_.ScreenText();
}

TEST_F(MacroInATerminal, CtrlCStopsALoopThatTypesAndTheScreenShowsWhereItStopped) {
  std::ofstream("AltE.TBM", std::ios::binary) << "#ASSIGN B1,0\n#WHILE 1\n#INC B1\n'5<Enter>\n#ENDWHILE\n";
  ASSERT_TRUE(session_.Send("\x1b" "e"));  // Alt+E
  // While it runs the screen follows it: A1 shows what the loop typed.
  ASSERT_TRUE(session_.WaitUntil([this] { return session_.ScreenLines()[4].rfind("  1       5", 0) == 0; }))
      << session_.ScreenText();
  ASSERT_TRUE(session_.Send("\x03"));
  ASSERT_TRUE(session_.WaitForText("Macro stopped at line")) << session_.ScreenText();
  // The counter on screen is the one the worksheet holds.
  ASSERT_TRUE(session_.Send("\x1b[C"));  // Right, to B1
  ASSERT_TRUE(session_.WaitForText("[Front] B1;1")) << session_.ScreenText();
  const std::vector<std::string> lines = session_.ScreenLines();
  const std::string contents = lines[2].substr(0, lines[2].find(' '));
  ASSERT_FALSE(contents.empty()) << session_.ScreenText();
  EXPECT_NE(lines[4].find(" " + contents + " "), std::string::npos) << session_.ScreenText();
}

TEST_F(MacroInATerminal, ALoopOfEntriesShowsItsScreenWhenItWaitsAndTypedKeysShowAtOnce) {
  std::ofstream("AltT.TBM", std::ios::binary)
      << "#ASSIGN B1,0\n#FOR C1,1,2000,1\n#INC B1\n'5<Enter>\n#NEXT\n#WAIT 1,22,\"loop done\"\n";
  ASSERT_TRUE(session_.Send("\x1bt"));  // Alt+T
  ASSERT_TRUE(session_.WaitForText("loop done")) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitUntil([this] {
    const std::string row = session_.ScreenLines()[4];
    return row.find("5") != std::string::npos && row.find("2000") != std::string::npos;
  })) << session_.ScreenText();
  ASSERT_TRUE(session_.Send("x"));
  // The macro has ended: a key typed alone opens an entry, shown before
  // anything else is typed.
  ASSERT_TRUE(session_.WaitUntil([this] { return session_.ScreenText().find("loop done") == std::string::npos; }))
      << session_.ScreenText();
  ASSERT_TRUE(session_.Send("7"));
  EXPECT_TRUE(session_.WaitUntil([this] { return session_.ScreenLines()[2].rfind("7 ", 0) == 0; }))
      << session_.ScreenText();
  ASSERT_TRUE(session_.Send("\r"));
  EXPECT_TRUE(session_.WaitUntil([this] { return session_.ScreenLines()[4].rfind("  1       7", 0) == 0; }))
      << session_.ScreenText();
}

TEST_F(MacroInATerminal, TheMacroEditorEditsColoursAndSaves) {
  ASSERT_TRUE(session_.Send("/fme"));
  ASSERT_TRUE(session_.WaitForText("Macro to edit")) << session_.ScreenText();
  ASSERT_TRUE(session_.Send("altl\r"));
  ASSERT_TRUE(session_.WaitForText("Line 1/5")) << session_.ScreenText();
  // Command words in white, the line the cursor is on as it was read.
  ASSERT_TRUE(session_.WaitForText("#ASSIGN A1,0")) << session_.ScreenText();
  EXPECT_EQ(session_.ScreenLines()[1].substr(0, 12), "#ASSIGN A1,0");
  EXPECT_TRUE(session_.WaitUntil([this] { return session_.AttributeAt(2, 2) == 0x0F; }));
  EXPECT_EQ(session_.AttributeAt(10, 2), 0x07);
  // A comment line typed above the first: dark cyan, and the file changed.
  ASSERT_TRUE(session_.Send("! counts\r"));
  ASSERT_TRUE(session_.WaitForText("Line 2/6  Col 1  Insert  Modified")) << session_.ScreenText();
  // The rest of the screen may come in a later piece of output.
  EXPECT_TRUE(session_.WaitUntil([this] { return session_.AttributeAt(1, 2) == 0x03 && session_.CursorRow() == 3; }))
      << session_.AttributeAt(1, 2) << " " << session_.CursorRow();
  ASSERT_TRUE(session_.Send(terminal::kF2));
  ASSERT_TRUE(session_.WaitForText("Saved AltL.TBM")) << session_.ScreenText();
  ASSERT_TRUE(session_.Send(terminal::kEsc));
  ASSERT_TRUE(session_.WaitForText("1=Help 2=Edit")) << session_.ScreenText();
  std::ifstream saved("AltL.TBM", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "! counts\n#ASSIGN A1,0\n#WHILE 1\n#INC A1\n#ENDWHILE\n");
}

}  // namespace
