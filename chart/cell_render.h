// Draws a graph's description in text cells with the characters of the
// text screen: full, half and shaded blocks for bars, slices and lines (two
// dots a cell, one above the other), box-drawing lines for the axes and the
// grid, and the texts as they are. No braille or other characters outside
// code page 437, so that it shows on any terminal and the Linux console.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/display_list.h"

namespace chart {

// Cells row by row: a code-page-437 character and a text attribute each
// (background colour in the high four bits, text colour in the low four).
struct CellPicture {
  int columns = 0, rows = 0;
  std::vector<std::uint8_t> characters;
  std::vector<std::uint8_t> attributes;
};

// Draws `drawing`, laid out on CellCanvas(columns, rows), into `picture`.
void DrawCells(const Drawing& drawing, int columns, int rows, CellPicture& picture);

// The character a cell of fill pattern `pattern` shows.
std::uint8_t PatternCharacter(FillPattern pattern);

}  // namespace chart
