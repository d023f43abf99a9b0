#include "platform/file_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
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

// Writes all of `bytes` to `fd` at `offset`, or at the file position when
// `offset` is negative, resuming after partial writes.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, off_t offset = -1) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                 : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                            offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The result of a failed write step: a fault on purpose reads as a full or
// faulty disk, a real one by its errno value.
IoResult WriteFailure(bool faulted) { return faulted ? kIoDiskWriteError : IoResultFromErrno(errno, true); }

// The permission bits a newly created file gets in this process.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link); nothing when the chain is too long.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : Join(FolderOf(path), link);
  }
  return std::nullopt;
}

// Whether this process may write the existing file. The superuser passes
// every permission check, so for it a file marked read-only (no write bit at
// all) is refused by its mode bits.
bool MayReplace(const std::string& path, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) return false;
  return ::geteuid() == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The hidden temporary name of `base` for the process `pid`.
std::string TemporaryName(const std::string& base, long pid) { return "." + base + "." + std::to_string(pid) + "~"; }

// Removes the temporary files of `base` in `folder` that this user's
// processes left: those of a process that no longer runs, and this
// process's own (it writes none while it sweeps).
void SweepTemporaryFiles(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::string prefix = "." + base + ".";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.size() <= prefix.size() + 1 || name.substr(0, prefix.size()) != prefix || name.back() != '~') continue;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const long pid = std::stol(std::string(digits));
    const std::string path = Join(folder, name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    const bool running = pid != ::getpid() && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
    if (!running) ::unlink(path.c_str());
  }
  ::closedir(dir);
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

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

IoResult InputFile::Open(std::string_view path) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  std::optional<std::string> found = FindExisting(path);
  if (!found) return Keep(kIoFileNotFound);
  // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
  const int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return Keep(IoResultFromErrno(errno, false));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Keep(kIoAccessDenied);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(info.st_size);
  return Keep(kIoOk);
}

IoResult InputFile::ReadAt(std::uint64_t offset, std::size_t size, std::vector<std::uint8_t>& bytes) {
  if (fd_ < 0) return Keep(kIoInvalidHandle);
  if (Faulted(FileStep::kRead)) return Keep(kIoDiskReadError);
  const std::size_t before = bytes.size();
  bytes.resize(before + size);
  std::size_t done = 0;
  IoResult result = kIoOk;
  while (done < size) {
    const ssize_t n = ::pread(fd_, bytes.data() + before + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      result = IoResultFromErrno(errno, false);
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(result == kIoOk ? before + done : before);
  return Keep(result);
}

IoResult ReadFileBytes(std::string_view path, std::uint64_t offset, std::size_t size,
                       std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  InputFile file;
  if (IoResult opened = file.Open(path); opened != kIoOk) return opened;
  return file.ReadAt(offset, size, bytes);
}

void SetWriteFaultHook(WriteFaultHook hook) { fault_hook = std::move(hook); }

bool FaultSwitchFails(FileStep step) { return Faulted(step); }

WriteFaultHook FailNthStep(FileStep step, int n) {
  auto seen = std::make_shared<int>(0);
  return [step, n, seen](FileStep s) { return s == step && ++*seen == n; };
}

ReplacingFile::~ReplacingFile() { Abandon(); }

void ReplacingFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

IoResult ReplacingFile::Begin(std::string_view path, bool owner_only) {
  Abandon();
  if (path.empty()) return Keep(kIoFileNotFound);
  std::optional<std::string> target = FollowLinks(FindExisting(path).value_or(std::string(path)));
  if (!target) return Keep(kIoPathNotFound);
  target_ = *target;
  folder_ = FolderOf(target_);
  struct stat old_info {};
  replacing_ = ::stat(target_.c_str(), &old_info) == 0;
  if (replacing_ && (!S_ISREG(old_info.st_mode) || !MayReplace(target_, old_info))) return Keep(kIoAccessDenied);

  const std::string base = BaseNameOf(target_);
  SweepTemporaryFiles(folder_, base);
  if (Faulted(FileStep::kCreate)) return Keep(kIoAccessDenied);
  // An unnamed file is linked in through /proc, or by the superuser
  // straight from its descriptor; without either it could not be named.
  const bool can_link = ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0;
  fd_ = can_link ? ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
  if (!can_link) errno = EOPNOTSUPP;
  unnamed_ = fd_ >= 0;
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // This file system keeps no unnamed files: a named one, swept if left.
    temporary_ = Join(folder_, TemporaryName(base, ::getpid()));
    fd_ = ::open(temporary_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ < 0) temporary_.clear();
  }
  if (fd_ < 0) return Keep(errno == ENOENT ? kIoPathNotFound : IoResultFromErrno(errno, true));
  // The new file keeps the old one's owner, group and permissions (the owner
  // first: a change of owner clears the set-id bits), or gets those of any
  // new file.
  if (replacing_) {
    if (::fchown(fd_, old_info.st_uid, old_info.st_gid) != 0) {
      // Not allowed to keep them: the file belongs to this process's user.
    }
    if (!owner_only) ::fchmod(fd_, old_info.st_mode & 07777);
  } else if (!owner_only) {
    ::fchmod(fd_, NewFileMode());
  }
  // An owner-only file keeps the 0600 it was made with.
  return Keep(kIoOk);
}

IoResult ReplacingFile::Write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return Keep(kIoInvalidHandle);
  const bool faulted = Faulted(FileStep::kWrite);
  if (faulted || !WriteAll(fd_, bytes)) {
    const IoResult result = WriteFailure(faulted);
    Abandon();
    return Keep(result);
  }
  return kIoOk;
}

