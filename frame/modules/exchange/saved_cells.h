// The cells of a checked worksheet file, found by address in the file's own
// bytes: what a conversion of a worksheet file to another format reads, so
// that the file's million records need not be copied into the cell store
// first. The records are told to Visit while ScanWorksheetFile checks the
// file; once it has passed, Index places them in a table over the block
// they fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "frame/modules/exchange/worksheet_source.h"
#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "model/cell_types.h"

namespace exchange {

class SavedCells : public SourceCells {
 public:
  // Why Index made no table.
  enum class Indexed : std::uint8_t {
    kYes,
    kTwice,   // a cell given twice: the file is damaged
    kNoTable,  // the cells fill too little of their block for a table, or no memory for one
  };

  // For ScanWorksheetFile.
  bool Visit(model::CellAddress address, std::size_t offset);
  // After the check passed: the table of the cells of `contents`, which
  // must stay as they are while the cells are read. A formula record gets
  // its own address, as the cell store gives it.
  Indexed Index(modules::WorksheetFileContents& contents);

  // The block of the cells (on page `page` alone when it is 0 or more;
  // worksheet addresses); false when there are none.
  bool Bounds(int page, model::Block& block) const;

  const std::uint8_t* Find(model::CellAddress address) override;
  void FindLine(model::CellAddress first, int axis, int count, const std::uint8_t** records) override;
  bool ReadTogether() const override { return true; }
  std::size_t Count() const override { return count_; }
  void ForEach(const std::function<void(model::CellAddress)>& visit) const override;

 private:
  std::size_t Slot(model::CellAddress address) const;

  std::vector<std::uint32_t> offsets_;  // in file order, until indexed
  // Per position of the block, page by page, row by row: the record's
  // offset, 0 for none.
  std::unique_ptr<std::uint32_t, void (*)(void*)> table_{nullptr, std::free};
  std::size_t positions_ = 0;
  model::CellAddress low_{model::kMaxCoordinate, model::kMaxCoordinate, model::kMaxCoordinate};
  model::CellAddress high_{0, 0, 0};
  int size1_ = 0;
  int size2_ = 0;
  std::size_t count_ = 0;
  bool too_large_ = false;
  std::uint8_t* bytes_ = nullptr;
  model::CellRecord empty_;
};

}  // namespace exchange
