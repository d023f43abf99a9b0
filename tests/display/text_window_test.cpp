/*
 * Feeds text, control characters and window commands to a TextWindowDriver and compares the
 * resulting cells and cursor with the expected picture. The fixture gives the driver a 25-line
 * in-memory grid, hooks that record calls or report a pending break, and a text device whose
 * earlier output goes to a string. A typical test places the cursor, writes, then reads rows back
 * from the grid. Screen columns and rows count from 1, and rectangles are given as left, top,
 * right, bottom with both edges included. The attribute mapping is tested by itself, without the
 * fixture.
 */
#include "display/text_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace display {
namespace {

using platform::Cell;
using platform::Rect;
using platform::ScreenGrid;

// Both ends are inclusive and count from 1, so the defaults read a full 80-column row and
// RowText(grid, 4, 1, 2) gives two characters. Attributes are left out.
std::string RowText(const ScreenGrid& grid, int row, int from = 1, int to = 80) {
  std::string text;
  for (int column = from; column <= to; ++column) text += static_cast<char>(grid.At(column, row).character);
  return text;
}

struct Cursor {
  int column;
  int row;
  friend bool operator==(const Cursor&, const Cursor&) = default;
};

class TextWindowTest : public ::testing::Test {
 protected:
  TextWindowTest() : driver(grid, Hooks()) {
    // The string sink has to go in before TtyInstall, because the sink present at that moment is
    // the one TtyRemove is expected to bring back.
    device.Exchange([this](std::string_view text) { former_output += text; });
    driver.TtyInstall(device, 0x07);
  }

  TtyHooks Hooks() {
    TtyHooks hooks;
    hooks.bell = [this] { ++bells; };
    // Reading the flag also clears it, so one simulated key press is reported to the driver once,
    // however many characters follow.
    hooks.break_pressed = [this] { return std::exchange(break_pending, false); };
    // This hook and raise_break append to the same string, which lets a test check their order as
    // well as their number.
    hooks.flush_keyboard = [this] { events += "flush;"; };
    hooks.raise_break = [this] { events += "break;"; };
    return hooks;
  }

  Cursor ScreenCursor() const { return {grid.CursorColumn(), grid.CursorRow()}; }
  // Marks column 1 of each row with its own letter, row 1 with 'a' and row 25 with 'y', so a
  // scroll shows up as letters moving up. Beyond 26 rows the marks would no longer be letters. The
  // cursor ends behind the last mark, so tests set it again.
  void FillRows(int rows) {
    for (int row = 1; row <= rows; ++row) {
      driver.TtyGoto(1, row);
      driver.TtyWrite(std::string(1, static_cast<char>('a' + row - 1)));
    }
  }

