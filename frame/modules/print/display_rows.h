// The text of printed rows as the screen shows them: each cell in its
// column's width and format, labels aligned and running on into empty
// neighbours within the same run of columns, hidden columns left out. With
// setup strings on, a cell whose setup name has a setup string gets those
// bytes in front of its text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "display/grid_text_cache.h"
#include "display/value_format_cell.h"
#include "frame/modules/program_state.h"

namespace print {

// A run of columns of the view, first to last.
struct ColumnRun {
  int first = 0;
  int last = -1;
  bool Empty() const { return last < first; }
};

class DisplayRows {
 public:
  DisplayRows(modules::ProgramState& state, bool setup_strings);

  // The width of a column of `page` of the view.
  int ColumnWidth(int column, int page) const;
  // The printed width of a run of columns on `page`.
  int RunWidth(ColumnRun run, int page) const;
  // Appends the cells of `row` of `page` in each run of `runs`, in order.
  void AppendRow(std::string& out, std::span<const ColumnRun> runs, int row, int page);

 private:
  void UsePage(int page);

  modules::ProgramState& state_;
  model::View view_;
  bool setup_strings_;
  display::CellDisplayContext display_;
  std::unique_ptr<display::NumberTextCache> numbers_;
  std::array<std::string, modules::kSetupNameCount + 1> setup_bytes_;
  int page_ = -1;
  // The widths of the columns of page_.
  std::array<std::int16_t, model::kMaxCoordinate + 1> widths_{};
};

}  // namespace print
