// One run of the spreadsheet from its command line: on the terminal, or
// headless on the virtual screen with keys from the command line; start-up,
// the main loop, the headless outputs and the exit steps.
#pragma once

#include "frame/command_line.h"

namespace frame {

// The environment variable that fixes the clock of NOW, TODAY and date
// entry: an ISO date and time such as 2026-12-22T12:00:00.
inline constexpr const char* kClockVariable = "TBLITE_NOW";

// The exit status of a --strict headless run that met an error box.
inline constexpr int kStrictErrorBoxStatus = 3;

// The exit status after a fatal error, as for an abort.
inline constexpr int kFatalEndingStatus = 134;

// Returns the process exit code.
int RunSpreadsheet(const RunOptions& options);

}  // namespace frame
