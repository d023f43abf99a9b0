// Settings of the command modules that are kept with the worksheet (the
// print layout, the sort and query settings, the named graphs): each
// module's bytes under its own id, saved in the worksheet file's module
// section and given back on retrieve. A module encodes and decodes its own
// bytes; the worksheet file only frames them and asks the module's check
// whether a file's bytes are ones it could have written. When cells move or
// are deleted, each module's adjuster makes the blocks it keeps follow them.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace formula {
struct CellsChange;
}

namespace modules {

struct ProgramState;

// One id per module; a file holds each id at most once, in rising order.
enum class ModuleDataId : std::uint8_t {
  kPrintLayout = 1,
  kData = 2,
  kGraphs = 3,
};

using ModuleData = std::map<ModuleDataId, std::vector<std::uint8_t>>;

// The most bytes one module may keep.
inline constexpr std::size_t kModuleDataMax = std::size_t{1} << 20;

// True when `id` is a module's id and `bytes` are bytes that module could
// have written: the worksheet file refuses a file whose module bytes fail
// this as damaged, before anything of it is used.
bool CheckModuleData(std::uint8_t id, std::span<const std::uint8_t> bytes);

// Makes every block and address the modules keep (in their bytes of
// `state.module_data`, and the print block and borders of the state) follow
// a move or deletion of cells, by the rule range names follow. The frame's
// reference adjustment calls it for every insert, delete and move of
// columns, rows, pages and blocks, within the command's undo step.
void AdjustModuleBlocks(ProgramState& state, const formula::CellsChange& change);

}  // namespace modules
