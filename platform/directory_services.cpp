/*
 * Turns DOS-style path requests into POSIX calls and answers with DOS-style result codes. Changing
 * directory and looking up one entry pass the path through NativePath and then FindExisting for
 * the case-insensitive match, while listing opens the folder as spelled. Both ways of reading
 * entries fill a DirectoryEntry through EntryOf. Nothing is kept between calls except the
 * process's own current directory.
 */
#include "platform/directory_services.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace platform {
namespace {

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Directories report size 0, since their st_size is not a length of content.
DirectoryEntry EntryOf(std::string name, const struct stat& info) {
  DirectoryEntry entry;
  entry.name = std::move(name);
  entry.directory = S_ISDIR(info.st_mode);
  entry.size = entry.directory ? 0 : static_cast<std::uint64_t>(info.st_size);
  entry.modified = static_cast<std::int64_t>(info.st_mtime);
  return entry;
}

}  // namespace

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return ".";
  return buffer;
}

std::string NativePath(std::string_view path) {
  std::string native;
  if (HasDriveLetter(path)) {
    path.remove_prefix(2);
    if (path.empty()) return ".";
  }
  native.reserve(path.size());
  for (char c : path) native.push_back(c == '\\' ? '/' : c);
  return native;
}

IoResult ChangeDirectory(std::string_view path) {
  const std::string native = NativePath(path);
  if (native.empty()) return kIoPathNotFound;
  const std::optional<std::string> found = FindExisting(native);
  if (!found) return kIoPathNotFound;
  // Tested before chdir so that a link with a missing target yields path not found; chdir would
  // fail with ENOENT, which IoResultFromErrno turns into file not found.
  if (!IsDirectory(*found)) return kIoPathNotFound;
  if (::chdir(found->c_str()) != 0) return IoResultFromErrno(errno, false);
  return kIoOk;
}

IoResult ListDirectory(std::string_view path, std::vector<DirectoryEntry>& entries) {
  entries.clear();
  const std::string folder = path.empty() ? std::string(".") : NativePath(path);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return errno == ENOENT ? kIoPathNotFound : IoResultFromErrno(errno, false);
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view name(item->d_name);
    if (name == "." || name == "..") continue;
    const std::string full = folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
    struct stat info {};
    // An entry that vanished or cannot be looked at is left out.
    if (::stat(full.c_str(), &info) != 0) continue;
    // Sockets, pipes and devices are left out; stat follows links, so a link to a file or folder
    // is kept.
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    entries.push_back(EntryOf(std::string(name), info));
  }
  ::closedir(dir);
  return kIoOk;
}

IoResult EntryDetails(std::string_view path, DirectoryEntry& entry) {
  const std::optional<std::string> found = FindExisting(NativePath(path));
  if (!found) return kIoFileNotFound;
  struct stat info {};
  if (::stat(found->c_str(), &info) != 0) return IoResultFromErrno(errno, false);
  // The name comes from the path as found: asked for "docs/readme.txt" when only "docs/README.TXT"
  // exists, the entry is named "README.TXT".
  const std::size_t slash = found->rfind('/');
  entry = EntryOf(slash == std::string::npos ? *found : found->substr(slash + 1), info);
  return kIoOk;
}

std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots{"/"};
  const char* home = std::getenv("HOME");
  // A relative HOME is ignored, and a HOME of "/" would only repeat the first root.
  if (home != nullptr && home[0] == '/' && std::string_view(home) != "/" && IsDirectory(home)) roots.emplace_back(home);
  return roots;
}

}  // namespace platform
