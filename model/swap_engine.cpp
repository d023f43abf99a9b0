/*
 * Moves a list of memory regions out to expanded memory or a file around a child run, and brings
 * them back piece by piece. One static state carries the chosen target, the regions and the
 * checksums from SwapPrepare through SwapRun to SwapRelease, so the calls must come in that order.
 * WriteOut and ReadBack treat the regions as one run of bytes and cut it by the same piece size,
 * which is why piece numbers, offsets and checksums agree in both directions.
 */
#include "model/swap_engine.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "model/ems.h"
#include "platform/memory_pages.h"
#include "platform/swap_file.h"

namespace model {
namespace {

struct SwapState {
  bool ems_allowed = true;
  // At most one of the two flags is set; both false means that nothing is prepared.
  bool in_ems = false;
  bool in_file = false;
  std::size_t size = 0;
  int ems_handle = -1;
  std::uint8_t* frame = nullptr;
  platform::SwapFile file;  // deleted when the process ends normally, too
  SwapRegions memory;
  std::vector<std::uint32_t> checksums;  // one per piece, kept outside the swapped memory
};

SwapState& State() {
  static SwapState state;
  return state;
}

// The inner crc32 call with Z_NULL yields zlib's starting value. The length fits uInt because
// callers pass one piece at a time.
std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Copies between the memory, seen as one run of bytes from its first region
// to its last, at `offset`, and `buffer`: out of the memory when `out`,
// else into it.
void CopyMemory(const SwapRegions& memory, std::size_t offset, std::span<std::uint8_t> buffer, bool out) {
  std::size_t done = 0;
  for (const std::span<std::uint8_t> region : memory) {
    if (done == buffer.size()) return;
    // Skips whole regions before the offset, empty ones too. With regions of 10000 and 50000
    // bytes, offset 16384 becomes 6384 in the second.
    if (offset >= region.size()) {
      offset -= region.size();
      continue;
    }
    const std::size_t n = std::min(region.size() - offset, buffer.size() - done);
    std::uint8_t* at = region.data() + offset;
    if (out) {
      std::copy_n(at, n, buffer.data() + done);
    } else {
      std::copy_n(buffer.data() + done, n, at);
    }
    done += n;
    // Only the first region touched starts part way in; a piece that crosses into the next one
    // goes on at its start.
    offset = 0;
  }
}

std::size_t PieceBytes(const SwapState& state) { return state.in_ems ? kSwapEmsPageBytes : kSwapFilePieceBytes; }

// Rounds up: 40000 bytes make 3 pages of expanded memory or 2 file pieces.
std::size_t PieceCount(const SwapState& state) { return (state.size + PieceBytes(state) - 1) / PieceBytes(state); }

// The last piece may be short: of 40000 bytes, page 2 holds 40000 - 32768 = 7232. The piece must
// be below PieceCount, or the unsigned subtraction wraps.
std::size_t PieceLength(const SwapState& state, std::size_t piece) {
  return std::min(PieceBytes(state), state.size - piece * PieceBytes(state));
}

// Writes the memory out; false leaves it as it was, nothing given back.
bool WriteOut(SwapState& state) {
  // The length set here is the piece count that both this function and ReadBack loop over.
  state.checksums.assign(PieceCount(state), 0);
  if (state.in_ems) {
    // Physical page 0 carries the pieces; the record pool's window (pages
    // 1 to 3) is kept by saving the page map around the copy.
    if (!EmsSaveMap(state.ems_handle)) return false;
    bool written = true;
    for (std::size_t piece = 0; written && piece < state.checksums.size(); ++piece) {
      written = EmsMap(state.ems_handle, static_cast<int>(piece), 0);
      if (!written) break;
      const std::span<std::uint8_t> page(state.frame, PieceLength(state, piece));
      CopyMemory(state.memory, piece * kSwapEmsPageBytes, page, true);
      state.checksums[piece] = Checksum(page);
    }
    // The restore stands first in the condition so that the page map is put back even when a page
    // could not be mapped.
    return EmsRestoreMap(state.ems_handle) && written;
  }
  std::vector<std::uint8_t> buffer(kSwapFilePieceBytes);
  for (std::size_t piece = 0; piece < state.checksums.size(); ++piece) {
    const std::span<std::uint8_t> bytes(buffer.data(), PieceLength(state, piece));
    CopyMemory(state.memory, piece * kSwapFilePieceBytes, bytes, true);
    state.checksums[piece] = Checksum(bytes);
    if (state.file.WritePiece(piece * kSwapFilePieceBytes, bytes) != platform::kIoOk) return false;
  }
  // Success waits for the flush, because SwapRun gives the memory's pages back on the strength of
  // it.
  return state.file.Flush() == platform::kIoOk;
}

// Reads the memory back, each piece checked before it is used. Returns 0,
// or the exit code of the failure with the piece that failed.
int ReadBack(SwapState& state, std::size_t& bad_piece) {
  if (state.in_ems) {
    // A failure here concerns no single piece, so bad_piece keeps the caller's value.
    if (!EmsSaveMap(state.ems_handle)) return kSwapExitEmsFailed;
    int failure = 0;
    for (std::size_t piece = 0; failure == 0 && piece < state.checksums.size(); ++piece) {
      const std::span<std::uint8_t> page(state.frame, PieceLength(state, piece));
      // Mapping comes first: the checksum must be taken from this piece's page, not from whatever
      // the frame showed before.
      if (!EmsMap(state.ems_handle, static_cast<int>(piece), 0) || Checksum(page) != state.checksums[piece]) {
        failure = kSwapExitEmsFailed;
        bad_piece = piece;
      } else {
        CopyMemory(state.memory, piece * kSwapEmsPageBytes, page, false);
      }
    }
    if (!EmsRestoreMap(state.ems_handle) && failure == 0) failure = kSwapExitEmsFailed;
    return failure;
  }
  std::vector<std::uint8_t> buffer(kSwapFilePieceBytes);
  for (std::size_t piece = 0; piece < state.checksums.size(); ++piece) {
    const std::span<std::uint8_t> bytes(buffer.data(), PieceLength(state, piece));
    if (state.file.ReadPiece(piece * kSwapFilePieceBytes, bytes) != platform::kIoOk ||
        Checksum(bytes) != state.checksums[piece]) {
      // Pieces before this one are already back in memory; this one and those after it are not
      // copied.
      bad_piece = piece;
      return kSwapExitFileFailed;
    }
    CopyMemory(state.memory, piece * kSwapFilePieceBytes, bytes, false);
  }
  return 0;
}

// "a/b" gives "a", "/b" gives "/", and a bare name gives the current folder.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? std::string("/") : std::string(path.substr(0, slash));
}

}  // namespace