  ScreenGrid grid{25};
  TextDevice device;
  std::string former_output;
  int bells = 0;
  bool break_pending = false;
  std::string events;
  // Declared last because its constructor receives the grid and hooks that point into the members
  // above; those must exist first and be destroyed later.
  TextWindowDriver driver;
};

TEST_F(TextWindowTest, EightyFirstCharacterWrapsToNextRow) {
  driver.TtyGoto(1, 3);
  // The 80 x's fill row 3 exactly, so 'y' lands in column 1 of row 4 and leaves the cursor in
  // column 2.
  driver.TtyWrite(std::string(80, 'x') + "y");
  EXPECT_EQ(RowText(grid, 3), std::string(80, 'x'));
  EXPECT_EQ(RowText(grid, 4, 1, 2), "y ");
  EXPECT_EQ(ScreenCursor(), (Cursor{2, 4}));
}

TEST_F(TextWindowTest, WrapOnLastRowScrollsAndStaysOnLastRow) {
  FillRows(25);
  driver.TtyGoto(1, 25);
  // Exactly 80 characters are enough to scroll: the wrap happens with the character in the last
  // column and does not wait for an 81st. The z's overwrite the 'y' of row 25 and move up to row
  // 24.
  driver.TtyWrite(std::string(80, 'z'));
  EXPECT_EQ(RowText(grid, 1, 1, 1), "b");
  EXPECT_EQ(RowText(grid, 24), std::string(80, 'z'));
  EXPECT_EQ(RowText(grid, 25), std::string(80, ' '));
  EXPECT_EQ(ScreenCursor(), (Cursor{1, 25}));
}

TEST_F(TextWindowTest, LineFeedOnLastRowScrollsKeepingColumn) {
  FillRows(25);
  driver.TtyGoto(30, 25);
  driver.TtyWrite("\n");
  EXPECT_EQ(RowText(grid, 1, 1, 1), "b");
  EXPECT_EQ(RowText(grid, 24, 1, 1), "y");
  EXPECT_EQ(ScreenCursor(), (Cursor{30, 25}));
  // Away from the last row, the same line feed only moves down one row and keeps column 30.
  driver.TtyGoto(30, 10);
  driver.TtyWrite("\n");
  EXPECT_EQ(ScreenCursor(), (Cursor{30, 11}));
}

TEST_F(TextWindowTest, CarriageReturnNeverScrolls) {
  FillRows(25);
  driver.TtyGoto(40, 25);
  driver.TtyWrite("\r");
  EXPECT_EQ(ScreenCursor(), (Cursor{1, 25}));
  EXPECT_EQ(RowText(grid, 1, 1, 1), "a");
}

TEST_F(TextWindowTest, BackspaceCases) {
  struct Case {
    Cursor from;
    Cursor to;
  };
  const Case cases[] = {
      {{1, 1}, {1, 1}},     // top-left corner: nothing
      {{1, 5}, {80, 4}},    // first column: last column of the row above
      {{10, 5}, {9, 5}},    // elsewhere: one to the left
      {{80, 25}, {79, 25}},
  };
  for (const Case& c : cases) {
    driver.TtyGoto(c.from.column, c.from.row);
    driver.TtyWrite("\b");
    EXPECT_EQ(ScreenCursor(), c.to) << c.from.column << "," << c.from.row;
  }
  EXPECT_EQ(RowText(grid, 5), std::string(80, ' ')) << "backspace erases nothing";
}

// A tab writes (columns to the right) mod 8 blanks, or 8 when that is 0. From column 5, 75 mod 8
// gives 3 blanks and column 8; from 72, 8 mod 8 is 0, so 8 blanks reach column 80. With fewer than
// eight columns to the right, it blanks that many and starts a new line: from 75, columns 75 to
// 79.
TEST_F(TextWindowTest, TabCases) {
  struct Case {
    int from_column;
    Cursor to;
    int blanks_written;
  };
  // Stops lie every eight columns back from the right edge: 8, 16, ..., 72, 80.
  const Case cases[] = {
      {1, {8, 10}, 7},
      {8, {16, 10}, 8},
      {5, {8, 10}, 3},
      {71, {72, 10}, 1},
      {72, {80, 10}, 8},  // on the last stop: on to the last column
      {75, {1, 11}, 5},   // fewer than eight columns to the right: new line
      {80, {1, 11}, 0},
  };
  for (const Case& c : cases) {
    // Dots make the blanks written by the tab countable. Row 11 is reset too, since some cases end
    // there.
    grid.Fill(Rect{1, 10, 80, 11}, '.', 0x07);
    driver.TtyGoto(c.from_column, 10);
    driver.TtyWrite("\t");
    EXPECT_EQ(ScreenCursor(), c.to) << "from column " << c.from_column;
    const std::string row = RowText(grid, 10);
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.from_column - 1), static_cast<std::size_t>(c.blanks_written)),
              std::string(static_cast<std::size_t>(c.blanks_written), ' '))
        << "from column " << c.from_column;
    // The substring check shows that the blanks begin at the starting column; this count over the
    // whole row shows that no other cell was blanked.
    EXPECT_EQ(std::count(row.begin(), row.end(), ' '), c.blanks_written) << "from column " << c.from_column;
  }
}

