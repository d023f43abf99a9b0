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

// Reads up to `size` bytes at `offset` of the existing file named by `path`
// (matched as FindExisting does). Fewer bytes come back when the file ends
// sooner; reading past its end gives an empty result and kIoOk.
IoResult ReadFileBytes(std::string_view path, std::uint64_t offset, std::size_t size,
                       std::vector<std::uint8_t>& bytes);

// The steps of replacing a file, for the fault hook.
enum class WriteStep { kCreate, kWrite, kFlush, kRename };

// Test hook: called before each step of WriteFileReplacing; returning true
// makes that step fail as a full or faulty disk would. An empty hook (the
// default) fails nothing.
using WriteFaultHook = std::function<bool(WriteStep)>;
void SetWriteFaultHook(WriteFaultHook hook);

// Writes `bytes` as the whole new contents of `path`: into a temporary file
// in the same folder, flushed to the disk, then renamed over the old file.
// An existing file whose name matches without regard to case is the one
// replaced; otherwise the file gets the name as given. On any failure the old
// file stays as it was and the temporary file is removed.
IoResult WriteFileReplacing(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace platform
