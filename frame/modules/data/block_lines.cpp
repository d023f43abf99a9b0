/*
 * Copies a block's records into memory by line and field, then writes them back with the lines
 * rearranged. LinesOf decides which stored axes act as line, field and page, LineCopy::Read
 * gathers the records, and WriteLines takes each changed line from the copy instead of the live
 * cells. Lines can therefore be swapped or repeated in any order without one write spoiling the
 * source of another, and the same copy serves to restore the block when a store fails. The copy
 * has to come from the same BlockLines, with the cells unchanged in between.
 */
#include "frame/modules/data/block_lines.h"

#include <algorithm>

#include "formula/block_walk.h"
#include "model/cell_record.h"
#include "model/cell_store.h"

namespace data {

model::CellAddress BlockLines::At(int line_index, int field) const {
  const int lines = LineCount();
  model::CellAddress a;
  a.Set(page_axis, First(page_axis) + line_index / lines);
  a.Set(line_axis, First(line_axis) + line_index % lines);
  a.Set(field_axis, First(field_axis) + field);
  return a;
}

model::Block BlockLines::PageBlock(int page) const {
  model::Block slab = block;
  slab.first.Set(page_axis, First(page_axis) + page);
  slab.last.Set(page_axis, First(page_axis) + page);
  return slab;
}

// Only the line and field axes trade places between the two modes; pages follow the view's page
// axis in both.
BlockLines LinesOf(const model::Block& block, model::View view, bool by_columns) {
  const model::ViewAxes& axes = model::AxesOf(view);
  BlockLines lines;
  lines.block = model::Normalised(block);
  lines.line_axis = by_columns ? axes.column : axes.row;
  lines.field_axis = by_columns ? axes.row : axes.column;
  lines.page_axis = axes.page;
  return lines;
}

bool LineCopy::Read(model::CellStore& cells, const BlockLines& lines, const std::function<bool()>& stop) {
  // The extra last element gives the final line an end, and the zeros make every line read as
  // empty if the copy stops early.
  line_start_.assign(static_cast<std::size_t>(lines.TotalLines()) + 1, 0);
  entries_.clear();
  bytes_.clear();
  // Each page's cells come in index order; they are gathered with their
  // line index, then placed line by line with a counting pass.
  struct Found {
    int line_index;
    Entry entry;
  };
  std::vector<Found> found;
  const int line_count = lines.LineCount();
  for (int page = 0; page < lines.PageCount(); ++page) {
    if (stop && stop()) return false;
    const model::Block slab = formula::ClampedBlock(lines.PageBlock(page));
    formula::ReadingSparseWalk(cells, slab, [&](model::CellAddress a, model::RecordHandle handle) {
      const std::uint8_t* record = cells.MapIndexedRecord(handle);
      const int line = a.Get(lines.line_axis) - lines.First(lines.line_axis);
      const int field = a.Get(lines.field_axis) - lines.First(lines.field_axis);
      const std::size_t size = model::RecordSize(record);
      // An offset is kept instead of a pointer because bytes_ may move as it grows. It must be
      // taken before the insert below, while the size still equals the start of this record.
      found.push_back(Found{page * line_count + line, Entry{field, static_cast<std::uint32_t>(bytes_.size())}});
      bytes_.insert(bytes_.end(), record, record + size);
    });
  }
  // Each line is counted one slot late, so that the running sum leaves its start in its own slot:
  // lines with 2, 0 and 3 records give 0, 2, 2, 5.
  for (const Found& f : found) ++line_start_[static_cast<std::size_t>(f.line_index) + 1];
  for (std::size_t i = 1; i < line_start_.size(); ++i) line_start_[i] += line_start_[i - 1];
  entries_.resize(found.size());
  // These cursors advance as entries are placed, leaving line_start_ intact for later lookups.
  std::vector<std::uint32_t> next(line_start_.begin(), line_start_.end() - 1);
  for (const Found& f : found) entries_[next[static_cast<std::size_t>(f.line_index)]++] = f.entry;
  // Rising field order within a line is what lets Cell stop early and WriteLine merge two lines in
  // one pass.
  for (std::size_t i = 0; i + 1 < line_start_.size(); ++i) {
    std::sort(entries_.begin() + line_start_[i], entries_.begin() + line_start_[i + 1],
              [](const Entry& x, const Entry& y) { return x.field < y.field; });
  }
  return true;
}

// The span points into entries_, so it is good only until the next Read.
std::span<const LineCopy::Entry> LineCopy::Line(int line_index) const {
  const auto i = static_cast<std::size_t>(line_index);
  return {entries_.data() + line_start_[i], line_start_[i + 1] - line_start_[i]};
}

const std::uint8_t* LineCopy::Cell(int line_index, int field) const {
  for (const Entry& entry : Line(line_index)) {
    if (entry.field == field) return Bytes(entry);
    if (entry.field > field) break;
  }
  return nullptr;
}

void EmptyPosition(model::CellStore& cells, model::CellAddress a) {
  if (model::RecordKind(cells.FindCell(a)) == model::CellKind::Blank) return;
  cells.ClearCell(a);
  // Clearing can leave a record that holds only a format, so the position is looked up again and
  // that format is reset too.
  const std::uint8_t* left = cells.FindCell(a);
  if (model::RecordKind(left) == model::CellKind::Format) cells.SetCellFormat(a, left, 0, 0);
}

namespace {

bool Changes(std::span<const int> source_of, int i) { return source_of[static_cast<std::size_t>(i)] != i; }

// Only fields that hold a record are examined; a position without one never counts as protected
// here.
bool HoldsProtectedCell(const LineCopy& copy, int line_index) {
  for (const LineCopy::Entry& entry : copy.Line(line_index)) {
    if (!model::IsUnprotected(model::RecordFormat(copy.Bytes(entry)))) return true;
  }
  return false;
}

// Lays line `source` of the copy (-1: nothing) into line `target`, which
// held line `target` of the copy. False when a store failed.
bool WriteLine(model::CellStore& cells, const BlockLines& lines, const LineCopy& copy, int target, int source) {
  std::span<const LineCopy::Entry> incoming;
  if (source >= 0) incoming = copy.Line(source);
  std::span<const LineCopy::Entry> present = copy.Line(target);
  std::size_t i = 0, p = 0;
  // Merges the two sorted field lists, so that only positions filled before or after are touched.
  // With incoming fields 0 and 2 over present fields 1 and 2, field 0 is stored, 1 is emptied and
  // 2 is overwritten. A list that has run out reports FieldCount(), which is above every real
  // field and so never wins the minimum.
  while (i < incoming.size() || p < present.size()) {
    const int in_field = i < incoming.size() ? incoming[i].field : lines.FieldCount();
    const int present_field = p < present.size() ? present[p].field : lines.FieldCount();
    const int field = std::min(in_field, present_field);
    const model::CellAddress a = lines.At(target, field);
    if (in_field == field) {
      if (!cells.StoreCell(a, copy.Bytes(incoming[i]))) return false;
      ++i;
    } else {
      EmptyPosition(cells, a);
    }
    if (present_field == field) ++p;
  }
  return true;
}

}  // namespace

bool WriteLines(model::Worksheet& sheet, const BlockLines& lines, const LineCopy& copy,
                std::span<const int> source_of, const WriteHooks& hooks) {
  const int total = lines.TotalLines();
  model::CellStore& cells = sheet.cells;
  if (sheet.settings.protection && !cells.ProtectionOverride()) {
    for (int i = 0; i < total; ++i) {
      if (!Changes(source_of, i)) continue;
      const int source = source_of[static_cast<std::size_t>(i)];
      if (HoldsProtectedCell(copy, i) || (source >= 0 && HoldsProtectedCell(copy, source))) {
        if (hooks.report) hooks.report(model::kErrorProtected);
        return false;
      }
    }
  }
  for (int i = 0; i < total; ++i) {
    if (!Changes(source_of, i)) continue;
    if (WriteLine(cells, lines, copy, i, source_of[static_cast<std::size_t>(i)])) continue;
    // Out of memory part way: every line written so far, this one included,
    // gets its own cells back (the store has already said why).
    for (int back = 0; back <= i; ++back) {
      if (!Changes(source_of, back)) continue;
      // Every field is visited, not just those in the copy, because the incoming line may have put
      // records where this line had none.
      for (int field = 0; field < lines.FieldCount(); ++field) {
        const model::CellAddress a = lines.At(back, field);
        const std::uint8_t* own = copy.Cell(back, field);
        if (own != nullptr) {
          cells.StoreCell(a, own);
        } else {
          EmptyPosition(cells, a);
        }
      }
    }
    return false;
  }
  return true;
}

}  // namespace data