TEST_F(TextWindowTest, TabsFromLineStartReachEveryStopThenWrap) {
  driver.TtyGoto(1, 2);
  std::vector<int> columns;
  for (int i = 0; i < 11; ++i) {
    driver.TtyWrite("\t");
    // A negative column marks a cursor that has left row 2. Ten tabs reach column 80, and the
    // eleventh gives -1, which is column 1 of another row.
    columns.push_back(grid.CursorRow() == 2 ? grid.CursorColumn() : -grid.CursorColumn());
  }
  EXPECT_EQ(columns, (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64, 72, 80, -1}));
}

TEST_F(TextWindowTest, TabOnLastRowWithFewColumnsLeftScrolls) {
  FillRows(25);
  driver.TtyGoto(77, 25);
  driver.TtyWrite("\t");
  EXPECT_EQ(ScreenCursor(), (Cursor{1, 25}));
  EXPECT_EQ(RowText(grid, 24, 1, 1), "y");
}

TEST_F(TextWindowTest, BellSoundsWithoutMovingOrWriting) {
  driver.TtyGoto(5, 5);
  driver.TtyWrite("\a");
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(ScreenCursor(), (Cursor{5, 5}));
  EXPECT_EQ(grid.At(5, 5).character, ' ');
}

TEST_F(TextWindowTest, WritesInCurrentAttributeAndFollowsScreenCursor) {
  driver.SetAttribute(0x1E);
  // Moves the cursor behind the driver's back: the driver must take its position from the grid
  // when it writes, not from a copy of its own.
  grid.SetCursor(10, 7);  // someone else moved the cursor
  driver.TtyWrite("ab");
  EXPECT_EQ(grid.At(10, 7), (Cell{'a', 0x1E}));
  EXPECT_EQ(grid.At(11, 7), (Cell{'b', 0x1E}));
  EXPECT_EQ(ScreenCursor(), (Cursor{12, 7}));
}

TEST_F(TextWindowTest, NarrowWindowWrapsAndScrollsInsideItsEdges) {
  grid.Fill(Rect{1, 1, 80, 25}, '#', 0x07);
  // No TtyGoto follows, yet the text is expected from column 11, row 5, so setting the window must
  // also put the cursor in its top-left corner.
  driver.TtySetWindow(0, Rect{11, 5, 15, 6});  // five columns, two rows
  driver.TtyWrite("abcdefghijklmn");
  // "abcde" "fghij" then a scroll: "fghij" "klmn "
  EXPECT_EQ(RowText(grid, 5, 10, 16), "#fghij#");
  EXPECT_EQ(RowText(grid, 6, 10, 16), "#klmn #");
  EXPECT_EQ(RowText(grid, 4, 10, 16), "#######");
  EXPECT_EQ(RowText(grid, 7, 10, 16), "#######");
  EXPECT_EQ(ScreenCursor(), (Cursor{15, 6}));
  driver.TtyWrite("\r\b");  // column 1 of the window, not the top row: up and to the right edge
  EXPECT_EQ(ScreenCursor(), (Cursor{15, 5}));
  driver.TtyWrite("\r\b");  // top-left corner of the window: nothing
  EXPECT_EQ(ScreenCursor(), (Cursor{11, 5}));
}

TEST_F(TextWindowTest, TabCountsFromTheWindowsRightEdge) {
  driver.TtySetWindow(0, Rect{1, 1, 20, 25});
  driver.TtyWrite("\t");
  EXPECT_EQ(ScreenCursor(), (Cursor{4, 1}));  // 19 columns right of column 1: 19 mod 8 = 3
  // From column 4, 16 columns remain, so the first tab goes to 12; 8 remain, so the second goes to
  // 20; none remain, so the third starts row 2.
  driver.TtyWrite("\t\t\t");
  EXPECT_EQ(ScreenCursor(), (Cursor{1, 2}));
}

