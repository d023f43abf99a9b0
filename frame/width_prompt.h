// The column-width prompt: "New column width?:" with the width after it.
// Right and Left widen and narrow by one, and the columns of the range show
// the new width at once; a digit opens a small editor for a typed width.
#pragma once

#include "frame/program.h"

namespace frame {

// The widest column the width commands set.
inline constexpr int kMaxWidthSetting = 70;

// Asks for a width for columns `first_column` to `last_column` of `page`
// (-1: every page), starting from `starting_width`, never below `minimum`
// nor above kMaxWidthSetting. While it runs, the columns of the range that
// lie on the page on screen are drawn in the width being chosen; when the
// range is every column and starts from the default width, columns with a
// width of their own keep it. The worksheet's width entries are as before
// when it ends: setting them is the caller's. `width` receives the chosen
// width, or `starting_width` when cancelled. Returns the cancelled flag.
bool ColumnWidthPrompt(Program& program, int page, int first_column, int last_column, int starting_width, int minimum,
                       int& width);

}  // namespace frame
