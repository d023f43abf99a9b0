#include "formula/block_ops.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formula/extract_chunks.h"
#include "model/cell_record.h"

namespace formula {
namespace {

using model::CellAddress;
using model::CellKind;
using model::CellRecord;

// While a walk runs, the store reports each error number once: erasing or
// formatting a block of protected cells under protection shows error 0
// once, not once for every cell of the block.
class ReportEachErrorOnce {
 public:
  explicit ReportEachErrorOnce(model::CellStore& cells) : cells_(cells), outer_(cells.GetErrorReport()) {
    if (!outer_) return;
    cells_.SetErrorReport([this](int error) {
      if (std::find(reported_.begin(), reported_.end(), error) != reported_.end()) return;
      reported_.push_back(error);
      outer_(error);
    });
  }
  ~ReportEachErrorOnce() {
    if (outer_) cells_.SetErrorReport(std::move(outer_));
  }
  ReportEachErrorOnce(const ReportEachErrorOnce&) = delete;
  ReportEachErrorOnce& operator=(const ReportEachErrorOnce&) = delete;

 private:
  model::CellStore& cells_;
  model::ErrorReport outer_;
  std::vector<int> reported_;
};

bool IsFormulaOperation(BlockOperation operation) {
  switch (operation) {
    case BlockOperation::FillEquation:
    case BlockOperation::ModifyEquation:
    case BlockOperation::Values:
    case BlockOperation::List:
    case BlockOperation::SearchReplace:
      return true;
    default:
      return false;
  }
}

// Records copied out of the store, in visiting order: the source of a copy
// or move whose target overlaps it, read before anything is written.
class RecordSnapshot {
 public:
  void Add(CellAddress a, const std::uint8_t* record) {
    entries_.push_back({a, bytes_.size()});
    bytes_.insert(bytes_.end(), record, record + model::RecordSize(record));
  }
  std::size_t size() const { return entries_.size(); }
  CellAddress Address(std::size_t i) const { return entries_[i].address; }
  const std::uint8_t* Record(std::size_t i) const { return bytes_.data() + entries_[i].offset; }

