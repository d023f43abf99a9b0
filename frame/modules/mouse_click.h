// The mouse-click entry: what the right mouse button does at the ready state.
#pragma once

#include "frame/modules/program_state.h"
#include "platform/console.h"

namespace modules {

// The key the ready state receives for a right-button click.
inline constexpr platform::KeyPair kRightButtonKey{26, true};

// A right-button click opens the main menu, as "/" does; the left button
// gives "/" through the mouse table already, so either button reaches the
// menu and, inside it, right is Esc. Other keys pass unchanged.
void MouseClick(platform::KeyPair& key);

// Sets state.entries.mouse_click.
void InstallMouseClick(ProgramState& state);

}  // namespace modules
