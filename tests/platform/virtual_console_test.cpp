/*
 * Exercises the console the other tests use in place of a terminal. Keys queued with AddKeys come
 * back through ReadKey, while drawing goes to the grid and reaches the dumps when Present is
 * called. The legend dump is made straight from a grid, with no console and no Present.
 */
#include "platform/virtual_console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen_dump.h"

namespace platform {
namespace {

TEST(VirtualConsole, HandsOutKeysInOrderThenReportsTheEnd) {
  VirtualConsole console;
  console.AddKeys({{'a', false}, {59, true}});
  console.AddKeys({{13, false}});
  KeyPair key;
  ASSERT_TRUE(console.KeyAvailable());
  ASSERT_TRUE(console.ReadKey(key));
  EXPECT_EQ(key, (KeyPair{'a', false}));
  ASSERT_TRUE(console.ReadKey(key));
  EXPECT_EQ(key, (KeyPair{59, true}));
  ASSERT_TRUE(console.ReadKey(key));
  EXPECT_EQ(key, (KeyPair{13, false}));
  // Nothing more will come: polling loops see that at once and read the end.
  EXPECT_TRUE(console.KeyAvailable());
  EXPECT_TRUE(console.WaitForInput(1000));
  EXPECT_FALSE(console.ReadKey(key));
  // The end is lasting: a second read past it gives the same answer.
  EXPECT_FALSE(console.ReadKey(key));
}

TEST(VirtualConsole, DumpsShowWhatWasLastPresented) {
  VirtualConsole console;
  ScreenGrid& grid = console.Grid();
  // Nine bytes fill nine cells: three line-drawing bytes, a space and "Total". The dump turns such
  // bytes into UTF-8, so a row can be longer than 80 bytes.
  grid.PutText(1, 1, "\xC9\xCD\xBB Total", 9, 0x1F);
  grid.Put(80, 25, 0x01, 0xF0);
  EXPECT_EQ(console.TextDump()[0], std::string(80, ' '));  // nothing presented yet

  console.Present();
  grid.PutText(1, 1, "changed", 7, 0x07);  // not presented
  const std::vector<std::string> text = console.TextDump();
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[0], "╔═╗ Total" + std::string(71, ' '));
  EXPECT_EQ(text[24], std::string(79, ' ') + "☺");

  const std::vector<std::string> attributes = console.AttributeDump();
  ASSERT_EQ(attributes.size(), 25u);
  EXPECT_EQ(attributes[0].size(), 160u);
  // Two hex digits a cell: 20 characters are the nine written cells and one untouched cell, 07.
  EXPECT_EQ(attributes[0].substr(0, 20), "1F1F1F1F1F1F1F1F1F07");
  EXPECT_EQ(attributes[24].substr(156), "07F0");
  EXPECT_EQ(console.Presents(), 1);
}

TEST(ScreenDump, LegendLettersFollowFirstAppearance) {
  ScreenGrid grid(25);
  grid.Fill(Rect{1, 1, 80, 1}, ' ', 0x70);
  grid.PutText(3, 2, "ab", 2, 0x1E);
  const LegendDump dump = AttributeLegend(grid);
  ASSERT_EQ(dump.rows.size(), 25u);
  EXPECT_EQ(dump.rows[0], std::string(80, 'A'));
  // Letters are given row by row, left to right: 70 fills row 1 (A), then row 2 starts with two
  // untouched cells (B) before "ab" (C).
  EXPECT_EQ(dump.rows[1], "BBCC" + std::string(76, 'B'));
  EXPECT_EQ(dump.legend, "A=70 B=07 C=1E");
  EXPECT_EQ(JoinLines({"x", "y"}), "x\ny\n");
}

TEST(VirtualConsole, LongModesAndTheBell) {
  VirtualConsole console;
  EXPECT_TRUE(console.SetLines(43));
  EXPECT_EQ(console.Grid().Lines(), 43);
  EXPECT_TRUE(console.SetLines(50));
  // A refused line count leaves the 50 lines in place.
  EXPECT_FALSE(console.SetLines(30));
  EXPECT_EQ(console.Grid().Lines(), 50);
  console.Present();
  EXPECT_EQ(console.TextDump().size(), 50u);
  console.Beep();
  console.Beep();
  EXPECT_EQ(console.Beeps(), 2);
  console.SetShiftState(kShiftCtrl | kShiftLeft);
  EXPECT_EQ(console.ShiftState(), kShiftCtrl | kShiftLeft);
}

}  // namespace
}  // namespace platform