IoResult ReplacingFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) return Keep(kIoInvalidHandle);
  const bool faulted = Faulted(FileStep::kWrite);
  if (faulted || !WriteAll(fd_, bytes, static_cast<off_t>(offset))) {
    const IoResult result = WriteFailure(faulted);
    Abandon();
    return Keep(result);
  }
  return kIoOk;
}

// Gives the written file the target's name: an unnamed file is linked in,
// straight to the target when there is none yet, else to a temporary name
// that is then renamed over the target.
IoResult ReplacingFile::LinkIntoPlace() {
  if (Faulted(FileStep::kRename)) return kIoAccessDenied;
  if (unnamed_) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    auto link_to = [&](const std::string& name) {
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
      return errno == ENOENT && ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
    };
    if (!replacing_ && link_to(target_)) return kIoOk;
    if (!replacing_ && errno != EEXIST) return IoResultFromErrno(errno, true);
    temporary_ = Join(folder_, TemporaryName(BaseNameOf(target_), ::getpid()));
    ::unlink(temporary_.c_str());
    if (!link_to(temporary_)) {
      const IoResult result = IoResultFromErrno(errno, true);
      temporary_.clear();
      return result;
    }
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return IoResultFromErrno(errno, true);
  temporary_.clear();
  return kIoOk;
}

IoResult ReplacingFile::Commit() {
  if (fd_ < 0) return Keep(kIoInvalidHandle);
  const bool faulted = Faulted(FileStep::kFlush);
  if (faulted || ::fsync(fd_) != 0) {
    const IoResult result = WriteFailure(faulted);
    Abandon();
    return Keep(result);
  }
  if (!unnamed_ && ::close(std::exchange(fd_, -1)) != 0) {
    const IoResult result = IoResultFromErrno(errno, true);
    Abandon();
    return Keep(result);
  }
  const IoResult linked = LinkIntoPlace();
  Abandon();
  if (linked != kIoOk) return Keep(linked);
  // Make the new name itself durable; a failure here cannot undo it, so it
  // is not reported.
  const int dir_fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return Keep(kIoOk);
}

IoResult WriteFileReplacing(std::string_view path, std::span<const std::uint8_t> bytes) {
  ReplacingFile file;
  if (IoResult begun = file.Begin(path); begun != kIoOk) return begun;
  if (IoResult written = file.Write(bytes); written != kIoOk) return written;
  return file.Commit();
}

}  // namespace platform
