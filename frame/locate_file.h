// Finding the program's own files. The configuration file is looked for as
// it stands (a relative name in the current directory), then in the user's
// own folder for it (the default user directory), then in the directory the
// running program was started from, then in each directory of PATH. The
// record files (help and error files) are beside the program or, for an
// installed program, in its data folder.
#pragma once

#include <string>
#include <string_view>

namespace frame {

// Where the search looks besides the current directory.
struct SearchPlaces {
  std::string program_path;   // full name of the running program; empty when unknown
  std::string user_directory; // the default user directory, ending in "/"; empty when there is none
  std::string path_variable;  // the value of PATH, elements separated by ":" or ";"
};

// The default user directory: "tblite" in $XDG_CONFIG_HOME when that is an
// absolute path, else in $HOME/.config; empty when neither is set. Ends in
// "/". Either argument may be null.
std::string DefaultUserDirectory(const char* config_home, const char* home);

// The search places of this process: its own executable, the default user
// directory of its environment and PATH.
SearchPlaces ProcessSearchPlaces();

// The full name of the running program's executable, empty when it cannot
// be read.
std::string OwnProgramPath();

// True when the file can be opened for reading (its name matched without
// regard to case, as every open does).
bool FileExists(std::string_view name);

// Locates `name`: as it stands, then in the default user directory, then
// beside the program, then along PATH, empty elements skipped. On success
// `full_name` is the full name of the file found; otherwise it is the name
// unchanged and the result is false.
bool LocateFile(std::string_view name, const SearchPlaces& places, std::string& full_name);

// The directory of the program's record files, ending in "/": the program's
// own directory when the error file is there, else the first of the data
// folder of an installed program (../share/tblite from the program's
// directory) and the data folder of the configured install prefix that holds
// it, else the program's own directory (whose missing files are then
// reported as such).
std::string RecordFilesDirectory(std::string_view program_directory);

}  // namespace frame
