// The emergency file: when the program is made to end from outside (the
// terminal closed, a request to end, no memory left) with unsaved changes,
// the worksheet is written to TBLITE.SAV in the user directory, replacing it
// whole (a half-written file never takes its place). At the next start the
// program says that the file exists and offers to retrieve it; once the
// user has chosen, the file is removed.
#pragma once

#include <string>
#include <string_view>

#include "frame/program.h"

namespace frame {

inline constexpr std::string_view kEmergencyFileName = "TBLITE.SAV";
inline constexpr std::string_view kEmergencyQuestion = "Unsaved work was kept in TBLITE.SAV. Retrieve it?";

// The emergency file's full name: in the user directory, else the start
// directory.
std::string EmergencyFilePath(const modules::ProgramState& state);

// A file of the user directory (else the start directory) by name.
std::string UserDirectoryFile(const modules::ProgramState& state, std::string_view name);

// Writes the worksheet to the emergency file at `path`, replacing it
// whole; true when it was written.
bool WriteEmergencyFile(Program& program, const std::string& path);

// Writes the worksheet to the emergency file when it has unsaved changes.
// True when a file was written; `path` then holds its name.
bool KeepUnsavedWork(Program& program, std::string& path);

// At start: when an emergency file exists, asks whether to retrieve it.
// "Retrieve" replaces the worksheet by it (the worksheet is then modified
// and unnamed, to be saved under a name of the user's choice); "Discard"
// drops it. Either removes the file; Esc keeps it for the next start.
void OfferEmergencyFile(Program& program);

}  // namespace frame
