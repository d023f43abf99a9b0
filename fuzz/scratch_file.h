// The readers that take a file name get the fuzz input as a file in a
// scratch folder of the process's own.
#pragma once

#include <string>
#include <string_view>

#include "fuzz/targets.h"

namespace fuzz {

// Writes the bytes to the file `name` of the scratch folder; returns its path.
std::string ScratchFile(std::string_view name, Input bytes);
// The path of the file `name` in the scratch folder (which exists).
std::string ScratchPath(std::string_view name);

}  // namespace fuzz
