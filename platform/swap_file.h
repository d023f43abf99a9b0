// The swap file of the shell command: the file that holds the program's
// record memory while a command shell runs. It belongs to this process
// alone:
// - created new (never an existing file, never through a symbolic link)
//   with owner-only permissions, and locked while it is held, so that a
//   second program shelling from the same user directory leaves it alone;
// - a file of that name left behind by a program that no longer holds it
//   (a run that was killed) is removed before a new one is made;
// - written and read in pieces at given offsets; each step asks the fault
//   switch of the file services (platform/file_services.h: kCreate, kWrite,
//   kFlush, kRead), so that tests can fail it as a full or faulty disk;
// - removed by Remove or when the object ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_services.h"

namespace platform {

class SwapFile {
 public:
  SwapFile() = default;
  ~SwapFile();
  SwapFile(const SwapFile&) = delete;
  SwapFile& operator=(const SwapFile&) = delete;

  // Creates the file at `path`. kIoAccessDenied when a file of that name
  // is held by another program or is no plain file of this user's.
  IoResult Create(std::string_view path);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Writes the whole piece at `offset`; a short write is a failure.
  IoResult WritePiece(std::uint64_t offset, std::span<const std::uint8_t> piece);
  // Makes what was written reach the disk.
  IoResult Flush();
  // Reads exactly `piece.size()` bytes at `offset`; fewer is a read error.
  IoResult ReadPiece(std::uint64_t offset, std::span<std::uint8_t> piece);

  // Closes and deletes the file; nothing when none is held.
  void Remove();

 private:
  int fd_ = -1;
  std::string path_;
};

// Bytes free for this user on the file system that holds `folder`; -1
// when it cannot be told.
std::int64_t FreeDiskBytes(std::string_view folder);

}  // namespace platform
