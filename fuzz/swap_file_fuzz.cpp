// The shell's swap file read back after the file was changed: replaced by
// the input, patched with it, cut short, or left alone. Reading back never
// reads or writes outside the swapped memory; it succeeds only with the
// memory exactly as it was (always when the file was left alone); the file
// is gone afterwards.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "fuzz/input_reader.h"
#include "fuzz/scratch_file.h"
#include "fuzz/targets.h"
#include "model/swap_engine.h"
#include "platform/memory_pages.h"

namespace fuzz {
namespace {

constexpr std::size_t kMostSwapped = 70000;  // up to three 32 KB pieces

enum Change { kReplace, kPatch, kCut, kLeave, kChanges };

struct FreeMemory {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

std::uint8_t Pattern(std::size_t i) { return static_cast<std::uint8_t>(i * 31 + 7); }

void ChangeFile(const std::string& path, Change change, std::size_t offset, Input bytes) {
  if (change == kLeave) return;
  if (change == kCut) {
    std::filesystem::resize_file(path, offset);
    return;
  }
  std::FILE* file = std::fopen(path.c_str(), change == kReplace ? "wb" : "r+b");
  Require(file != nullptr, "cannot open the swap file");
  if (change == kPatch) std::fseek(file, static_cast<long>(offset), SEEK_SET);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

void SwapFile(Input input) {
  InputReader reader(input);
  const std::size_t size = 1 + ((std::size_t{reader.Byte()} << 8 | reader.Byte()) * 5) % kMostSwapped;
  const auto change = static_cast<Change>(reader.Below(kChanges));
  const std::size_t offset = ((std::size_t{reader.Byte()} << 8 | reader.Byte()) * 3) % (size + 16);
  const Input bytes = reader.Rest();

  const std::size_t page = platform::MemoryPageSize();
  static const std::unique_ptr<std::uint8_t, FreeMemory> memory(
      static_cast<std::uint8_t*>(std::aligned_alloc(page, (kMostSwapped + page - 1) / page * page)));
  for (std::size_t i = 0; i < size; ++i) memory.get()[i] = Pattern(i);
  const std::string path = ScratchPath(model::kSwapFileName);
  Require(model::SwapPrepare({std::span<std::uint8_t>(memory.get(), size)}, path), "no swap prepared");
  model::SwapRunSteps steps;
  steps.run_child = [&] {
    ChangeFile(path, change, offset, bytes);
    return 0;
  };
  const model::SwapRunResult result = model::SwapRun(steps);
  model::SwapRelease();
  Require(result.swapped, "the memory was not swapped");
  Require(!std::filesystem::exists(path), "the swap file was left behind");
  if (change == kLeave) Require(result.failed_exit_code == 0, "an unchanged swap file did not read back");
  if (result.failed_exit_code != 0) {
    Require(result.failed_exit_code == model::kSwapExitFileFailed, "a file swap failed with another code");
    Require(result.bad_piece < (size + model::kSwapFilePieceBytes - 1) / model::kSwapFilePieceBytes,
            "the failed piece is not one of the swap's");
    return;
  }
  for (std::size_t i = 0; i < size; ++i) Require(memory.get()[i] == Pattern(i), "memory read back differs");
}

}  // namespace fuzz
