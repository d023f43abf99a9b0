#include "formula/structure_ops.h"

#include <algorithm>

#include "model/width_shifts.h"

namespace formula {
namespace {

using model::CellAddress;

constexpr AxisRange kWhole{0, model::kMaxCoordinate};

}  // namespace

int StructureOperations::Stored(Axis axis) const {
  const model::ViewAxes& axes = model::AxesOf(sheet_.settings.view);
  return axis == Axis::Column ? axes.column : axis == Axis::Row ? axes.row : axes.page;
}

int StructureOperations::CurrentPage() const { return sheet_.settings.currentCell.Get(Stored(Axis::Page)); }

model::Block StructureOperations::ViewBlock(AxisRange columns, AxisRange rows, AxisRange pages) const {
  const model::View view = sheet_.settings.view;
  return model::Normalised({model::AddressInView(view, columns.first, rows.first, pages.first),
                            model::AddressInView(view, columns.last, rows.last, pages.last)});
}

AxisRange StructureOperations::RangeOf(const model::Block& block, Axis axis) const {
  const model::Block b = model::Normalised(block);
  return {b.first.Get(Stored(axis)), b.last.Get(Stored(axis))};
}

model::Block StructureOperations::Slab(Axis axis, int first, int last) const {
  const AxisRange on{first, last};
  const int page = CurrentPage();
  switch (axis) {
    case Axis::Column: return ViewBlock(on, kWhole, {page, page});
    case Axis::Row: return ViewBlock(kWhole, on, {page, page});
    case Axis::Page: break;
  }
  return ViewBlock(kWhole, kWhole, on);
}

model::Block StructureOperations::Widened(Axis axis, const model::Block& source) const {
  const AxisRange pages = RangeOf(source, Axis::Page);
  switch (axis) {
    case Axis::Column: return ViewBlock(RangeOf(source, Axis::Column), kWhole, pages);
    case Axis::Row: return ViewBlock(kWhole, RangeOf(source, Axis::Row), pages);
    case Axis::Page: break;
  }
  return ViewBlock(kWhole, kWhole, pages);
}

void StructureOperations::ShowPage() {
  if (showPage_) showPage_(CurrentPage());
}

void StructureOperations::Erase(const model::Block& block) {
  ops_.SparseWalk(block, Request(BlockOperation::Erase));
}

bool StructureOperations::FitsAt(const model::Block& block, CellAddress target) const {
  const model::Block moved = MovedBlock(model::Normalised(block), target);
  for (int axis = 0; axis < model::kAxisCount; ++axis) {
    if (moved.last.Get(axis) > model::kMaxCoordinate) {
      if (report_) report_(kBlockDoesNotFitError);
      return false;
    }
  }
  return true;
}

// Adjusts references, then moves the block slice by slice, so that a block
// overlapping its target moves correctly in either direction.
bool StructureOperations::Move(const model::Block& block, CellAddress target) {
  if (!FitsAt(block, target)) return false;
  ops_.SliceMove(block, target, [this](const model::Block& b, CellAddress t) {
    AdjustReferences(sheet_, b, t, stored_);
  });
  return true;
}

// ---- Erase ------------------------------------------------------------------

void StructureOperations::EraseColumn() {
  const int column = sheet_.settings.currentCell.Get(Stored(Axis::Column));
  Erase(Slab(Axis::Column, column, column));
  ShowPage();
}

void StructureOperations::EraseRow() {
  const int row = sheet_.settings.currentCell.Get(Stored(Axis::Row));
  Erase(Slab(Axis::Row, row, row));
  ShowPage();
}

void StructureOperations::ErasePage() {
  const int page = CurrentPage();
  Erase(Slab(Axis::Page, page, page));
  ShowPage();
}

// ---- Copy and move -------------------------------------------------------------

void StructureOperations::CopyAlong(Axis axis, const model::Block& source, const model::Block& target) {
  const model::Block from = Widened(axis, source);
  const AxisRange pages = RangeOf(target, Axis::Page);
  const model::View view = sheet_.settings.view;
  if (axis == Axis::Page) {
    const AxisRange sourcePages = RangeOf(source, Axis::Page);
    bool& modified = sheet_.modified;
    for (int s = sourcePages.first; s <= sourcePages.last; ++s) {
      const int offset = s - sourcePages.first;
      const int first = pages.first + offset;
      if (first > model::kMaxCoordinate) break;  // the copies of this page fall outside the worksheet
      model::CopyWidthPage(sheet_.settings.CurrentView().widths, s, first,
                           std::min(pages.last + offset, model::kMaxCoordinate), false, modified);
    }
  }
  const AxisRange along = axis == Axis::Page ? AxisRange{0, 0} : RangeOf(target, axis);
  for (int page = pages.first; page <= pages.last; ++page) {
    for (int at = along.first; at <= along.last; ++at) {
      ops_.targetOrigin = axis == Axis::Column ? model::AddressInView(view, at, 0, page)
                          : axis == Axis::Row  ? model::AddressInView(view, 0, at, page)
                                               : model::AddressInView(view, 0, 0, page);
      ops_.SparseWalk(from, Request(BlockOperation::Copy));
      if (ops_.ErrorStop()) {
        ShowPage();
        return;
      }
    }
  }
  ShowPage();
}

void StructureOperations::CopyColumns(const model::Block& source, const model::Block& target) {
  CopyAlong(Axis::Column, source, target);
}
void StructureOperations::CopyRows(const model::Block& source, const model::Block& target) {
  CopyAlong(Axis::Row, source, target);
}
void StructureOperations::CopyPages(const model::Block& source, const model::Block& target) {
  CopyAlong(Axis::Page, source, target);
}

// Moves the width entries of each page of `pages` by `shift` pages, taking
// the pages in the order that never overwrites entries still to be moved.
void StructureOperations::MoveWidthPages(AxisRange pages, int shift) {
  if (shift == 0) return;
  auto& widths = sheet_.settings.CurrentView().widths;
  const int count = pages.last - pages.first + 1;
  for (int i = 0; i < count; ++i) {
    const int s = shift > 0 ? pages.last - i : pages.first + i;
    const int to = s + shift;
    if (to < 0 || to > model::kMaxCoordinate) continue;
    model::CopyWidthPage(widths, s, to, to, true, sheet_.modified);
  }
}

void StructureOperations::MoveAlong(Axis axis, const model::Block& source, const model::Block& target) {
  const model::Block from = Widened(axis, source);
  const model::Block t = model::Normalised(target);
  const model::View view = sheet_.settings.view;
  const int page = t.first.Get(Stored(Axis::Page));
  CellAddress origin = model::AddressInView(view, 0, 0, page);
  if (axis == Axis::Column) origin = model::AddressInView(view, t.first.Get(Stored(Axis::Column)), 0, page);
  if (axis == Axis::Row) origin = model::AddressInView(view, 0, t.first.Get(Stored(Axis::Row)), page);
  if (!FitsAt(from, origin)) return;
  if (axis == Axis::Page) {
    const AxisRange pages = RangeOf(from, Axis::Page);
    MoveWidthPages(pages, page - pages.first);
    ShowPage();
  }
  Move(from, origin);
  ShowPage();
}

void StructureOperations::MoveColumns(const model::Block& source, const model::Block& target) {
  MoveAlong(Axis::Column, source, target);
}
void StructureOperations::MoveRows(const model::Block& source, const model::Block& target) {
  MoveAlong(Axis::Row, source, target);
}
void StructureOperations::MovePages(const model::Block& source, const model::Block& target) {
  MoveAlong(Axis::Page, source, target);
}

// ---- Insert and delete ---------------------------------------------------------

StructureResult StructureOperations::Insert(Axis axis, int at, int n) {
  if (sheet_.settings.protection) {
    if (report_) report_(kStructureProtectedError);
    return StructureResult::Refused;
  }
  at = std::clamp(at, 0, model::kMaxCoordinate);
  n = std::clamp(n, 1, model::kAxisSize);
  // The cells pushed past the last position go first. When the insert
  // reaches the end of the axis nothing moves, and only the positions from
  // `at` on are erased.
  const int last = model::kMaxCoordinate;
  const model::Block pushedOut = Slab(axis, std::max(at, last + 1 - n), last);
  Erase(pushedOut);
  AdjustForDeletion(sheet_, pushedOut, Stored(axis), stored_);
  if (at + n <= last) {
    const model::Block block = Slab(axis, at, last - n);
    CellAddress target = model::Normalised(block).first;
    target.Set(Stored(axis), at + n);
    AdjustReferences(sheet_, block, target, stored_);
    ops_.targetOrigin = target;
    ops_.ReverseSparseMove(block);
  }
  auto& widths = sheet_.settings.CurrentView().widths;
  if (axis == Axis::Column) model::ShiftWidthColumns(widths, CurrentPage(), n, at, false, sheet_.modified);
  if (axis == Axis::Page) model::ShiftWidthPages(widths, n, at, false, sheet_.modified);
  ShowPage();
  return StructureResult::Done;
}

StructureResult StructureOperations::Delete(Axis axis, int at, int n) {
  if (sheet_.settings.protection) {
    if (report_) report_(kStructureProtectedError);
    return StructureResult::Refused;
  }
  at = std::clamp(at, 0, model::kMaxCoordinate);
  n = std::clamp(n, 1, model::kAxisSize);
  const int last = model::kMaxCoordinate;
  const model::Block deleted = Slab(axis, at, std::min(at + n - 1, last));
  Erase(deleted);
  AdjustForDeletion(sheet_, deleted, Stored(axis), stored_);
  if (at + n <= last) {
    const model::Block block = Slab(axis, at + n, last);
    CellAddress target = model::Normalised(block).first;
    target.Set(Stored(axis), at);
    AdjustReferences(sheet_, block, target, stored_);
    ops_.targetOrigin = target;
    ops_.SparseWalk(block, Request(BlockOperation::Move));
  }
  auto& widths = sheet_.settings.CurrentView().widths;
  if (axis == Axis::Column) model::ShiftWidthColumns(widths, CurrentPage(), n, at, true, sheet_.modified);
  if (axis == Axis::Page) model::ShiftWidthPages(widths, n, at, true, sheet_.modified);
  ShowPage();
  return StructureResult::Done;
}

StructureResult StructureOperations::InsertColumns(int at, int n) { return Insert(Axis::Column, at, n); }
StructureResult StructureOperations::DeleteColumns(int at, int n) { return Delete(Axis::Column, at, n); }
StructureResult StructureOperations::InsertRows(int at, int n) { return Insert(Axis::Row, at, n); }
StructureResult StructureOperations::DeleteRows(int at, int n) { return Delete(Axis::Row, at, n); }
StructureResult StructureOperations::InsertPages(int at, int n) { return Insert(Axis::Page, at, n); }
StructureResult StructureOperations::DeletePages(int at, int n) { return Delete(Axis::Page, at, n); }

}  // namespace formula
