// The source that every exporter reads: the cells of a block of the
// worksheet in the axes of the current view, their widths and range names,
// their formula texts, and each row's text as the grid shows it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/grid_text_cache.h"
#include "display/value_format_cell.h"
#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/program_state.h"
#include "model/cell_types.h"

namespace exchange {

// The cell records a source reads: those of the worksheet's cell store, or
// of a worksheet file read for a conversion (saved_cells.h).
class SourceCells {
 public:
  virtual ~SourceCells() = default;
  // The record of the cell at `address`; a blank record for an empty cell.
  virtual const std::uint8_t* Find(model::CellAddress address) = 0;
  // True when the records Find gives stay valid together (the cell store
  // may map each into a frame that the next one replaces) and Find and
  // FindLine may be called from several threads at once.
  virtual bool ReadTogether() const { return false; }
  // The records of `count` cells from `first` on along the axis `axis`
  // (0, 1, 2 for axis 1, 2, 3), as Find gives them; for cells read
  // together.
  virtual void FindLine(model::CellAddress first, int axis, int count, const std::uint8_t** records) {
    for (int i = 0; i < count; ++i, first.Set(axis, first.Get(axis) + 1)) records[i] = Find(first);
  }
  // How many records there are, and the address of each (in any order).
  virtual std::size_t Count() const = 0;
  virtual void ForEach(const std::function<void(model::CellAddress)>& visit) const = 0;
};

class WorksheetSource : public CellSource, private RowReader {
 public:
  // `block` in worksheet addresses (any corner order); `esc_typed` is asked
  // now and then during a walk. The cells are those of `cells`, or of the
  // worksheet's cell store without it; everything else (widths, formats,
  // names) is the worksheet's.
  WorksheetSource(modules::ProgramState& state, model::Block block, ExchangeReport& report,
                  std::function<bool()> esc_typed = {}, SourceCells* cells = nullptr);

  Position Extent() const override { return extent_; }
  // The rows, when the cells are read together and no Esc is listened
  // for.
  const RowReader* Rows() const override { return cells_->ReadTogether() && !esc_typed_ ? this : nullptr; }
  bool ForEachCell(const std::function<bool(const SourceCell&)>& visit) override;
  int ColumnWidth(int column, int page) const override;
  std::vector<SourceName> Names() const override;
  std::string FormulaText(const SourceCell& cell) const override;
  std::string RowText(int row, int page) override;
  std::string AddressText(Position at) const override;
  bool EscTyped() override;
  void Note(Position at, std::string text) override { report_.Note(at, std::move(text)); }
  void NoteFile(std::string text) override { report_.NoteFile(std::move(text)); }

  bool StoppedByEsc() const { return stopped_by_esc_; }
  model::CellAddress AddressAt(Position at) const;

 private:
  bool Visit(const std::function<bool(const SourceCell&)>& visit, Position at);
  void CellsOfRow(int row, int page, std::vector<SourceCell>& cells) const override;
  bool WalkEveryPosition(const std::function<bool(const SourceCell&)>& visit);
  bool WalkStoredCells(const std::function<bool(const SourceCell&)>& visit, std::size_t stored);

  modules::ProgramState& state_;
  std::unique_ptr<SourceCells> store_cells_;  // the cell store's, when no other cells were given
  SourceCells* cells_;
  model::View view_;
  Position first_;   // the first corner as column, row, page of the view
  Position extent_;
  ExchangeReport& report_;
  std::function<bool()> esc_typed_;
  bool stopped_by_esc_ = false;
  formula::TextContext text_context_;
  display::CellDisplayContext display_;
  std::unique_ptr<display::NumberTextCache> numbers_;
  int display_page_ = -1;
};

}  // namespace exchange