 private:
  struct Entry {
    CellAddress address;
    std::size_t offset;
  };
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

bool Shifted(CellAddress a, CellAddress shift, CellAddress& out) {
  for (int axis = 0; axis < 3; ++axis) out.Set(axis, a.Get(axis) + shift.Get(axis));
  return out.IsValid();
}

model::Block MovedBlock(const model::Block& block, CellAddress target) {
  model::Block moved;
  for (int axis = 0; axis < 3; ++axis) {
    const int shift = target.Get(axis) - block.first.Get(axis);
    moved.first.Set(axis, target.Get(axis));
    moved.last.Set(axis, block.last.Get(axis) + shift);
  }
  return moved;
}

bool BlocksOverlap(const model::Block& a, const model::Block& b) {
  for (int axis = 0; axis < 3; ++axis) {
    if (a.last.Get(axis) < b.first.Get(axis) || b.last.Get(axis) < a.first.Get(axis)) return false;
  }
  return true;
}

bool BlockOperations::Interrupted() {
  constexpr std::uint32_t kStepsBetweenChecks = 4096;
  if (++stepsSinceCheck_ < kStepsBetweenChecks) return false;
  stepsSinceCheck_ = 0;
  if (!interrupted_ || !interrupted_()) return false;
  errorStop_ = true;
  return true;
}

void BlockOperations::BeginWalk(const model::Block& block) {
  errorStop_ = false;
  const model::Block b = ClampedBlock(block);
  for (int axis = 0; axis < 3; ++axis) shift_.Set(axis, targetOrigin.Get(axis) - b.first.Get(axis));
  if (showWait_) showWait_();
}

// ---- Sparse walk ------------------------------------------------------------

bool BlockOperations::SparseWalk(const model::Block& block, std::uint16_t request) {
  const ReportEachErrorOnce once(sheet_.cells);
  BeginWalk(block);
  const BlockOperation operation = RequestOperation(request);
  const std::uint8_t parameter = RequestParameter(request);
  const bool formulaOperation = IsFormulaOperation(operation);
  if (formulaOperation && (formulas == nullptr || !formulas->Begin(*this, operation))) return false;
  if (operation == BlockOperation::Copy &&
      BlocksOverlap(ClampedBlock(block), MovedBlock(ClampedBlock(block), targetOrigin))) {
    return SparseCopyOverlapping(block);
  }
  const bool done = formula::SparseWalk(
      sheet_.cells, block, WalkDirection::Ascending,
      [&](CellAddress a, model::RecordHandle) { return !Interrupted() && SparseStep(operation, parameter, a); });
  if (formulaOperation) formulas->End(*this, operation);
  if (operation == BlockOperation::Extract && extract != nullptr && done) {
    if (!extract->Finish()) {
      errorStop_ = true;
      return false;
    }
  }
  return done;
}

bool BlockOperations::SparseStep(BlockOperation operation, std::uint8_t parameter, CellAddress a) {
  model::CellStore& cells = sheet_.cells;
  switch (operation) {
    case BlockOperation::Erase:
    case BlockOperation::EraseCells:
      cells.ClearCell(a);
      return true;
    case BlockOperation::Alignment: {
      const std::uint8_t* record = cells.FindCell(a);
      if (model::RecordKind(record) != CellKind::Text || model::TextLength(record) == 0 ||
          parameter >= model::kLabelPrefixes.size()) {
        return true;
      }
      CellRecord copy = CellRecord::Copy(record);
      model::TextPart(copy.data())[0] = static_cast<std::uint8_t>(model::kLabelPrefixes[parameter]);
      cells.StoreCell(a, copy.data());  // a protected label stays as it was
      return true;
    }
    case BlockOperation::Copy: {
      CellAddress to;
      if (!Shifted(a, shift_, to)) return true;  // nothing lands outside the worksheet
      if (!cells.StoreCell(to, cells.FindCell(a))) {
        errorStop_ = true;
        return false;
      }
      return true;
    }
    case BlockOperation::Move: {
      CellAddress to;
      if (!Shifted(a, shift_, to)) return true;  // a cell that would leave the worksheet stays
      return cells.MoveCell(a, to);
    }
    case BlockOperation::SetupIndex: {
      // The setup index changes neither size nor kind, so it is written in
      // place and a formula keeps its chain position.
      cells.NoteInPlaceChange(a);
      model::SetRecordSetupIndex(cells.FindCell(a), parameter == 0 ? 1 : parameter);
      sheet_.modified = true;
      return true;
    }
    case BlockOperation::Extract:
      if (extract == nullptr || !extract->Append(a, cells.FindCell(a))) {
        errorStop_ = true;
        return false;
      }
      return true;
    case BlockOperation::EraseNumbers: {
      const CellKind kind = model::RecordKind(cells.FindCell(a));
      if (kind == CellKind::Number || (parameter == 1 && kind == CellKind::Text)) cells.ClearCell(a);
      return true;
    }
    default:
      if (IsFormulaOperation(operation)) return formulas->Apply(*this, operation, parameter, a);
      return true;  // not a sparse operation: nothing to do
  }
}

// A copy onto a block that overlaps its source reads every source cell
// before it writes any, so the target receives the block as it was.
bool BlockOperations::SparseCopyOverlapping(const model::Block& block) {
  RecordSnapshot snapshot;
  formula::SparseWalk(sheet_.cells, block, WalkDirection::Ascending, [&](CellAddress a, model::RecordHandle) {
    snapshot.Add(a, sheet_.cells.FindCell(a));
    return true;
  });
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (Interrupted()) return false;
    CellAddress to;
    if (!Shifted(snapshot.Address(i), shift_, to)) continue;
    if (!sheet_.cells.StoreCell(to, snapshot.Record(i))) {
      errorStop_ = true;
      return false;
    }
  }
  return true;
}

// ---- Dense walk -------------------------------------------------------------

bool BlockOperations::DenseWalk(const model::Block& block, std::uint16_t request) {
  const ReportEachErrorOnce once(sheet_.cells);
  BeginWalk(block);
  const BlockOperation operation = RequestOperation(request);
  const std::uint8_t parameter = RequestParameter(request);
  const bool formulaOperation = IsFormulaOperation(operation);
  if (formulaOperation && (formulas == nullptr || !formulas->Begin(*this, operation))) return false;
  const bool copyOrMove = operation == BlockOperation::Copy || operation == BlockOperation::Move;
  if (copyOrMove && (shift_ == CellAddress{})) return true;  // onto itself: nothing changes
  if (copyOrMove && BlocksOverlap(ClampedBlock(block), MovedBlock(ClampedBlock(block), targetOrigin))) {
    return DenseCopyOrMoveOverlapping(block, operation == BlockOperation::Move);
  }
  if (operation == BlockOperation::FillCurrent) {
    currentCopy_ = CellRecord::Copy(sheet_.cells.FindCell(sheet_.settings.currentCell));
  }
  const bool overrideBefore = sheet_.cells.ProtectionOverride();
  if (operation == BlockOperation::Protect) sheet_.cells.SetProtectionOverride(true);
  const bool done =
      formula::DenseWalk(block, [&](CellAddress a) { return !Interrupted() && DenseStep(operation, parameter, a); });
  sheet_.cells.SetProtectionOverride(overrideBefore);
  if (formulaOperation) formulas->End(*this, operation);
  return done;
}

bool BlockOperations::DenseStep(BlockOperation operation, std::uint8_t parameter, CellAddress a) {
  model::CellStore& cells = sheet_.cells;
  switch (operation) {
    case BlockOperation::Format: {
      const std::uint8_t* record = cells.FindCell(a);
      const auto format = static_cast<std::uint8_t>((model::RecordFormat(record) & model::kUnprotectedBit) | parameter);
      cells.SetCellFormat(a, record, format, formatDecimals);
      if (cells.FormatStoreFailed()) {
        errorStop_ = true;
        return false;
      }
      return true;
    }
    case BlockOperation::FillCurrent:
      if (a == sheet_.settings.currentCell) return true;
      if (!cells.StoreCell(a, currentCopy_.data())) {
        errorStop_ = true;
        return false;
      }
      return true;
    case BlockOperation::Copy:
    case BlockOperation::Move: {
      CellAddress to;
      if (!Shifted(a, shift_, to)) return true;
      if (!cells.StoreCell(to, cells.FindCell(a))) {
        errorStop_ = true;
        return false;
      }
      if (operation == BlockOperation::Move) cells.ClearCell(a);
      return true;
    }
    case BlockOperation::Protect: {
      const std::uint8_t* record = cells.FindCell(a);
      const std::uint8_t old = model::RecordFormat(record);
      const auto format = static_cast<std::uint8_t>(parameter == 0 ? old & ~model::kUnprotectedBit
                                                                   : old | model::kUnprotectedBit);
      if (format == old) return true;
      cells.SetCellFormat(a, record, format, model::RecordDecimals(record));
      if (cells.FormatStoreFailed()) {
        errorStop_ = true;
        return false;
      }
      return true;
    }
    default:
      if (IsFormulaOperation(operation)) return formulas->Apply(*this, operation, parameter, a);
      return true;
  }
}

// A dense copy or move onto a block that overlaps its source reads the
// whole source first; a move then clears only the source positions that the
// target does not cover, since those it covers receive moved cells.
bool BlockOperations::DenseCopyOrMoveOverlapping(const model::Block& block, bool move) {
  RecordSnapshot snapshot;
  formula::DenseWalk(block, [&](CellAddress a) {
    snapshot.Add(a, sheet_.cells.FindCell(a));
    return true;
  });
  const model::Block target = MovedBlock(ClampedBlock(block), targetOrigin);
  for (std::size_t i = 0; i < snapshot.size(); ++i) {
    if (Interrupted()) return false;
    const CellAddress a = snapshot.Address(i);
    CellAddress to;
    if (!Shifted(a, shift_, to)) continue;
    if (!sheet_.cells.StoreCell(to, snapshot.Record(i))) {
      errorStop_ = true;
      return false;
    }
    if (move && !model::BlockContains(target, a)) sheet_.cells.ClearCell(a);
  }
  return true;
}

// ---- Moves ------------------------------------------------------------------

void BlockOperations::ReverseSparseMove(const model::Block& block) {
  const ReportEachErrorOnce once(sheet_.cells);
  BeginWalk(block);
  formula::SparseWalk(sheet_.cells, block, WalkDirection::Descending, [&](CellAddress a, model::RecordHandle) {
    return SparseStep(BlockOperation::Move, 0, a);
  });
}

void BlockOperations::SliceMove(const model::Block& block, CellAddress target,
                                const std::function<void(const model::Block&, CellAddress)>& adjust) {
  const model::Block b = ClampedBlock(block);
  if (adjust) adjust(b, target);
  int axis = 0;
  while (axis < 3 && target.Get(axis) == b.first.Get(axis)) ++axis;
  if (axis == 3) return;
  const int shift = target.Get(axis) - b.first.Get(axis);
  const int from = shift < 0 ? b.first.Get(axis) : b.last.Get(axis);
  const int to = shift < 0 ? b.last.Get(axis) : b.first.Get(axis);
  const int step = shift < 0 ? 1 : -1;
  for (int slice = from;; slice += step) {
    model::Block one = b;
    one.first.Set(axis, slice);
    one.last.Set(axis, slice);
    CellAddress sliceTarget = target;
    sliceTarget.Set(axis, slice + shift);
    targetOrigin = sliceTarget;
    SparseWalk(one, Request(BlockOperation::Move));
    if (slice == to) break;
  }
  targetOrigin = target;
}

}  // namespace formula
