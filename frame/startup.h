// Start-up and shutdown of the spreadsheet: the start, program and user
// directories, the configuration and print-setup records, the command
// modules' start-up, set-up and new-worksheet entries, the start-up
// worksheet "TBLITE.TBS" of the current directory and the worksheet named on
// the command line; and the exit steps, run in the reverse order of their
// installation.
#pragma once

#include <string>
#include <vector>

#include "frame/locate_file.h"
#include "frame/program.h"

namespace frame {

inline constexpr std::string_view kStartUpWorksheet = "TBLITE.TBS";
inline constexpr std::string_view kWorksheetExtension = "TBS";
// The program's own file, whose directory is the program directory.
inline constexpr std::string_view kProgramFileName = "tblite";
inline constexpr std::string_view kCannotFindMessage = "Cannot find ";
inline constexpr std::string_view kNoUserDirectoryMessage = "Can not find user directory ";
// Start-up's notes on a configuration file of the wrong size.
inline constexpr std::string_view kConfigShortNote = "TBLITE.CFG is short: the missing settings are the defaults";
inline constexpr std::string_view kConfigLongerNote = "TBLITE.CFG is longer than a record: only its first part is read";

struct StartUpOptions {
  SearchPlaces places;
  // The screen keeps its line count even when the configuration asks for
  // the long mode (a headless run given --lines).
  bool keep_lines = false;
};

// The first part of the start-up, up to the configuration and print-setup
// records, the set-up and the new worksheet. False when the program cannot
// start; `fatal_message` then holds the line to write to standard output.
bool StartUpSettings(Program& program, const std::vector<std::string>& arguments, const StartUpOptions& options,
                     std::string& fatal_message);

// The second part, after the first screen is drawn: the start-up worksheet
// and the command-line file; a name that names no file gives a new
// worksheet of that name.
void StartUpWorksheets(Program& program);

// Runs the exit steps installed so far, newest first, and removes them.
void RunExitSteps(Program& program);

}  // namespace frame