void SetSwapEmsAllowed(bool allowed) { State().ems_allowed = allowed; }

bool SwapPrepare(SwapRegions memory, std::string_view swap_file_path) {
  SwapState& state = State();
  // A prepared target must go through SwapRelease first; replacing it here would lose its handle
  // and regions.
  if (state.in_ems || state.in_file) return false;
  std::size_t size = 0;
  for (const std::span<std::uint8_t> region : memory) size += region.size();
  if (size == 0) return false;
  state.memory = std::move(memory);
  state.size = size;
  if (state.ems_allowed && EmsDriverPresent()) {
    const int handle = EmsAllocate(static_cast<int>((size + kSwapEmsPageBytes - 1) / kSwapEmsPageBytes));
    if (handle >= 0) {
      state.frame = EmsFrame();
      if (state.frame != nullptr) {
        state.ems_handle = handle;
        state.in_ems = true;
        return true;
      }
      // The handle is not in the state yet, so SwapRelease could not free these pages later.
      EmsFree(handle);
    }
  }
  // Expanded memory that cannot take the swap leaves the file to try.
  if (!swap_file_path.empty()) {
    const std::int64_t room = platform::FreeDiskBytes(FolderOf(swap_file_path));
    if (room > static_cast<std::int64_t>(size) && state.file.Create(swap_file_path) == platform::kIoOk) {
      state.in_file = true;
      return true;
    }
  }
  // Forgets the regions again, so that SwapSize reports 0 when no target was found.
  state.memory.clear();
  state.size = 0;
  return false;
}

SwapRunResult SwapRun(const SwapRunSteps& steps) {
  SwapState& state = State();
  SwapRunResult result;
  if (!(state.in_ems || state.in_file)) return result;
  if (!WriteOut(state)) return result;
  if (steps.keep_elsewhere && !steps.keep_elsewhere()) return result;
  // The point of no return: from here the written pieces are the copy that ReadBack relies on.
  for (const std::span<std::uint8_t> region : state.memory) platform::GiveBackPages(region);
  result.swapped = true;
  result.child_ran = true;
  result.child_result = steps.run_child ? steps.run_child() : 0;
  result.failed_exit_code = ReadBack(state, result.bad_piece);
  return result;
}

void SwapRelease() {
  SwapState& state = State();
  // Must run before the flag and handle are reset below; the cleared flag keeps a second call from
  // freeing the pages again.
  if (state.in_ems) EmsFree(state.ems_handle);
  state.file.Remove();
  state.in_ems = false;
  state.in_file = false;
  state.ems_handle = -1;
  state.frame = nullptr;
  state.size = 0;
  state.memory.clear();
  state.checksums.clear();
}

bool SwapInEms() { return State().in_ems; }
bool SwapInFile() { return State().in_file; }
std::size_t SwapSize() { return State().size; }

}  // namespace model
