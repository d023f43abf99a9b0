#include "frame/modules/module_data.h"

#include <array>

#include "frame/modules/data/data_block_adjust.h"
#include "frame/modules/data/data_settings.h"
#include "frame/modules/graph/graph_block_adjust.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/print/print_block_adjust.h"
#include "frame/modules/print/print_layout.h"

namespace modules {
namespace {

// Each module's check of its bytes (a module without a check yet accepts
// any bytes up to the limit) and the adjuster of the blocks it keeps.
struct ModuleDataEntry {
  ModuleDataId id;
  bool (*check)(std::span<const std::uint8_t> bytes);
  void (*adjust)(ProgramState& state, const formula::CellsChange& change);
};

constexpr std::array<ModuleDataEntry, 3> kModuleDataEntries{{
    {ModuleDataId::kPrintLayout, print::CheckPrintLayoutBytes, print::AdjustPrintBlocks},
    {ModuleDataId::kData, data::CheckDataSettingsBytes, data::AdjustDataBlocks},
    {ModuleDataId::kGraphs, CheckGraphBytes, graph::AdjustGraphBlocks},
}};

}  // namespace

bool CheckModuleData(std::uint8_t id, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kModuleDataMax) return false;
  for (const ModuleDataEntry& entry : kModuleDataEntries)
    if (static_cast<std::uint8_t>(entry.id) == id) return entry.check == nullptr || entry.check(bytes);
  return false;
}

void AdjustModuleBlocks(ProgramState& state, const formula::CellsChange& change) {
  for (const ModuleDataEntry& entry : kModuleDataEntries)
    if (entry.adjust != nullptr) entry.adjust(state, change);
}

}  // namespace modules
