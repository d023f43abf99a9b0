// Finding the program's own files: a name is looked for as it stands (a
// relative name in the current directory), then in the directory the running
// program was started from, then in each directory of PATH.
#pragma once

#include <string>
#include <string_view>

namespace frame {

// Where the search looks besides the current directory.
struct SearchPlaces {
  std::string program_path;  // full name of the running program; empty when unknown
  std::string path_variable; // the value of PATH, elements separated by ":" or ";"
};

// The search places of this process: its own executable and PATH.
SearchPlaces ProcessSearchPlaces();

// The full name of the running program's executable, empty when it cannot
// be read.
std::string OwnProgramPath();

// True when the file can be opened for reading (its name matched without
// regard to case, as every open does).
bool FileExists(std::string_view name);

// Locates `name`: as it stands, then beside the program, then along PATH,
// empty elements skipped. On success `full_name` is the full name of the
// file found; otherwise it is the name unchanged and the result is false.
bool LocateFile(std::string_view name, const SearchPlaces& places, std::string& full_name);

}  // namespace frame
