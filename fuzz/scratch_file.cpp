#include "fuzz/scratch_file.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {
namespace {

std::filesystem::path& FolderPath() {
  static std::filesystem::path path;
  return path;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FolderPath(), ignored);
}

}  // namespace

std::string ScratchPath(std::string_view name) {
  // Made on first use, removed when the process ends normally.
  if (FolderPath().empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tblite-fuzz-XXXXXX").string();
    Require(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
    FolderPath() = pattern;
    std::atexit(RemoveFolder);
  }
  return (FolderPath() / name).string();
}

std::string ScratchFile(std::string_view name, Input bytes) {
  const std::string path = ScratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "cannot write the scratch file");
  return path;
}

}  // namespace fuzz
