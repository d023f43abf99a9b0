// The worksheet window through the terminal console in a pseudo-terminal:
// the screen a terminal shows is the golden screen of the virtual one, and
// moving the cell pointer sends only the few cells that changed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/pty/pty_session.h"

namespace {

using ptyharness::PtyOptions;
using ptyharness::PtySession;

std::vector<std::string> GoldenText(const std::string& name, int lines) {
  std::ifstream file(std::string(TBLITE_SOURCE_DIR) + "/tests/grid/golden/" + name + ".txt");
  std::vector<std::string> text;
  std::string line;
  while (static_cast<int>(text.size()) < lines && std::getline(file, line)) text.push_back(line);
  return text;
}

class GridPtyTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    PtyOptions options;
    options.term = GetParam();
    ASSERT_TRUE(session_.Start(GRID_PROBE, {}, options));
    ASSERT_TRUE(session_.WaitForText("[Front] A1;1: TEXT <Default>")) << session_.ScreenText();
    ASSERT_TRUE(session_.WaitForText("9=Recalc")) << session_.ScreenText();
  }
  void TearDown() override {
    session_.Send("q");
    session_.WaitForExit(5000);
  }

  PtySession session_;
};

INSTANTIATE_TEST_SUITE_P(Terminals, GridPtyTest, testing::Values("xterm-256color", "linux"));

TEST_P(GridPtyTest, TheTerminalShowsTheGoldenScreen) {
  EXPECT_EQ(session_.ScreenLines(), GoldenText("view_front", 25));
  EXPECT_EQ(session_.AttributeAt(4, 5), 0x7F);   // the cell pointer on A1
  EXPECT_EQ(session_.AttributeAt(1, 4), 0x4F);   // page number
  EXPECT_EQ(session_.AttributeAt(4, 7), 0x17);   // worksheet
  EXPECT_EQ(session_.AttributeAt(4, 6), 0x1C);   // the negative number in A2
}

TEST_P(GridPtyTest, MovingThePointerSendsOnlyWhatChanged) {
  const std::size_t full = session_.OutputBytes();
  session_.Send("\x1b[C");  // Right
  ASSERT_TRUE(session_.WaitUntil([this] { return session_.AttributeAt(13, 5) == 0x7F; })) << session_.ScreenText();
  ASSERT_TRUE(session_.WaitUntil([this] { return session_.AttributeAt(4, 5) == 0x17; }));
  const std::size_t move = session_.OutputBytes() - full;
  RecordProperty("full_screen_bytes", static_cast<int>(full));
  RecordProperty("pointer_move_bytes", static_cast<int>(move));
  EXPECT_LT(move * 10, full) << "a pointer move sent " << move << " bytes, the whole screen " << full;
  EXPECT_EQ(session_.ScreenLines(), GoldenText("view_front", 25));  // the characters stay

  session_.Send("\x1b[B");  // Down, to B2
  ASSERT_TRUE(session_.WaitUntil([this] { return session_.AttributeAt(13, 6) == 0x7F; }));
  EXPECT_EQ(session_.AttributeAt(13, 5), 0x17);
}

}  // namespace
