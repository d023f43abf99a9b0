// File services in the terms the rest of the program expects of the machine:
// every operation gives back a DOS-style result code (0 = done), names of
// existing files are matched without regard to case, and a file is replaced
// only as a whole, never left half-written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Result codes of file operations. The error box turns them into error
// numbers; the values are the ones its mapping table is written for.
using IoResult = std::uint16_t;
inline constexpr IoResult kIoOk = 0;
inline constexpr IoResult kIoOtherFailure = 1;  // no closer code applies
inline constexpr IoResult kIoFileNotFound = 2;
inline constexpr IoResult kIoPathNotFound = 3;
inline constexpr IoResult kIoTooManyOpenFiles = 4;
inline constexpr IoResult kIoAccessDenied = 5;
inline constexpr IoResult kIoInvalidHandle = 6;
inline constexpr IoResult kIoDiskReadError = 100;
inline constexpr IoResult kIoDiskWriteError = 101;
inline constexpr IoResult kIoWriteProtected = 150;
inline constexpr IoResult kIoDriveNotReady = 152;
inline constexpr IoResult kIoGeneralFailure = 162;

// Maps an errno value of a failed call to a result code. `writing` selects
// the disk write error over the read error for plain input/output faults.
IoResult IoResultFromErrno(int error_number, bool writing);

// The result of the last file operation of this module, kept until taken:
// the error box reads it the way the old runtime's result function was read.
// Taking it clears it to kIoOk.
IoResult TakeIoResult();

// The path of an existing file or folder whose name matches `path`, each
// component compared without regard to case when the exact name does not
// exist. Nothing when no such entry exists.
std::optional<std::string> FindExisting(std::string_view path);

// A file open for reading. Only regular files are opened: the file is
// opened without waiting (a FIFO or a device would otherwise block or never
// end) and refused with kIoAccessDenied unless it is a regular file. Every
// read goes through the one descriptor, so a file replaced by name while it
// is read is read whole, as it was when it was opened.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens the existing file named by `path` (matched as FindExisting does).
  IoResult Open(std::string_view path);
  // The size the file had when it was opened.
  std::uint64_t Size() const { return size_; }
  // Appends up to `size` bytes read at `offset` to `bytes`; fewer when the
  // file ends sooner. On an error `bytes` keeps only what it had before.
  IoResult ReadAt(std::uint64_t offset, std::size_t size, std::vector<std::uint8_t>& bytes);

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Reads up to `size` bytes at `offset` of the existing file named by `path`
// (matched as FindExisting does; only a regular file, as InputFile opens
// it). Fewer bytes come back when the file ends sooner; reading past its end
// gives an empty result and kIoOk.
IoResult ReadFileBytes(std::string_view path, std::uint64_t offset, std::size_t size,
                       std::vector<std::uint8_t>& bytes);

// The steps of writing and reading files, for the fault switch.
enum class FileStep { kCreate, kWrite, kFlush, kRename, kRead };
using WriteStep = FileStep;

// The fault switch, for tests: called before each step of ReplacingFile and
// InputFile; returning true makes that step fail as a full or faulty disk
// would. An empty hook (the default) fails nothing.
using WriteFaultHook = std::function<bool(FileStep)>;
void SetWriteFaultHook(WriteFaultHook hook);
// A hook that fails the `n`th (from 1) step of kind `step` after it is set,
// and nothing else.
WriteFaultHook FailNthStep(FileStep step, int n);
// Asks the fault switch about one step of another file writer or reader
// (the shell's swap file): true when that step is to fail.
bool FaultSwitchFails(FileStep step);

// A file written as the whole new contents of `path`, in pieces, that takes
// the old file's place only when Commit succeeds:
// - the new contents go to an unnamed file in the target's folder where the
//   file system allows it (so that a program killed while writing leaves
//   nothing behind), else to a hidden file named after the target and this
//   process (".NAME.<pid>~"); such a file left by a process that no longer
//   runs is removed by the next save of the same name;
// - an existing file whose name matches without regard to case is the one
//   replaced; a symbolic link is followed and its target replaced; the
//   replaced file keeps its permissions (and its owner and group where this
//   process may keep them); a file without write permission for this
//   process (the mode bits are checked, so that not even the superuser
//   replaces a file marked read-only) is refused with kIoAccessDenied;
// - on any failure, or when the object ends without Commit, the old file
//   stays as it was and nothing of the new one remains.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // `owner_only`: the new contents are readable and writable by this
  // process's user alone (0600), whatever the old file's permissions were.
  IoResult Begin(std::string_view path, bool owner_only = false);
  // Appends bytes to the new contents.
  IoResult Write(std::span<const std::uint8_t> bytes);
  // Writes over bytes already written, at `offset` from the start.
  IoResult WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Flushes the new contents to the disk and puts them in the old file's place.
  IoResult Commit();

 private:
  void Abandon();
  IoResult LinkIntoPlace();

  int fd_ = -1;
  bool unnamed_ = false;  // opened without a name (O_TMPFILE)
  std::string target_;
  std::string folder_;
  std::string temporary_;  // the named temporary file, when one exists
  bool replacing_ = false;
};

// Writes `bytes` as the whole new contents of `path` through ReplacingFile.
IoResult WriteFileReplacing(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace platform
