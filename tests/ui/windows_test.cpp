#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/window_screen_dump.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace ui {
namespace {

using platform::Cell;
using platform::CursorShape;
using platform::Rect;
using testing::DumpAttributes;
using testing::DumpText;

class WindowsTest : public ::testing::Test {
 protected:
  WindowsTest() : layer(grid), stack(layer) { testing::FillPattern(grid); }

  WindowOptions Framed(int x1, int y1, int x2, int y2, std::string_view title = "") {
    WindowOptions options;
    options.x1 = x1;
    options.y1 = y1;
    options.x2 = x2;
    options.y2 = y2;
    options.framed = true;
    options.clear = true;
    options.text_colour = 0x31;
    options.frame_colour = 0x3F;
    options.title_colour = 0x3E;
    options.title = title;
    return options;
  }

  platform::ScreenGrid grid{25};
  ScreenLayer layer;
  WindowStack stack;
};

TEST_F(WindowsTest, FramedWindowDrawsFrameTitleAndClearedViewport) {
  Window* window = stack.NewWindow(Framed(3, 2, 12, 5, "Note"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Inner(), (Rect{4, 3, 11, 4}));
  ASSERT_TRUE(stack.OpenWindow(window));
  Rect area{3, 2, 12, 5};
  EXPECT_EQ(DumpText(grid, area),
            "╒══Note══╕\n"
            "│        │\n"
            "│        │\n"
            "╘════════╛\n");
  EXPECT_EQ(DumpAttributes(grid, area, {{0x3F, 'F'}, {0x3E, 'T'}, {0x31, '.'}}),
            "FFFTTTTFFF\n"
            "F........F\n"
            "F........F\n"
            "FFFFFFFFFF\n");
  EXPECT_EQ(grid.Viewport(), window->Inner());
  EXPECT_EQ(layer.TextAttribute(), 0x31);
  EXPECT_EQ(grid.CursorColumn(), 4);
  EXPECT_EQ(grid.CursorRow(), 3);
}

TEST_F(WindowsTest, CloseRestoresScreenAndLayerState) {
  std::vector<Cell> before = grid.Cells();
  grid.SetCursor(40, 20);
  grid.SetCursorShape(CursorShape::Block);
  grid.SetViewport(Rect{1, 2, 80, 24});
  layer.SetTextAttribute(0x1E);
  layer.SetFrameSet(kNoFrame);
  WindowOptions options = Framed(10, 5, 30, 12, "Two");
  options.title = "";
  Window* first = stack.NewWindow(options);
  ASSERT_NE(first, nullptr);
  // The window copied the frame set current when it was made, no frame:
  // the edge keeps what was there, the viewport inside it is cleared.
  ASSERT_TRUE(stack.OpenWindow(first));
  EXPECT_EQ(grid.At(10, 5), before[4 * 80 + 9]);
  EXPECT_EQ(grid.At(11, 6), (Cell{' ', 0x31}));
  EXPECT_EQ(stack.CloseWindow(), first);
  EXPECT_EQ(grid.Cells(), before);
  EXPECT_EQ(grid.CursorColumn(), 40);
  EXPECT_EQ(grid.CursorRow(), 20);
  EXPECT_EQ(grid.Shape(), CursorShape::Block);
  EXPECT_EQ(grid.Viewport(), (Rect{1, 2, 80, 24}));
  EXPECT_EQ(layer.TextAttribute(), 0x1E);
  EXPECT_EQ(layer.CurrentFrameSet(), kNoFrame);
  EXPECT_FALSE(first->IsOpen());
  EXPECT_TRUE(stack.DisposeWindow(first));
}

TEST_F(WindowsTest, FramedWindowMakesItsFrameSetCurrentUntilTheLastCloses) {
  Window* window = stack.NewWindow(Framed(1, 1, 5, 3));
  layer.SetFrameSet(kDoubleFrame);
  ASSERT_TRUE(stack.OpenWindow(window));
  EXPECT_EQ(grid.At(1, 1).character, kSingleSideFrame[kFrameTopLeft]);
  EXPECT_EQ(layer.CurrentFrameSet(), kSingleSideFrame);
  stack.CloseWindow();
  EXPECT_EQ(layer.CurrentFrameSet(), kDoubleFrame);
}

struct TitleCase {
  int x1, x2;
  std::string title;
  std::string top_edge;
};

TEST_F(WindowsTest, TitleIsCutToInnerWidthAndCentred) {
  const TitleCase cases[] = {
      {1, 10, "Note", "╒══Note══╕"},
      {1, 10, "Odd", "╒══Odd═══╕"},
      {1, 10, "Exactly8", "╒Exactly8╕"},
      {1, 10, "Much too long", "╒Much too╕"},
      {1, 3, "Wide", "╒W╕"},
      {1, 2, "Wide", "╒╕"},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.title + " in width " + std::to_string(c.x2 - c.x1 + 1));
    Window* window = stack.NewWindow(Framed(c.x1, 1, c.x2, 3, c.title));
    ASSERT_TRUE(stack.OpenWindow(window));
    EXPECT_EQ(DumpText(grid, Rect{c.x1, 1, c.x2, 1}), c.top_edge + "\n");
    stack.DisposeWindow(stack.CloseWindow());
  }
}

TEST_F(WindowsTest, OpeningAnOpenWindowFailsAndChangesNothing) {
  Window* window = stack.NewWindow(Framed(5, 5, 20, 10, "A"));
  ASSERT_TRUE(stack.OpenWindow(window));
  grid.SetCursor(7, 6);
  std::vector<Cell> shown = grid.Cells();
  EXPECT_FALSE(stack.OpenWindow(window));
  EXPECT_EQ(grid.Cells(), shown);
  EXPECT_EQ(stack.OpenCount(), 1u);
  EXPECT_EQ(grid.CursorColumn(), 7);
  EXPECT_FALSE(stack.OpenWindow(nullptr));
  // An open window is still on the stack: it is not freed.
  EXPECT_FALSE(stack.DisposeWindow(window));
  EXPECT_EQ(stack.CloseWindow(), window);
  EXPECT_EQ(stack.CloseWindow(), nullptr);
  EXPECT_TRUE(stack.DisposeWindow(window));
}

TEST_F(WindowsTest, KeptContentsComeBackWithTheCursor) {
  WindowOptions options = Framed(10, 10, 30, 14, "Keep");
  options.keep_contents = true;
  Cell under = grid.At(11, 11);
  Window* window = stack.NewWindow(options);
  ASSERT_TRUE(stack.OpenWindow(window));
  grid.PutText(11, 11, "remembered", 10, 0x31);
  grid.SetCursor(21, 12);
  std::vector<Cell> written = grid.Cells();
  stack.CloseWindow();
  EXPECT_EQ(grid.At(11, 11), under);
  ASSERT_TRUE(stack.OpenWindow(window));
  EXPECT_EQ(grid.Cells(), written);
  EXPECT_EQ(grid.CursorColumn(), 21);
  EXPECT_EQ(grid.CursorRow(), 12);
}

TEST_F(WindowsTest, WithoutKeptContentsReopeningClearsAndHomesTheCursor) {
  Window* window = stack.NewWindow(Framed(10, 10, 30, 14, "Plain"));
  ASSERT_TRUE(stack.OpenWindow(window));
  std::vector<Cell> fresh = grid.Cells();
  grid.PutText(11, 11, "forgotten", 9, 0x31);
  grid.SetCursor(21, 12);
  stack.CloseWindow();
  EXPECT_EQ(window->CursorColumn(), 1);
  EXPECT_EQ(window->CursorRow(), 1);
  ASSERT_TRUE(stack.OpenWindow(window));
  EXPECT_EQ(grid.Cells(), fresh);
  EXPECT_EQ(grid.CursorColumn(), 11);
  EXPECT_EQ(grid.CursorRow(), 11);
}

TEST_F(WindowsTest, ClosingTheTopWindowReactivatesTheOneBelow) {
  Window* lower = stack.NewWindow(Framed(1, 1, 40, 20, "Lower"));
  Window* upper = stack.NewWindow(Framed(20, 5, 60, 15, "Upper"));
  ASSERT_TRUE(stack.OpenWindow(lower));
  grid.SetCursor(5, 7);
  grid.SetCursorShape(CursorShape::Block);
  std::vector<Cell> with_lower = grid.Cells();
  ASSERT_TRUE(stack.OpenWindow(upper));
  EXPECT_EQ(stack.Active(), upper);
  EXPECT_EQ(grid.Viewport(), (Rect{21, 6, 59, 14}));
  EXPECT_EQ(stack.CloseWindow(), upper);
  EXPECT_EQ(stack.Active(), lower);
  EXPECT_EQ(grid.Cells(), with_lower);
  EXPECT_EQ(grid.Viewport(), (Rect{2, 2, 39, 19}));
  EXPECT_EQ(layer.TextAttribute(), 0x31);
  EXPECT_EQ(grid.CursorColumn(), 5);
  EXPECT_EQ(grid.CursorRow(), 7);
  EXPECT_EQ(grid.Shape(), CursorShape::Block);
}

TEST_F(WindowsTest, UnframedWindowCoversItsWholeRectangle) {
  WindowOptions options;
  options.x1 = 2;
  options.y1 = 2;
  options.x2 = 4;
  options.y2 = 3;
  options.clear = true;
  options.text_colour = 0x70;
  Window* window = stack.NewWindow(options);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Inner(), window->Outer());
  std::vector<Cell> before = grid.Cells();
  ASSERT_TRUE(stack.OpenWindow(window));
  EXPECT_EQ(DumpAttributes(grid, Rect{1, 1, 5, 4}, {{0x70, '#'}}),
            "?????\n"
            "?###?\n"
            "?###?\n"
            "?????\n");
  EXPECT_EQ(grid.At(1, 2), before[80]);
  EXPECT_EQ(grid.At(5, 3), before[160 + 4]);
}

