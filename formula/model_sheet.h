// The formula engine's view of the model's worksheet: cells from the cell
// store, the sparse block walk over its index, the view, cell pointer and
// selected names from the settings, and the program's random generator.
#pragma once

#include "formula/worksheet.h"
#include "model/worksheet.h"

namespace formula {

class ModelSheet : public Worksheet {
 public:
  explicit ModelSheet(model::Worksheet& sheet) : sheet_(sheet) {}

  const std::uint8_t* FindCell(const CellAddress& address) override;
  bool RecordsMayMove() override { return sheet_.cells.UsesPool(); }
  // StoreCell with keep-chain-position and protection override set around it.
  bool StoreRewritten(const CellAddress& address, const std::uint8_t* record) override;
  // Visits the existing cells only: subtrees without an index node are
  // skipped, so the cost follows the cells present, not the block's size.
  void WalkBlock(const CellAddress& first, const CellAddress& last, CellVisitor visit) override;
  ReferenceContext References() override;
  real::Real NextRandom() override;

  model::Worksheet& worksheet() { return sheet_; }

 private:
  model::Worksheet& sheet_;
};

}  // namespace formula
