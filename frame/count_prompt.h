// The count prompt of the insert and delete commands: the prompt text and
// "1" after it. A digit opens an editor for a typed count; a pointer key
// starts anchored pointing at the current cell, and the pointed block's
// extent along the prompt's axis becomes the count.
#pragma once

#include <string_view>

#include "frame/program.h"
#include "model/cell_types.h"

namespace frame {

inline constexpr int kMaxCount = model::kAxisSize;
inline constexpr int kCountLength = 3;

// `axis`: 0 = the current view's column axis, 1 = its row axis, 2 = its page
// axis. `count` receives 1 to 512 and `first` the cell the count starts at
// (the current cell, or the first corner of the pointed block); both are set
// even when cancelled (1 and the current cell). Keys other than a digit,
// Enter, Esc and the six pointer keys (Up, Down, Left, Right, PgUp, PgDn)
// are ignored. Returns the cancelled flag.
bool CountPrompt(Program& program, std::string_view prompt, int axis, int& count, model::CellAddress& first);

}  // namespace frame
