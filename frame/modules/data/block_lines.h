// A block seen as lines of cells, page by page, as the data commands use
// it: the sort orders a block's rows (or columns) as records whose fields
// are its columns (or rows), and the query reads and rewrites the rows of
// its input block. Lines, fields and pages run along the axes the current
// view shows as rows, columns and pages.
//
// LineCopy takes a copy of every record of the block before a command
// changes anything; WriteLines then lays the copied lines out in their new
// order through the cell store's ordinary stores and clears, all in one
// step at the end. A command that stops early (Esc) drops the copy and the
// block is as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

struct BlockLines {
  model::Block block;  // normalised
  int line_axis = 1;   // stored axis along which the lines follow one another
  int field_axis = 0;  // stored axis along which a line's fields run
  int page_axis = 2;

  int First(int axis) const { return block.first.Get(axis); }
  int Count(int axis) const { return block.last.Get(axis) - block.first.Get(axis) + 1; }
  int LineCount() const { return Count(line_axis); }
  int FieldCount() const { return Count(field_axis); }
  int PageCount() const { return Count(page_axis); }
  // Line indexes run page after page: page * LineCount() + line.
  int TotalLines() const { return PageCount() * LineCount(); }
  // The cell at the field of the line index (0-based, from the block's
  // first corner).
  model::CellAddress At(int line_index, int field) const;
  // The block of one page.
  model::Block PageBlock(int page) const;
};

// Rows of the view are the lines (by_columns false), or its columns.
BlockLines LinesOf(const model::Block& block, model::View view, bool by_columns);

class LineCopy {
 public:
  // Copies every record of the block. `stop` is asked between pages; when
  // it says true the copy ends unfinished and Read returns false.
  bool Read(model::CellStore& cells, const BlockLines& lines, const std::function<bool()>& stop = {});

  // The record of the field of a line, or nullptr where the block was empty.
  const std::uint8_t* Cell(int line_index, int field) const;
  // The fields of a line that hold a record, in rising order.
  struct Entry {
    int field;
    std::uint32_t offset;
  };
  std::span<const Entry> Line(int line_index) const;
  const std::uint8_t* Bytes(const Entry& entry) const { return bytes_.data() + entry.offset; }
  std::size_t RecordCount() const { return entries_.size(); }

 private:
  std::vector<std::uint32_t> line_start_;  // TotalLines() + 1 entries
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> bytes_;
};

// Empties a position entirely: its record and any format it leaves behind,
// so that a line moved in without a cell there leaves nothing of the old.
void EmptyPosition(model::CellStore& cells, model::CellAddress a);

struct WriteHooks {
  // Shows an error box.
  std::function<void(int error)> report;
};

// Writes line `source_of[i]` of the copy into line i, for every line index
// i (-1 leaves line i empty; i itself leaves it alone). Under protection a
// changed line holding a protected cell refuses the whole write (error 0)
// before anything changes. A store that fails (memory) puts back every
// line written so far and returns false.
bool WriteLines(model::Worksheet& sheet, const BlockLines& lines, const LineCopy& copy,
                std::span<const int> source_of, const WriteHooks& hooks);

}  // namespace data
