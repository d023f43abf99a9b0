#include "platform/swap_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file of the swap file's name that no running program holds (its lock
// is free) is what a killed run left: it is removed. One that is held, a
// link, or not a plain file of this user's stays, and the new swap file
// then cannot be made.
void RemoveAbandoned(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && SameFile(named, info)) ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

SwapFile::~SwapFile() { Remove(); }

IoResult SwapFile::Create(std::string_view path) {
  Remove();
  if (FaultSwitchFails(FileStep::kCreate)) return kIoAccessDenied;
  const std::string name(path);
  RemoveAbandoned(name);
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return IoResultFromErrno(errno, true);
  // The lock tells other programs that this file is in use. A umask never
  // widens 0600, but a file system may: the mode is set again.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fchmod(fd, 0600) != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    ::close(fd);
    return IoResultFromErrno(error, true);
  }
  fd_ = fd;
  path_ = name;
  return kIoOk;
}

IoResult SwapFile::WritePiece(std::uint64_t offset, std::span<const std::uint8_t> piece) {
  if (fd_ < 0) return kIoInvalidHandle;
  if (FaultSwitchFails(FileStep::kWrite)) return kIoDiskWriteError;
  std::size_t done = 0;
  while (done < piece.size()) {
    const ssize_t n = ::pwrite(fd_, piece.data() + done, piece.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IoResultFromErrno(errno, true);
    if (n == 0) return kIoDiskWriteError;
    done += static_cast<std::size_t>(n);
  }
  return kIoOk;
}

IoResult SwapFile::Flush() {
  if (fd_ < 0) return kIoInvalidHandle;
  if (FaultSwitchFails(FileStep::kFlush)) return kIoDiskWriteError;
  return ::fdatasync(fd_) == 0 ? kIoOk : IoResultFromErrno(errno, true);
}

IoResult SwapFile::ReadPiece(std::uint64_t offset, std::span<std::uint8_t> piece) {
  if (fd_ < 0) return kIoInvalidHandle;
  if (FaultSwitchFails(FileStep::kRead)) return kIoDiskReadError;
  std::size_t done = 0;
  while (done < piece.size()) {
    const ssize_t n = ::pread(fd_, piece.data() + done, piece.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return IoResultFromErrno(errno, false);
    if (n == 0) return kIoDiskReadError;  // the file was cut short
    done += static_cast<std::size_t>(n);
  }
  return kIoOk;
}

void SwapFile::Remove() {
  if (fd_ < 0) return;
  // Only the file this object made: the name may have been taken over.
  struct stat held {};
  struct stat named {};
  if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && SameFile(held, named)) {
    ::unlink(path_.c_str());
  }
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

std::int64_t FreeDiskBytes(std::string_view folder) {
  struct statvfs info {};
  const std::string name = folder.empty() ? std::string(".") : std::string(folder);
  if (::statvfs(name.c_str(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

}  // namespace platform
