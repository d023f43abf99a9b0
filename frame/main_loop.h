// The ready state: each turn rewrites the status, contents and indicator
// rows, waits for a key, and moves the pointer, starts an entry into the
// current cell, runs a function-key action, or runs the main menu and hands
// the chosen command code to the dispatcher. It returns when the program is
// asked to end or the input has ended for good.
#pragma once

#include <cstdint>

#include "frame/program.h"

namespace frame {

// Help topics of the ready state.
inline constexpr std::uint16_t kReadyHelpTopic = 1;
inline constexpr std::uint16_t kEditHelpTopic = 55;

// Runs turns until exit_requested is set or the keys run out.
void RunMainLoop(Program& program);

// One turn; false when the input has ended.
bool MainLoopTurn(Program& program);

// The whole screen drawn again from the worksheet.
void RedrawWorksheet(Program& program);

// Runs the main menu from the "/" key until a command is done or the menu
// is left.
void RunMainMenu(Program& program);

// True when a command of this group is followed by a full recalculation.
bool RecalculatesAfter(std::uint8_t group);

}  // namespace frame
