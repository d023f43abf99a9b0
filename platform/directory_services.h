// Directory services in the terms the file picker and the directory change
// expect of the machine: the current directory, changing it, listing a
// folder and the details of one file. Results are DOS-style result codes
// (platform/file_services.h). Names are matched without regard to case, as
// for every file that already exists.
//
// This machine has no drive letters. The "drives" offered to the user are
// stand-ins: the root of the file tree and the user's home folder (when it
// is set and exists). A leading "X:" of a typed name is dropped and "\" is
// read as the separator, so that names written the old way still work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

namespace platform {

struct DirectoryEntry {
  std::string name;
  bool directory = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // seconds since 1970, as the file system keeps it
};

// The process's current directory; "." when it cannot be read.
std::string CurrentDirectory();

// `path` in native form: a leading drive letter and colon dropped, every "\"
// turned into "/"; an empty result is the root when the input named only a
// drive ("C:" or "C:\").
std::string NativePath(std::string_view path);

// Makes the directory named by `path` (native or old form, matched without
// regard to case) the current one.
IoResult ChangeDirectory(std::string_view path);

// The entries of the folder (without "." and ".."), in no particular order.
IoResult ListDirectory(std::string_view path, std::vector<DirectoryEntry>& entries);

// The details of the existing file or folder named by `path`.
IoResult EntryDetails(std::string_view path, DirectoryEntry& entry);

// The drive stand-ins: "/" and the home folder.
std::vector<std::string> DriveRoots();

}  // namespace platform
