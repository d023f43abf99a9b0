#include "frame/modules/engine_sheet.h"

#include "model/random.h"

namespace modules {

void EngineRangeNames::Visit(const std::function<bool(const formula::RangeName&)>& visit) const {
  for (const model::RangeName* name = names_.First(); name != nullptr; name = name->next.get()) {
    const formula::RangeName entry{name->name, formula::MakeAddress(name->first.axis1, name->first.axis2, name->first.axis3),
                                   formula::MakeAddress(name->last.axis1, name->last.axis2, name->last.axis3)};
    if (!visit(entry)) return;
  }
}

bool EngineSheet::StoreRewritten(const formula::CellAddress& address, const std::uint8_t* record) {
  model::CellStore& cells = sheet_.cells;
  const bool keep = cells.KeepChainPosition();
  const bool override_protection = cells.ProtectionOverride();
  cells.SetKeepChainPosition(true);
  cells.SetProtectionOverride(true);
  const bool stored = cells.StoreCell(ToModelAddress(address), record);
  cells.SetKeepChainPosition(keep);
  cells.SetProtectionOverride(override_protection);
  return stored;
}

formula::ReferenceContext EngineSheet::References() {
  formula::ReferenceContext context;
  context.view = static_cast<int>(sheet_.settings.view);
  const model::CellAddress& current = sheet_.settings.currentCell;
  context.cell_pointer = formula::MakeAddress(current.axis1, current.axis2, current.axis3);
  context.names = &names_;
  return context;
}

real::Real EngineSheet::NextRandom() { return real::Real::FromDouble(model::NextRandom()); }

}  // namespace modules
