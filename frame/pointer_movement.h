// Moving the cell pointer at the ready state: one cell, one screen, one
// page, the window corners, Home, End-mode jumps over runs of filled and
// empty cells, and the Enter-move repeat of the last direction key. Every
// coordinate stays within 0 to 511; the window scrolls to keep the pointer
// visible.
#pragma once

#include <functional>

#include "frame/program.h"
#include "model/cell_types.h"
#include "platform/console.h"

namespace frame {

// True when the key counts as a direction key for Enter-move mode.
bool IsDirectionKey(platform::KeyPair key);

// The End-mode jump along one axis from `start` (forward or backward), with
// `empty` telling whether the cell at a coordinate counts as empty. Returns
// the coordinate where the pointer lands.
int EndJump(int start, bool forward, const std::function<bool(int)>& empty);

// A cell counts as empty for End-mode jumps when its kind is 0, 1 or 10.
bool EmptyForJump(std::uint8_t kind);

// Moves the pointer for an extended key (and Enter in Enter-move mode).
// Keys that move nothing are ignored. True when the key was a movement key.
bool MovePointer(Program& program, platform::KeyPair key);

// Makes `address` the current cell, scrolling one line where a single step
// passes the window's edge and jumping the window otherwise.
void MoveToCell(Program& program, model::CellAddress address);

}  // namespace frame
