// The text of printed rows as the screen shows them: each cell in its
// column's width and format, labels aligned and running on into empty
// neighbours within the same run of columns, hidden columns left out. With
// setup strings on, a cell whose setup name has a setup string gets those
// bytes in front of its text. With formulas shown, formula cells show their
// formula text instead of their result.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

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
  DisplayRows(modules::ProgramState& state, bool setup_strings, bool formulas_shown = false);

  // The width of a column of `page` of the view.
  int ColumnWidth(int column, int page) const;
  // The printed width of a run of columns on `page`.
  int RunWidth(ColumnRun run, int page) const;
  // Appends the cells of `row` of `page` in each run of `runs`, in order.
  void AppendRow(std::string& out, std::span<const ColumnRun> runs, int row, int page);
  // Reads the records of the columns of `run` on rows first to last of
  // `page` in one walk of the cell store, in the store's own order, for the
  // AppendRow calls that follow: a printed block is read once instead of
  // position by position. Cells outside it are found one by one.
  void ReadBlock(ColumnRun run, int first_row, int last_row, int page);

 private:
  void UsePage(int page);
  // The handles ReadBlock read for `run` on `row` of `page`, from the run's
  // first column on; null when ReadBlock did not read them all.
  const model::RecordHandle* ReadRow(ColumnRun run, int row, int page) const;
  // Asks the processor to fetch the records of a row read by ReadBlock
  // while the row before it is composed: a band of columns takes a few
  // records from each row, far apart in memory. Records in conventional
  // memory only (mapping an expanded-memory page is no mere fetch).
  void PrefetchRow(ColumnRun run, int row, int page) const;

  modules::ProgramState& state_;
  model::View view_;
  bool setup_strings_;
  display::CellDisplayContext display_;
  display::NumberDisplayOptions number_options_;
  std::array<std::string, modules::kSetupNameCount + 1> setup_bytes_;
  int page_ = -1;
  // The widths of the columns of page_.
  std::array<std::int16_t, model::kMaxCoordinate + 1> widths_{};
  // The record handles ReadBlock read, row by row (0: no cell).
  struct ReadRecords {
    ColumnRun columns;
    int first_row = 0, last_row = -1;
    int page = -1;
    std::vector<model::RecordHandle> handles;
  } read_;
};

}  // namespace print
