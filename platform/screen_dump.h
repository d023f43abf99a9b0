// Text forms of a screen grid, for golden screens in tests and for the
// headless run's final screen.
//
// Text dump: one line per screen row, exactly 80 glyphs each, code page 437
// mapped to Unicode and written as UTF-8 (so a line is 80 characters but may
// be more bytes).
//
// Attribute dump: one line per screen row, two upper-case hexadecimal digits
// per cell (background and blink in the first, foreground in the second), so
// 160 characters a line: cell n of the row is at characters 2n-1 and 2n.
//
// Legend dump: one character per cell, aligned with the text dump. Each
// distinct attribute gets a letter in order of first appearance (row by row,
// left to right: 'A', 'B', ... 'Z', then 'a' ... 'z', then '0' ... '9'; '?'
// past those), and the legend that follows the rows lists them as
// "A=07 B=70 ...".
#pragma once

#include <string>
#include <vector>

#include "platform/screen_grid.h"

namespace platform {

std::vector<std::string> ScreenTextLines(const ScreenGrid& grid);
std::vector<std::string> AttributeHexLines(const ScreenGrid& grid);

struct LegendDump {
  std::vector<std::string> rows;  // one character per cell
  std::string legend;             // "A=07 B=70", in letter order
};
LegendDump AttributeLegend(const ScreenGrid& grid);

// The lines of a dump joined with a newline after each.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace platform
