// The rows the ready state writes itself on every turn, over whatever the
// full redraw wrote there: the status line with the current cell's view,
// address, column width, kind, format and setup name; the "CALC", "CIRC",
// "END" and "EDIT" indicators; the Enter-move field; the contents line; and
// the function-key bar, the Ctrl bar while Ctrl is held.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

inline constexpr int kStatusLength = 67;
inline constexpr int kCalcColumn = 63;
inline constexpr int kCircColumn = 68;
inline constexpr int kEndColumn = 73;
inline constexpr int kEditColumn = 77;
inline constexpr int kEnterMoveColumn = 74;
inline constexpr int kEnterMoveRow = 2;
inline constexpr int kEnterMoveWidth = 7;

// "[Front] A1;1: (W9) NUMBER <General >", padded to kStatusLength.
std::string StatusLineText(Program& program);

// Writes rows 1 to 3 and the Enter-move field.
void WriteReadyRows(Program& program);
void WriteIndicators(Program& program);
// The function-key bar on the last row.
void WriteKeyBar(Program& program, bool ctrl);

}  // namespace frame
