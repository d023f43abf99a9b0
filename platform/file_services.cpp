#include "platform/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform {
namespace {

IoResult last_result = kIoOk;
WriteFaultHook fault_hook;

IoResult Keep(IoResult result) {
  last_result = result;
  return result;
}

bool Faulted(WriteStep step) { return fault_hook && fault_hook(step); }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name matches `name` without regard to case;
// the first in byte order when several do, so the choice does not depend on
// the order the folder lists them.
std::optional<std::string> MatchInFolder(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate(entry->d_name);
    if (SameNameIgnoringCase(candidate, name) && (!best || candidate < *best)) best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

std::string Join(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of `bytes` to `fd`, resuming after partial writes.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The permission bits a newly created file gets in this process.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

IoResult IoResultFromErrno(int error_number, bool writing) {
  switch (error_number) {
    case 0: return kIoOk;
    case ENOENT: return kIoFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kIoPathNotFound;
    case EMFILE:
    case ENFILE: return kIoTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ETXTBSY: return kIoAccessDenied;
    case EBADF: return kIoInvalidHandle;
    case EROFS: return kIoWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kIoDiskWriteError;
    case ENXIO:
    case ENODEV: return kIoDriveNotReady;
    case EIO: return writing ? kIoDiskWriteError : kIoDiskReadError;
    default: return kIoOtherFailure;
  }
}

IoResult TakeIoResult() { return std::exchange(last_result, kIoOk); }

std::optional<std::string> FindExisting(std::string_view path) {
  if (path.empty()) return std::nullopt;
  std::string whole(path);
  if (Exists(whole)) return whole;
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string exact = Join(resolved, part);
    if (part == "." || part == ".." || Exists(exact)) {
      resolved = exact;
      continue;
    }
    std::optional<std::string> match = MatchInFolder(resolved, part);
    if (!match) return std::nullopt;
    resolved = Join(resolved, *match);
  }
  return resolved.empty() ? std::nullopt : std::optional<std::string>(resolved);
}

IoResult ReadFileBytes(std::string_view path, std::uint64_t offset, std::size_t size,
                       std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::optional<std::string> found = FindExisting(path);
  if (!found) return Keep(kIoFileNotFound);
  int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Keep(IoResultFromErrno(errno, false));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return Keep(kIoAccessDenied);
  }
  bytes.resize(size);
  std::size_t done = 0;
  IoResult result = kIoOk;
  while (done < size) {
    ssize_t n = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      result = IoResultFromErrno(errno, false);
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(result == kIoOk ? done : 0);
  return Keep(result);
}

void SetWriteFaultHook(WriteFaultHook hook) { fault_hook = std::move(hook); }

IoResult WriteFileReplacing(std::string_view path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return Keep(kIoFileNotFound);
  std::string target = FindExisting(path).value_or(std::string(path));
  std::string folder = FolderOf(target);
  struct stat old_info {};
  bool replacing = ::stat(target.c_str(), &old_info) == 0;
  if (replacing && S_ISDIR(old_info.st_mode)) return Keep(kIoAccessDenied);

  std::string temporary = Join(folder, "." + BaseNameOf(target) + ".XXXXXX");
  if (Faulted(WriteStep::kCreate)) return Keep(kIoAccessDenied);
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Keep(errno == ENOENT ? kIoPathNotFound : IoResultFromErrno(errno, true));

  auto fail = [&](IoResult result) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return Keep(result);
  };
  // The new file keeps the old one's permissions, or gets those of any new file.
  ::fchmod(fd, replacing ? (old_info.st_mode & 07777) : NewFileMode());
  if (Faulted(WriteStep::kWrite)) return fail(kIoDiskWriteError);
  if (!WriteAll(fd, bytes)) return fail(IoResultFromErrno(errno, true));
  if (Faulted(WriteStep::kFlush)) return fail(kIoDiskWriteError);
  if (::fsync(fd) != 0) return fail(IoResultFromErrno(errno, true));
  if (::close(fd) != 0) {
    ::unlink(temporary.c_str());
    return Keep(IoResultFromErrno(errno, true));
  }
  IoResult renamed = kIoOk;
  if (Faulted(WriteStep::kRename)) {
    renamed = kIoAccessDenied;
  } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
    renamed = IoResultFromErrno(errno, true);
  }
  if (renamed != kIoOk) {
    ::unlink(temporary.c_str());
    return Keep(renamed);
  }
  // Make the rename itself durable; a failure here cannot undo it, so it is
  // not reported.
  int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return Keep(kIoOk);
}

}  // namespace platform
