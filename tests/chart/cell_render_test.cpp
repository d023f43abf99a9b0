/*
 * Draws a few shapes into text cells and compares chosen cells with the character and colour byte
 * expected there. Blank gives a canvas one unit wide per column and two units high per row, each
 * test puts its shapes on it, and ExpectCells runs DrawCells and looks the cells up. One unit of
 * height is one dot, so a cell has an upper and a lower dot.
 */
#include "chart/cell_render.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

// The attribute holds the foreground colour in its low four bits and the background in the high
// four: 0x1C is colour 12 on colour 1.
struct Expected {
  int column, row;
  std::uint8_t character, attribute;
};

void ExpectCells(const Drawing& drawing, int columns, int rows, std::initializer_list<Expected> cells) {
  CellPicture picture;
  DrawCells(drawing, columns, rows, picture);
  for (const Expected& e : cells) {
    // Cells lie row after row: cell (2, 1) of a picture four columns wide is at 1 * 4 + 2 = 6.
    const std::size_t i = static_cast<std::size_t>(e.row * columns + e.column);
    EXPECT_EQ(picture.characters[i], e.character) << "cell " << e.column << "," << e.row;
    EXPECT_EQ(picture.attributes[i], e.attribute) << "cell " << e.column << "," << e.row;
  }
}

Drawing Blank(int columns, int rows) {
  Drawing drawing;
  drawing.canvas = Canvas{static_cast<double>(columns), static_cast<double>(rows) * 2, 1, 2};
  return drawing;
}

TEST(CellRender, AxesJoinInBoxCorners) {
  Drawing d = Blank(6, 3);
  // With two dots a row, y = 4 is row 2, where both rules end at column 1 and form the corner
  // 0xC0.
  d.shapes = {Rule{1, 0, 1, 4, 7, RuleStyle::kSolid}, Rule{1, 4, 5, 4, 7, RuleStyle::kSolid}};
  ExpectCells(d, 6, 3, {{1, 0, 0xB3, 0x07}, {1, 1, 0xB3, 0x07}, {1, 2, 0xC0, 0x07}, {2, 2, 0xC4, 0x07},
                        {5, 2, 0xC4, 0x07}, {0, 2, ' ', 0x07}});
}

TEST(CellRender, DotsMakeHalfAndFullBlocks) {
  Drawing d = Blank(4, 2);
  d.shapes = {
      FilledRect{2, 1, 3, 4, 12, FillPattern::kSolid},  // light red, dots 1 to 3
      FilledRect{2, 0, 3, 1, 1, FillPattern::kSolid},   // blue, dot 0
      FilledRect{0, 2, 1, 3, 14, FillPattern::kSolid},  // yellow, an upper dot alone
  };
  // Light red cannot be a background: the lower half block takes it and
  // blue stands behind.
  ExpectCells(d, 4, 2, {{2, 0, 0xDC, 0x1C}, {2, 1, 0xDB, 0x0C}, {0, 1, 0xDF, 0x0E}, {3, 1, ' ', 0x07}});
}

TEST(CellRender, PatternsFillWholeCells) {
  const std::pair<FillPattern, std::uint8_t> patterns[] = {
      {FillPattern::kSolid, 0xDB}, {FillPattern::kDithered, 0xB1}, {FillPattern::kHatch, 0xB2},
      {FillPattern::kBackSlash, '\\'}, {FillPattern::kSlash, '/'}};
  for (const auto& [pattern, character] : patterns) {
    Drawing d = Blank(2, 1);
    d.shapes = {FilledRect{0, 0, 2, 2, 2, pattern}};
    ExpectCells(d, 2, 1, {{0, 0, character, 0x02}, {1, 0, character, 0x02}});
  }
}

TEST(CellRender, GridLinesShowOnlyWhereNothingIsPainted) {
  Drawing d = Blank(6, 2);
  // y = 1 falls in row 0 and y = 3 in row 1. The dashed rule leaves column 1 blank and gives way
  // to the block at column 2.
  d.shapes = {Rule{0, 1, 5, 1, 8, RuleStyle::kDashed}, FilledRect{2, 0, 3, 2, 4, FillPattern::kSolid},
              Rule{0, 3, 5, 3, 8, RuleStyle::kDotted}};
  ExpectCells(d, 6, 2, {{0, 0, 0xC4, 0x08}, {1, 0, ' ', 0x07}, {2, 0, 0xDB, 0x04}, {4, 0, 0xC4, 0x08},
                        {1, 1, 0xFA, 0x08}});
}

TEST(CellRender, TextsAnchorAndClip) {
  Drawing d = Blank(8, 2);
  d.background = 1;
  // "abcd" starts at column 4 - 4 / 2 = 2 and "xyz" at 8 - 3 = 5; "pq" starts at -1, so only its q
  // is on the canvas.
  d.shapes = {Text{4, 1, "abcd", 15, Anchor::kMiddle, kTitleText}, Text{8, 3, "xyz", 14, Anchor::kEnd, kValueText},
              Text{-1, 3, "pq", 7, Anchor::kStart, kValueText}};
  ExpectCells(d, 8, 2, {{2, 0, 'a', 0x1F}, {5, 0, 'd', 0x1F}, {5, 1, 'x', 0x1E}, {7, 1, 'z', 0x1E},
                        {0, 1, 'q', 0x17}, {1, 1, ' ', 0x17}});
}

TEST(CellRender, LinesJoinTheirPointsDotByDot) {
  Drawing d = Blank(5, 2);
  d.shapes = {Polyline{{0.5, 4.5}, {3.5, 0.5}, 10}};
  // From dot (0, 3) to dot (4, 0): dots 3, 2, 1, 1, 0, one a column.
  ExpectCells(d, 5, 2, {{0, 1, 0xDC, 0x0A}, {1, 1, 0xDF, 0x0A}, {2, 0, 0xDC, 0x0A}, {3, 0, 0xDC, 0x0A},
                        {4, 0, 0xDF, 0x0A}, {3, 1, ' ', 0x07}});
}

TEST(CellRender, WedgesFillTheirAngles) {
  Drawing d = Blank(8, 4);
  // The nearest corner of cell (0, 0), at (1, 2), is about 3.6 from the centre, so a radius of 3.5
  // leaves it blank.
  d.shapes = {Wedge{4, 4, 3.5, 0, 180, 12, FillPattern::kSolid}, Wedge{4, 4, 3.5, 180, 360, 9, FillPattern::kSolid}};
  // The right half from twelve to six o'clock, the left half after it.
  ExpectCells(d, 8, 4, {{5, 1, 0xDB, 0x0C}, {2, 1, 0xDB, 0x09}, {0, 0, ' ', 0x07}});
}

}  // namespace
}  // namespace chart
