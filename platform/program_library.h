// The program's own loadable libraries: code that only some commands need
// (the drawing through cairo, whose libraries would otherwise be mapped and
// linked at every start) is built as a shared library and loaded the first
// time it is asked for.
//
// A library is looked for in one place only: the program's library folder,
// found from the running program's own executable (the same relative place
// in the build tree and in an installed tree). Neither the current directory
// nor the environment has a say in which code is loaded.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The library folder for a program at `program_path` (full name of the
// executable): its folder joined with the relative folder the build gives;
// empty when `program_path` has no folder.
std::string ProgramLibraryFolder(std::string_view program_path);

// The address of `symbol` in the program's library `file_name`, or nullptr
// when the library is not there, cannot be loaded or lacks the symbol. A
// library once loaded stays loaded.
void* ProgramLibrarySymbol(std::string_view file_name, const char* symbol);

}  // namespace platform