TEST_F(TextWindowTest, CharacterOutsideTheWindowIsIgnored) {
  driver.TtySetWindow(0, Rect{11, 5, 15, 6});
  // TtyGoto may leave the window on the screen; it is the write that is dropped, without moving
  // the cursor.
  driver.TtyGoto(1, 1);
  driver.TtyWrite("x");
  EXPECT_EQ(grid.At(1, 1).character, ' ');
  EXPECT_EQ(ScreenCursor(), (Cursor{1, 1}));
}

TEST_F(TextWindowTest, MemoryWindowKeepsItsOwnCursor) {
  std::vector<Cell> cells(10 * 3);
  driver.TtyDefine(3, cells, 10, 3);
  driver.TtyGoto(20, 8);
  driver.TtySelect(3);  // takes over the screen cursor's position, cut to its buffer
  // Record positions count from 0, unlike TtyGoto: screen column 20, row 8 is cut to column 10,
  // row 3 of the buffer and stored as 9 and 2.
  EXPECT_EQ(driver.Record(3).cursor_column, 9);
  EXPECT_EQ(driver.Record(3).cursor_row, 2);
  driver.TtyGoto(1, 1);
  // Eleven characters in a ten-column buffer: 'd' wraps to cells[10], the first cell of the second
  // row, and the stored column becomes 1.
  driver.TtyWrite("hello world");
  EXPECT_EQ(ScreenCursor(), (Cursor{20, 8})) << "a memory window leaves the screen cursor alone";
  EXPECT_EQ(RowText(grid, 1), std::string(80, ' '));
  std::string first, second;
  for (int i = 0; i < 10; ++i) first += static_cast<char>(cells[static_cast<std::size_t>(i)].character);
  second = static_cast<char>(cells[10].character);
  EXPECT_EQ(first, "hello worl");
  EXPECT_EQ(second, "d");
  driver.TtyGoto(11, 1);  // outside the buffer: ignored
  EXPECT_EQ(driver.Record(3).cursor_column, 1);
  driver.TtySelect(0);
  EXPECT_EQ(driver.Selected(), 0);
  EXPECT_EQ(ScreenCursor(), (Cursor{20, 8}));
}

TEST_F(TextWindowTest, SelectingWindowZeroRestoresItsCursor) {
  driver.TtyDefineScreen(1);
  driver.TtyGoto(3, 3);
  // Both windows draw on the same screen, so window 0's position must be saved here for the later
  // TtySelect(0) to return to 3,3.
  driver.TtySelect(1);
  driver.TtyGoto(40, 20);
  driver.TtyWrite("x");
  EXPECT_EQ(ScreenCursor(), (Cursor{41, 20}));
  driver.TtySelect(0);
  EXPECT_EQ(ScreenCursor(), (Cursor{3, 3}));
}

TEST_F(TextWindowTest, DefineAndSelectRejectBadArguments) {
  std::vector<Cell> small(5);
  // Ten columns by three rows need 30 cells, and the block has 5.
  driver.TtyDefine(2, small, 10, 3);   // block too small
  driver.TtyDefine(11, small, 1, 1);   // no such window
  driver.TtyDefine(2, small, 0, 1);
  EXPECT_FALSE(driver.Record(2).Defined());
  driver.TtySelect(2);   // undefined
  driver.TtySelect(11);  // out of range
  driver.TtySelect(-1);
  EXPECT_EQ(driver.Selected(), 0);
}

TEST_F(TextWindowTest, InstallAndRemoveRouteTheTextDevice) {
  device.Write("on screen");
  EXPECT_EQ(RowText(grid, 1, 1, 9), "on screen");
  EXPECT_EQ(former_output, "");
  driver.TtyRemove();
  EXPECT_FALSE(driver.Installed());
  device.Write("elsewhere");
  EXPECT_EQ(former_output, "elsewhere");
  driver.TtyPut('q');  // window operations do nothing while removed
  EXPECT_EQ(RowText(grid, 1, 10, 10), " ");
  // The cursor stayed in column 10 after the nine characters of "on screen", so '!' goes there, in
  // the attribute given to this second install.
  driver.TtyInstall(device, 0x70);
  device.Write("!");
  EXPECT_EQ(grid.At(10, 1), (Cell{'!', 0x70}));
}

