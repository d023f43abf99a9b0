// The formula engine's view of the one worksheet: cells through the cell
// store, the current view and cell pointer for address text, the selected
// range-name list, and the program's random generator.
#pragma once

#include <functional>

#include "formula/references.h"
#include "formula/worksheet.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace modules {

inline model::CellAddress ToModelAddress(const formula::CellAddress& a) {
  return model::CellAddress{a.axis[0], a.axis[1], a.axis[2]};
}

// The selected list of the worksheet's range names, as the formula engine
// reads names.
class EngineRangeNames : public formula::RangeNames {
 public:
  explicit EngineRangeNames(const model::RangeNames& names) : names_(names) {}
  void Visit(const std::function<bool(const formula::RangeName&)>& visit) const override;

 private:
  const model::RangeNames& names_;
};

class EngineSheet : public formula::Worksheet {
 public:
  explicit EngineSheet(model::Worksheet& sheet) : sheet_(sheet), names_(sheet.names) {}

  const std::uint8_t* FindCell(const formula::CellAddress& address) override {
    return sheet_.cells.FindCell(ToModelAddress(address));
  }
  // Keeps the formula-chain position and overrides protection while storing.
  bool StoreRewritten(const formula::CellAddress& address, const std::uint8_t* record) override;
  formula::ReferenceContext References() override;
  real::Real NextRandom() override;

 private:
  model::Worksheet& sheet_;
  EngineRangeNames names_;
};

}  // namespace modules
