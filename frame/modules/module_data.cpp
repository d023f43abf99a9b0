#include "frame/modules/module_data.h"

#include <array>

#include "frame/modules/data/data_settings.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/print/print_layout.h"

namespace modules {
namespace {

// Each module's check of its bytes. A module without a check yet accepts
// any bytes up to the limit.
struct ModuleDataEntry {
  ModuleDataId id;
  bool (*check)(std::span<const std::uint8_t> bytes);
};

constexpr std::array<ModuleDataEntry, 3> kModuleDataEntries{{
    {ModuleDataId::kPrintLayout, print::CheckPrintLayoutBytes},
    {ModuleDataId::kData, data::CheckDataSettingsBytes},
    {ModuleDataId::kGraphs, CheckGraphBytes},
}};

}  // namespace

bool CheckModuleData(std::uint8_t id, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kModuleDataMax) return false;
  for (const ModuleDataEntry& entry : kModuleDataEntries)
    if (static_cast<std::uint8_t>(entry.id) == id) return entry.check == nullptr || entry.check(bytes);
  return false;
}

}  // namespace modules
