#include "frame/locate_file.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/file_services.h"
#include "ui/error_record.h"
#include "ui/path_utils.h"

namespace frame {

namespace {

// The data folder of the configured install prefix, given by the build.
#ifdef TBLITE_INSTALLED_DATA_DIR
constexpr std::string_view kInstalledDataDirectory = TBLITE_INSTALLED_DATA_DIR;
#else
constexpr std::string_view kInstalledDataDirectory;
#endif

// The data folder of an installed program, from its bin directory.
constexpr std::string_view kDataFromProgramDirectory = "../share/tblite";

constexpr std::string_view kUserFolderName = "tblite";

}  // namespace

std::string OwnProgramPath() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string DefaultUserDirectory(const char* config_home, const char* home) {
  std::string base;
  // A relative XDG_CONFIG_HOME is not used (it would depend on the current
  // directory).
  if (config_home != nullptr && config_home[0] == '/') {
    base = config_home;
  } else if (home != nullptr && home[0] != '\0') {
    base = ui::AddBackslash(home).str() + ".config";
  } else {
    return {};
  }
  std::string directory = ui::AddBackslash(base).str();
  directory += kUserFolderName;
  directory += '/';
  return directory;
}

SearchPlaces ProcessSearchPlaces() {
  SearchPlaces places;
  places.program_path = OwnProgramPath();
  places.user_directory = DefaultUserDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (const char* path = std::getenv("PATH")) places.path_variable = path;
  return places;
}

bool FileExists(std::string_view name) {
  const std::optional<std::string> found = platform::FindExisting(name);
  if (!found) return false;
  std::ifstream file(*found, std::ios::binary);
  return file.good();
}

namespace {

bool TryCandidate(const std::string& candidate, std::string& full_name) {
  if (!FileExists(candidate)) return false;
  const std::optional<std::string> found = platform::FindExisting(candidate);
  full_name = ui::FullPathName(found ? *found : candidate).str();
  return true;
}

std::string InDirectory(std::string_view directory, std::string_view name) {
  std::string candidate = ui::AddBackslash(directory).str();
  candidate += name;
  return candidate;
}

}  // namespace

bool LocateFile(std::string_view name, const SearchPlaces& places, std::string& full_name) {
  if (TryCandidate(std::string(name), full_name)) return true;
  if (!places.user_directory.empty() && TryCandidate(InDirectory(places.user_directory, name), full_name)) return true;
  if (!places.program_path.empty()) {
    const ui::ShortString directory = ui::JustPathName(places.program_path);
    if (TryCandidate(InDirectory(directory.view(), name), full_name)) return true;
  }
  std::string_view path = places.path_variable;
  while (!path.empty()) {
    const std::size_t end = path.find_first_of(":;");
    const std::string_view element = path.substr(0, end);
    path = end == std::string_view::npos ? std::string_view() : path.substr(end + 1);
    if (element.empty()) continue;
    if (TryCandidate(InDirectory(element, name), full_name)) return true;
  }
  full_name = std::string(name);
  return false;
}

std::string RecordFilesDirectory(std::string_view program_directory) {
  const std::string own = ui::AddBackslash(program_directory).str();
  const std::string installed =
      (std::filesystem::path(own) / kDataFromProgramDirectory).lexically_normal().string();
  for (const std::string& directory : {own, installed, std::string(kInstalledDataDirectory)}) {
    if (directory.empty()) continue;
    const std::string candidate = ui::AddBackslash(directory).str();
    if (FileExists(candidate + std::string(ui::kErrorFileName))) return candidate;
  }
  return own;
}

}  // namespace frame
