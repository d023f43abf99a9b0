#include "fuzz/scratch_file.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fuzz {
namespace {

// The folder, made on first use and removed when the process ends normally.
class ScratchFolder {
 public:
  ScratchFolder()
      : path_(std::filesystem::temp_directory_path() / ("tblite-fuzz-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

std::string ScratchPath(std::string_view name) {
  static const ScratchFolder folder;
  return (folder.path() / name).string();
}

std::string ScratchFile(std::string_view name, Input bytes) {
  const std::string path = ScratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  Require(out.good(), "cannot write the scratch file");
  return path;
}

}  // namespace fuzz