TEST_F(WindowsTest, EmptyRectangleMakesNoWindow) {
  EXPECT_EQ(stack.NewWindow(Framed(10, 5, 9, 8)), nullptr);
  EXPECT_EQ(stack.NewWindow(Framed(10, 5, 10, 4)), nullptr);
}

// Fails each allocation of making (and then of opening) a window in turn:
// every failure gives no window, draws nothing and leaves the state alone.
TEST_F(WindowsTest, AllocationFailuresLeaveNothingBehind) {
  std::vector<Cell> before = grid.Cells();
  std::size_t heap_before = HeapBytesInUse();
  WindowOptions options = Framed(5, 5, 25, 10, "Faults");
  options.keep_contents = true;
  Window* window = nullptr;
  int nth = 1;
  for (;; ++nth) {
    SCOPED_TRACE(nth);
    testing::AllocationFaultScope fault(nth);
    window = stack.NewWindow(options);
    if (!fault.Hit()) break;
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(grid.Cells(), before);
    EXPECT_EQ(HeapBytesInUse(), heap_before);
  }
  ASSERT_NE(window, nullptr);
  EXPECT_GT(nth, 4);  // the record, two buffers and the title were each checked
  {
    testing::AllocationFaultScope fault(1);
    EXPECT_FALSE(stack.OpenWindow(window));
    EXPECT_TRUE(fault.Hit());
  }
  EXPECT_EQ(grid.Cells(), before);
  EXPECT_EQ(stack.OpenCount(), 0u);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_TRUE(stack.OpenWindow(window));
  stack.DisposeWindow(stack.CloseWindow());
  EXPECT_EQ(grid.Cells(), before);
  EXPECT_EQ(HeapBytesInUse(), heap_before);
}

