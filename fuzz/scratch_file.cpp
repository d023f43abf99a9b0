#include "fuzz/scratch_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fuzz {

std::string ScratchPath(std::string_view name) {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("tblite-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return (folder / name).string();
}

std::string ScratchFile(std::string_view name, Input bytes) {
  const std::string path = ScratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "cannot write the scratch file");
  return path;
}

}  // namespace fuzz
