// The cells of a text file read for a conversion to a worksheet file, kept
// in the order the file gives them (page by page, row by row, column by
// column) in pieces of memory, so that they go into the worksheet file
// without the cell store. Only what a plain table holds is kept: a record
// that needs the worksheet (a formula, which is evaluated against the cells
// around it), a cell out of that order or more than the worksheet could
// hold is refused, and the import is then made again through the cell
// store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frame/modules/exchange/worksheet_sink.h"
#include "model/cell_record.h"
#include "model/cell_types.h"

namespace exchange {

class CellList : public SinkCells {
 public:
  // `default_setup_index` is that of the worksheet the cells are for.
  explicit CellList(std::uint8_t default_setup_index);

  // Every cell is new: its old record is a blank one.
  const std::uint8_t* Find(model::CellAddress address) override;
  bool Store(model::CellAddress address, const std::uint8_t* record) override;

  // True once a record was refused.
  bool Refused() const { return refused_; }
  // Calls `put` with each cell in the order they came.
  void ForEach(const std::function<void(model::CellAddress, const std::uint8_t*)>& put) const;

 private:
  struct Piece {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t used = 0;
  };

  std::vector<Piece> pieces_;
  std::size_t held_ = 0;
  std::int64_t last_key_ = -1;
  bool refused_ = false;
  model::CellRecord empty_;
};

}  // namespace exchange
