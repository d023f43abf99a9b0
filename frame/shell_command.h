// The shell command (group 21h): the user leaves the spreadsheet for the
// command processor and comes back with the worksheet as it was.
//
// The terminal is handed over (line mode, the cursor shown, mouse
// reporting off) and the screen is cleared through the command processor;
// when that cannot run, error 2 and no shell. Then, with the message
// "Type "EXIT" to return to Tablion", the command processor runs with the
// record memory swapped out (expanded memory, else the swap file in the
// user directory; "Swapping..."), or, when no swap can be had, without
// it. Afterwards the terminal is taken back at its present size and the
// whole screen drawn again.
//
// Before the memory is given up, the worksheet is also written to the
// emergency file beside the swap file; when the memory cannot be read
// back whole, the program says so and ends, and the next start offers that
// file. An emergency file already there is never written over: the shell
// then runs without swapping.
//
// Headless, the command processor reads its input from /dev/null (so it
// ends at once and never holds a script) and its output, with the two
// messages, goes to standard error.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/program.h"

namespace frame {

// The memory of the worksheet could not be read back after the shell.
inline constexpr int kSwapReadBackError = 130;
// The command processor cannot be started.
inline constexpr int kShellNotStartedError = 2;

inline constexpr std::string_view kShellReturnMessage = "Type \"EXIT\" to return to Tablion";
inline constexpr std::string_view kSwappingMessage = "Swapping...";

void ShellCommand(Program& program);

// The exit step that gives back a swap target still held.
void ReleaseSwapAtExit();

}  // namespace frame
