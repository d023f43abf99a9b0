// The status entry (Ctrl+F8): a framed window with the memory figures, the
// number of cells, the main worksheet settings, the recalculation mode and
// the circular reference; any key closes it.
#pragma once

#include <string>
#include <vector>

#include "frame/modules/program_state.h"

namespace modules {

// The lines of the window, without the closing hint.
std::vector<std::string> StatusLines(ProgramState& state);

// Shows the window until a key is read (or the input ends).
void ShowStatus(ProgramState& state);

// Sets state.entries.status.
void InstallStatusWindow(ProgramState& state);

}  // namespace modules
