// The swap engine of the shell command: while a command shell runs, the
// record memory (the conventional heap's chunks) is written out to expanded
// memory or to the swap file, its pages are given back to the system, and
// afterwards it is read back and checked before the worksheet is used
// again.
//
// One swap target at a time, for the whole process:
//   SwapPrepare  picks the target: expanded memory when it is allowed and
//                a driver is present and has the pages, else the swap file
//                when its disk has room and the file can be made;
//   SwapRun      writes the memory out in pieces (16 KB pages of expanded
//                memory, 32 KB pieces of the file), each with a CRC-32;
//                asks its caller to keep the worksheet elsewhere too; only
//                then gives the pages back; runs the child; reads every
//                piece back and checks it;
//   SwapRelease  frees the pages or closes and deletes the file. It is
//                also one of the program's exit steps.
//
// Failures before the child runs change nothing: the memory is still in
// place and SwapRun says it did not swap (the caller runs the child
// without swapping). Failures after it cannot be undone, since the memory
// was given back: SwapRun then gives the exit code the program ends with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace model {

inline constexpr std::string_view kSwapFileName = "TBSWAP.$$$";
inline constexpr std::size_t kSwapFilePieceBytes = 32768;
inline constexpr std::size_t kSwapEmsPageBytes = 16384;

// Exit codes of the failures after the child ran. (Growing the memory
// back cannot fail here: its addresses stay reserved while it is out.)
inline constexpr int kSwapExitFileFailed = 254;
inline constexpr int kSwapExitEmsFailed = 253;

using SwapRegions = std::vector<std::span<std::uint8_t>>;

// The expanded-memory switch (on by default).
void SetSwapEmsAllowed(bool allowed);

// Prepares a swap target for `memory`; `swap_file_path` empty leaves the
// file out. False when a target is already prepared, there is nothing to
// swap, or no target can be had.
bool SwapPrepare(SwapRegions memory, std::string_view swap_file_path);

struct SwapRunSteps {
  // Called once the memory is written out, before its pages are given
  // back; false keeps the memory in place (no swap).
  std::function<bool()> keep_elsewhere;
  // Runs the child; its result is handed back.
  std::function<int()> run_child;
};

struct SwapRunResult {
  bool swapped = false;     // the memory was out while the child ran
  bool child_ran = false;   // run_child was called
  int child_result = 0;
  int failed_exit_code = 0; // not 0: the memory could not be had back whole
  std::size_t bad_piece = 0;  // with failed_exit_code, the first piece that failed
};

SwapRunResult SwapRun(const SwapRunSteps& steps);

void SwapRelease();

// What is prepared: expanded memory, the file, or nothing.
bool SwapInEms();
bool SwapInFile();
// Bytes to be swapped, once prepared.
std::size_t SwapSize();

}  // namespace model
