#include "platform/screen_grid.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScreenGrid, WritesInsideAndIgnoresOutside) {
  ScreenGrid grid(25);
  grid.Put(1, 1, 'A', 0x1F);
  grid.Put(80, 25, 'Z', 0x70);
  grid.Put(0, 1, 'X', 0x07);
  grid.Put(81, 1, 'X', 0x07);
  grid.Put(1, 26, 'X', 0x07);
  EXPECT_EQ(grid.At(1, 1), (Cell{'A', 0x1F}));
  EXPECT_EQ(grid.At(80, 25), (Cell{'Z', 0x70}));
  EXPECT_EQ(grid.At(81, 1), Cell{});
  int written = 0;
  for (const Cell& c : grid.Cells()) written += c.character != ' ';
  EXPECT_EQ(written, 2);
}

TEST(ScreenGrid, FillClipsToScreenAndLineChangeClears) {
  ScreenGrid grid(25);
  grid.Fill(Rect{79, 24, 90, 30}, '#', 0x4E);
  EXPECT_EQ(grid.At(80, 25).character, '#');
  EXPECT_EQ(grid.At(78, 25).character, ' ');
  grid.SetLines(50);
  EXPECT_EQ(grid.Lines(), 50);
  EXPECT_EQ(grid.At(80, 25).character, ' ');
  EXPECT_EQ(grid.Viewport(), (Rect{1, 1, 80, 50}));
}

}  // namespace
}  // namespace platform
