// The mouse-click entry: what the mouse buttons do beyond the mouse table.
#pragma once

#include <vector>

#include "frame/modules/program_state.h"
#include "platform/console.h"

namespace modules {

// The key the ready state receives for a right-button click.
inline constexpr platform::KeyPair kRightButtonKey{26, true};

// A right-button click opens the main menu, as "/" does; inside it, right
// is Esc. Other keys pass unchanged.
void MouseClick(platform::KeyPair& key);

// The keys a left click at a screen position (1-based) stands for. While
// the main menu runs: on an item of an open menu, Esc for each menu opened
// above that one, then the item's pick letter. Otherwise, on a cell of the
// worksheet window: the cursor keys that take the pointer from the current
// cell to that cell (so that a click also points blocks). False when the
// click is on neither.
bool LeftClickKeys(const ProgramState& state, int column, int row, std::vector<platform::KeyPair>& keys);

// Sets state.entries.mouse_click.
void InstallMouseClick(ProgramState& state);

}  // namespace modules