struct MappingCase {
  std::uint8_t attribute;
  int mode;
  std::uint8_t mapped;
};

TEST(BlackAndWhite, MapsByVideoMode) {
  const MappingCase cases[] = {
      {0x1F, 3, 0x1F}, {0x4E, 3, 0x4E},                  // colour mode: unchanged
      {0x1F, 2, 0x1F}, {0x3F, 2, 0x7F}, {0x31, 0, 0x71},  // greys
      {0x4E, 2, 0x7F}, {0x9C, 2, 0x77}, {0xE0, 2, 0xF0},
      {0x00, 7, 0x00}, {0x07, 7, 0x07}, {0x1F, 7, 0x0F},  // monochrome: normal
      {0x3F, 7, 0x70}, {0x70, 7, 0x70}, {0x10, 7, 0x70},  // reverse
      {0x9F, 7, 0xF0}, {0x8F, 7, 0xF0}, {0x87, 7, 0xF0},  // blink kept
      {0x81, 7, 0xF0}, {0x80, 7, 0xF0},
  };
  for (const MappingCase& c : cases) {
    EXPECT_EQ(MapBlackAndWhite(c.attribute, c.mode), c.mapped)
        << "attribute " << int{c.attribute} << " mode " << c.mode;
  }
}

TEST_F(WindowsTest, SwitchMapsColoursAsTheyAreStored) {
  layer.SetVideoMode(7);
  WindowOptions options = Framed(1, 1, 5, 5);
  Window* colour = stack.NewWindow(options);
  layer.SetBlackAndWhite(true);
  Window* mapped = stack.NewWindow(options);
  EXPECT_EQ(colour->TextColour(), 0x31);
  EXPECT_EQ(mapped->TextColour(), 0x70);
  EXPECT_EQ(mapped->FrameColour(), 0x70);
  EXPECT_EQ(mapped->TitleColour(), 0x70);
}

}  // namespace
}  // namespace ui