TEST_F(TextWindowTest, CtrlBreakReturnsToWholeScreenAndShowsCaretC) {
  std::vector<Cell> cells(8 * 2);
  driver.TtyDefine(4, cells, 8, 2);
  driver.TtyGoto(5, 9);
  driver.TtySelect(4);
  break_pending = true;
  driver.TtyWrite("ab");
  EXPECT_EQ(driver.Selected(), 0);
  EXPECT_EQ(events, "flush;break;");
  // The caret text appears at 5,9, where the screen cursor stood before the memory window was
  // selected.
  EXPECT_EQ(RowText(grid, 9, 5, 6), "^C");
  driver.TtyWrite("x");
  EXPECT_EQ(events, "flush;break;") << "one press, one break";
  driver.SetBreakChecking(false);
  break_pending = true;
  driver.TtyWrite("y");
  EXPECT_EQ(events, "flush;break;");
}

TEST_F(TextWindowTest, ScrollUpAndClearWorkOnRectangles) {
  FillRows(5);
  // Only column 1 of rows 2 to 4 moves: b, c, d become c, d and a blank in the new attribute,
  // while a and e stay.
  driver.TtyScrollUp(Rect{1, 2, 1, 4}, 1, 0x17);
  EXPECT_EQ(RowText(grid, 1, 1, 1) + RowText(grid, 2, 1, 1) + RowText(grid, 3, 1, 1) +
                RowText(grid, 4, 1, 1) + RowText(grid, 5, 1, 1),
            "acd e");
  EXPECT_EQ(grid.At(1, 4).attribute, 0x17);
  driver.TtyClear(Rect{1, 1, 80, 25}, 0x1F);
  EXPECT_EQ(grid.At(80, 25), (Cell{' ', 0x1F}));
  EXPECT_EQ(grid.At(1, 1), (Cell{' ', 0x1F}));
  driver.TtyScrollUp(Rect{70, 20, 200, 300}, 2, 0x07);  // clipped to the buffer, no fault
}

TEST_F(TextWindowTest, ScreenWindowFollowsALineCountChange) {
  // The driver was installed with 25 lines. It must use the new height, or row 50 would lie
  // outside its window and the text would be dropped.
  grid.SetLines(50);
  driver.TtyGoto(1, 50);
  driver.TtyWrite(std::string(80, 'w'));
  EXPECT_EQ(RowText(grid, 49), std::string(80, 'w'));
  EXPECT_EQ(ScreenCursor(), (Cursor{1, 50}));
}

TEST(TextAttribute, MonochromeMapping) {
  struct Case {
    int foreground, background;
    bool blink, monochrome;
    std::uint8_t attribute;
  };
  // Colour attributes are background times 16 plus foreground, plus 0x80 for blink: 14 on 7
  // blinking is 0x80 + 0x70 + 0x0E = 0xFE. In the monochrome rows, foreground 0 on background 3
  // becomes 0x70 and foreground 1 becomes 7; the other rows are packed as in colour.
  const Case cases[] = {
      {0, 0, false, true, 0x00}, {0, 3, false, true, 0x70}, {1, 2, false, true, 0x27},
      {15, 1, false, true, 0x1F}, {2, 0, false, true, 0x02}, {0, 0, true, true, 0x80},
      {4, 1, false, false, 0x14}, {14, 7, true, false, 0xFE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextAttribute(c.foreground, c.background, c.blink, c.monochrome), c.attribute)
        << c.foreground << "/" << c.background << " mono " << c.monochrome;
}

}  // namespace
}  // namespace display
