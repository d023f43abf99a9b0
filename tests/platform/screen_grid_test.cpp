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

// Drawing put off runs once, before the first read or write that follows
// (so the reader or writer finds it done, and a write lands on top of it),
// unless it is kept; a later Defer replaces it; a copy of the grid does
// not carry it.
TEST(ScreenGrid, DrawingPutOffRunsBeforeTheNextReadOrWrite) {
  struct Case {
    const char* what;
    void (*touch)(ScreenGrid&);
  };
  const Case cases[] = {
      {"At", [](ScreenGrid& g) { (void)g.At(5, 5); }},
      {"Cells", [](ScreenGrid& g) { (void)g.Cells(); }},
      {"Put", [](ScreenGrid& g) { g.Put(1, 1, 'w', 0x07); }},
      {"PutText", [](ScreenGrid& g) { g.PutText(1, 1, "w", 1, 0x07); }},
      {"Fill", [](ScreenGrid& g) { g.Fill(Rect{1, 1, 1, 1}, 'w', 0x07); }},
      {"Clear", [](ScreenGrid& g) { g.Clear(); }},
      {"CatchUp", [](ScreenGrid& g) { g.CatchUp(); }},
  };
  for (const Case& c : cases) {
    ScreenGrid grid(25);
    int runs = 0;
    grid.Defer([&grid, &runs] {
      ++runs;
      grid.Put(1, 1, 'd', 0x07);  // the drawing's own writes do not run it again
      grid.Put(2, 1, 'd', 0x07);
    });
    EXPECT_TRUE(grid.Deferred()) << c.what;
    c.touch(grid);
    EXPECT_EQ(runs, 1) << c.what;
    EXPECT_FALSE(grid.Deferred()) << c.what;
    (void)grid.At(1, 1);
    EXPECT_EQ(runs, 1) << c.what;
  }
  ScreenGrid grid(25);
  int first = 0;
  int second = 0;
  grid.Defer([&first] { ++first; });
  grid.Defer([&second] { ++second; });
  EXPECT_FALSE(grid.KeepDeferred(true));
  grid.Put(1, 1, 'k', 0x07);
  EXPECT_EQ(second, 0) << "kept";
  const ScreenGrid copy = grid;
  EXPECT_FALSE(copy.Deferred());
  EXPECT_EQ(copy.At(1, 1).character, 'k');
  EXPECT_TRUE(grid.KeepDeferred(false));
  EXPECT_EQ(grid.At(1, 1).character, 'k');
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace platform
