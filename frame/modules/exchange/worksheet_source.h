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

class WorksheetSource : public CellSource {
 public:
  // `block` in worksheet addresses (any corner order); `esc_typed` is asked
  // now and then during a walk.
  WorksheetSource(modules::ProgramState& state, model::Block block, ExchangeReport& report,
                  std::function<bool()> esc_typed = {});

  Position Extent() const override { return extent_; }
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
  bool WalkEveryPosition(const std::function<bool(const SourceCell&)>& visit);
  bool WalkStoredCells(const std::function<bool(const SourceCell&)>& visit, std::size_t stored);

  modules::ProgramState& state_;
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
