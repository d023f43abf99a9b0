#include "platform/program_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace platform {
namespace {

#ifndef TBLITE_LIBRARY_FOLDER
#define TBLITE_LIBRARY_FOLDER "../lib/tblite"
#endif

std::string OwnExecutable() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

}  // namespace

std::string ProgramLibraryFolder(std::string_view program_path) {
  const std::size_t slash = program_path.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  return std::string(program_path.substr(0, slash + 1)) + TBLITE_LIBRARY_FOLDER;
}

void* ProgramLibrarySymbol(std::string_view file_name, const char* symbol) {
  static std::mutex lock;
  static std::map<std::string, void*, std::less<>> handles;
  const std::lock_guard<std::mutex> held(lock);
  auto found = handles.find(file_name);
  if (found == handles.end()) {
    void* handle = nullptr;
    const std::string folder = ProgramLibraryFolder(OwnExecutable());
    // Only a full name: dlopen searches the library path for a bare name.
    if (!folder.empty() && folder.front() == '/') {
      const std::string path = folder + "/" + std::string(file_name);
      handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    found = handles.emplace(std::string(file_name), handle).first;
  }
  return found->second == nullptr ? nullptr : dlsym(found->second, symbol);
}

}  // namespace platform
