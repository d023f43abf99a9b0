// The formula engine's view of the model's worksheet: cells from the cell
// store, the sparse block walk over its index, the view, cell pointer and
// selected names from the settings, and the program's random generator.
#pragma once

#include <functional>
#include <string>

#include "formula/worksheet.h"
#include "model/worksheet.h"

namespace formula {

class ModelSheet : public Worksheet {
 public:
  // The grid's text of a cell in a column of `width` characters; the
  // display layer provides it, since it knows the value formats.
  using DisplayTextSource =
      std::function<std::string(const std::uint8_t* record, const CellAddress& address, int width)>;

  explicit ModelSheet(model::Worksheet& sheet) : sheet_(sheet) {}

  void SetDisplayTextSource(DisplayTextSource source) { display_text_ = std::move(source); }
  std::string DisplayText(const std::uint8_t* record, const CellAddress& address,
                          int width) override;

  const std::uint8_t* FindCell(const CellAddress& address) override;
  model::CellStore* DirectCells() override { return &sheet_.cells; }
  bool RecordsMayMove() override { return sheet_.cells.UsesPool(); }
  // StoreCell with keep-chain-position and protection override set around it.
  bool StoreRewritten(const CellAddress& address, const std::uint8_t* record) override;
  // The sparse walk over the store's index: only existing cells are
  // visited, so the cost follows the cells present, not the block's size.
  void WalkBlock(const CellAddress& first, const CellAddress& last, CellVisitor visit) override;
  ReferenceContext References() override;
  real::Real NextRandom() override;

  model::Worksheet& worksheet() { return sheet_; }

 private:
  model::Worksheet& sheet_;
  DisplayTextSource display_text_;
};

}  // namespace formula
