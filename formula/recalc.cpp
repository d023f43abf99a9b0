#include "formula/recalc.h"

#include <algorithm>
#include <new>

#include "formula/tokens.h"

namespace formula {
namespace {

using model::CellAddress;
using model::RecordHandle;

// Positions outside the worksheet hold no cell; a corner resolved past the
// edge (only a damaged token stream gives one) is taken at the edge.
CellAddress ClampToWorksheet(CellAddress a) {
  const auto clamp = [](std::int16_t c) {
    return static_cast<std::int16_t>(std::clamp<int>(c, 0, model::kMaxCoordinate));
  };
  return {clamp(a.axis1), clamp(a.axis2), clamp(a.axis3)};
}

CellAddress ReadStoredAddress(const std::uint8_t* p) {
  CellAddress a;
  a.axis1 = ReadInt16(p);
  a.axis2 = ReadInt16(p + 2);
  a.axis3 = ReadInt16(p + 4);
  return a;
}

// Offset of `a` in the scan order of the block: axis 1 fastest, then axis 2,
// then axis 3.
std::int64_t ScanIndex(const model::Block& block, const CellAddress& a) {
  const std::int64_t n1 = block.last.axis1 - block.first.axis1 + 1;
  const std::int64_t n2 = block.last.axis2 - block.first.axis2 + 1;
  return ((a.axis3 - block.first.axis3) * n2 + (a.axis2 - block.first.axis2)) * n1 + (a.axis1 - block.first.axis1);
}

std::int64_t PositionCount(const model::Block& block) {
  return std::int64_t{block.last.axis1 - block.first.axis1 + 1} * (block.last.axis2 - block.first.axis2 + 1) *
         (block.last.axis3 - block.first.axis3 + 1);
}

}  // namespace

Recalculation::Recalculation(model::CellStore& store, model::WorksheetSettings& settings, bool& modified,
                             Hooks hooks)
    : store_(store), settings_(settings), modified_(modified), hooks_(std::move(hooks)) {}

void Recalculation::SetCalcBlock(const model::Block& block) { calcBlock_ = model::Normalised(block); }

void Recalculation::Recalculate(const CellAddress& address, bool partial) {
  if (suppressed_) {
    settings_.recalcPending = true;
    return;
  }
  modified_ = true;
  if (!settings_.autoRecalc) {
    settings_.recalcPending = true;
    return;
  }
  partial_ = partial;
  entered_ = address;
  Pass();
}

void Recalculation::RecalculateByKey() {
  const bool automatic = settings_.autoRecalc;
  settings_.autoRecalc = true;
  Recalculate(CellAddress{}, false);
  settings_.autoRecalc = automatic;
}

void Recalculation::Pass() {
  if (hooks_.wait) hooks_.wait(true);
  // The pass hook hears the end even when the pass ends by an exception.
  struct PassNotice {
    const std::function<void(bool)>& pass;
    explicit PassNotice(const std::function<void(bool)>& p) : pass(p) {
      if (pass) pass(true);
    }
    ~PassNotice() {
      if (pass) pass(false);
    }
    PassNotice(const PassNotice&) = delete;
    PassNotice& operator=(const PassNotice&) = delete;
  } notice(hooks_.pass);
  if (calcBlock_ == kWholeWorksheet) {
    settings_.recalcPending = false;
  }
  circular_ = false;
  circularAddress_.axis1 = -1;
  used_ = 0;
  evaluations_ = 0;
  found_.clear();

  // Memory the pass cannot have ends it with the "Not Enough Memory" error
  // and recalculation pending, instead of an exception ending the program.
  // Without room for the formula positions, the pass scans every position
  // of each block instead: slower, the same results.
  const BlockScan chosen = scan_;
  try {
    MarkChain();
  } catch (const std::bad_alloc&) {
    formulas_.Clear();
    scan_ = BlockScan::kEveryPosition;
  }
  try {
    ScanChain();
  } catch (const std::bad_alloc&) {
    used_ = 0;
    found_.clear();
    settings_.recalcPending = true;
    if (hooks_.report) hooks_.report(kNotEnoughMemoryError);
  }
  scan_ = chosen;
  if (hooks_.wait) hooks_.wait(false);
}

void Recalculation::MarkChain() {
  formulas_.Clear();
  for (RecordHandle h = store_.ChainHead(); h != model::kNoRecord;) {
    std::uint8_t* record = Record(h);
    model::SetRecalcState(record, kNotReached);
    h = model::NextLink(record);
  }
  if (scan_ != BlockScan::kFormulaCells) return;
  for (RecordHandle h = store_.ChainHead(); h != model::kNoRecord; h = model::NextLink(Record(h))) {
    formulas_.Add(model::OwnAddress(Record(h)));
  }
  formulas_.Seal();
}

void Recalculation::ScanChain() {
  constexpr std::uint32_t kCellsBetweenChecks = 1024;
  std::uint32_t cells = 0;
  for (RecordHandle h = store_.ChainHead(); h != model::kNoRecord;) {
    if (++cells % kCellsBetweenChecks == 0 && interrupted_ && interrupted_()) {
      settings_.recalcPending = true;
      break;
    }
    const CellAddress own = model::OwnAddress(Record(h));
    if (!ScanFrom(h)) {
      break;
    }
    // The scan may have stored this cell or the next one again under a new
    // handle; the cell's own record as it is now holds the current link.
    h = model::NextLink(store_.FindCell(own));
  }
}

bool Recalculation::ScanFrom(RecordHandle handle) {
  std::uint8_t* record = Record(handle);
  if (model::RecalcState(record) != kNotReached) {
    return true;  // finished earlier in this pass
  }
  if (!Push(handle, record)) {
    return false;
  }
  while (used_ > 0) {
    const RecordHandle top = stack_[used_ - 1];
    const bool more = (model::RecalcState(Record(top)) & kScanningBlock) != 0 ? StepBlock(top) : NextToken(top);
    if (!more) {
      return false;
    }
  }
  return true;
}

bool Recalculation::NextToken(RecordHandle top) {
  std::uint8_t* record = Record(top);
  const int length = static_cast<int>(model::FormulaLength(record));
  int position = model::ScanPosition(record) + 1;
  // Tokens other than references are stepped over at once.
  while (position < length) {
    const std::uint8_t* token = model::FormulaArea(record) + position;
    const int size = TokenSize(token, length - position);
    if (size == 0) {
      break;  // a damaged stream ends here
    }
    if (token[0] == kBlockToken) {
      model::SetScanPosition(record, static_cast<std::uint8_t>(position - 1));
      return StartBlock(top, token);
    }
    position += size;
    if (token[0] == kCellToken) {
      model::SetScanPosition(record, static_cast<std::uint8_t>(position - 1));
      const CellAddress own = model::OwnAddress(record);
      return Reach(model::ResolveAddress(ReadStoredAddress(token + 2), own, token[1]));
    }
  }
  Finish();
  return true;
}

bool Recalculation::Reach(const CellAddress& address) {
  std::uint8_t* record = store_.FindCell(address);
  if (!model::IsFormulaKind(model::RecordKindByte(record))) {
    if (!partial_ || address == entered_) {
      MarkTop();
    }
    return true;
  }
  const std::uint8_t state = model::RecalcState(record);
  if ((state & kOnStack) != 0) {
    // A circular reference: the reference counts as a constant, and the
    // cell on the stack is left alone.
    circular_ = true;
    circularAddress_ = model::OwnAddress(Record(stack_[used_ - 1]));
    return true;
  }
  if (state == kNotReached) {
    return Push(store_.LastFoundHandle(), record);
  }
  if (state == kFinishedChanged) {
    MarkTop();
  }
  return true;
}

bool Recalculation::Push(RecordHandle handle, std::uint8_t* record) {
  // One entry is kept free, as a full stack always had one.
  if (!Reserve(2)) {
    return false;
  }
  stack_[used_++] = handle;
  model::SetScanPosition(record, kScanStart);
  model::SetRecalcState(record, kOnStack);
  return true;
}

bool Recalculation::StartBlock(RecordHandle top, const std::uint8_t* token) {
  if (!Reserve(kBlockFrameEntries)) {
    return false;
  }
  std::uint8_t* record = Record(top);
  const CellAddress own = model::OwnAddress(record);
  model::Block block{ClampToWorksheet(model::ResolveAddress(ReadStoredAddress(token + 2), own, token[1])),
                     ClampToWorksheet(model::ResolveAddress(ReadStoredAddress(token + 9), own, token[8]))};
  model::Normalise(block);
  model::SetRecalcState(record, model::RecalcState(record) | kScanningBlock);
  // Frame: first corner, last corner, two words of progress, the formula.
  auto* frame = &stack_[used_];
  used_ += kBlockFrameEntries;
  frame[0] = PackAddress(block.first);
  frame[1] = PackAddress(block.last);
  frame[4] = top;
  if (scan_ == BlockScan::kEveryPosition) {
    frame[2] = PackAddress(block.first);  // current position
    frame[3] = 0;
    return Reach(block.first);
  }
  frame[2] = static_cast<std::uint32_t>(found_.size());  // next formula position
  frame[3] = frame[2];                                   // first formula position of the block
  formulas_.Find(block, found_);
  return StepFormulaCells(top);
}

bool Recalculation::StepBlock(RecordHandle top) {
  return scan_ == BlockScan::kEveryPosition ? StepEveryPosition(top) : StepFormulaCells(top);
}

bool Recalculation::StepEveryPosition(RecordHandle top) {
  auto* frame = &stack_[used_ - kBlockFrameEntries];
  const CellAddress first = UnpackAddress(frame[0]);
  const CellAddress last = UnpackAddress(frame[1]);
  CellAddress at = UnpackAddress(frame[2]);
  if (++at.axis1 > last.axis1) {
    at.axis1 = first.axis1;
    if (++at.axis2 > last.axis2) {
      at.axis2 = first.axis2;
      if (++at.axis3 > last.axis3) {
        EndBlock(top);
        return true;
      }
    }
  }
  frame[2] = PackAddress(at);
  return Reach(at);
}

// The formula positions of the block are visited in scan order. Between two
// of them lie only cells without formulas, which a scan of every position
// would reach too; what reaching them would do to the scanning formula is
// done here when they are passed.
bool Recalculation::StepFormulaCells(RecordHandle top) {
  auto* frame = &stack_[used_ - kBlockFrameEntries];
  const model::Block block{UnpackAddress(frame[0]), UnpackAddress(frame[1])};
  const std::uint32_t next = frame[2];
  const std::uint32_t begin = frame[3];
  const std::int64_t after = next == begin ? -1 : ScanIndex(block, UnpackAddress(found_[next - 1]));
  if (next < found_.size()) {
    const CellAddress at = UnpackAddress(found_[next]);
    NonFormulaPositionsPassed(block, after, ScanIndex(block, at));
    frame[2] = next + 1;
    return Reach(at);
  }
  NonFormulaPositionsPassed(block, after, PositionCount(block));
  found_.resize(begin);
  EndBlock(top);
  return true;
}

void Recalculation::NonFormulaPositionsPassed(const model::Block& block, std::int64_t after, std::int64_t before) {
  if (before - after <= 1) {
    return;  // no position between the two
  }
  if (!partial_) {
    MarkTop();
    return;
  }
  if (model::BlockContains(block, entered_)) {
    const std::int64_t entered = ScanIndex(block, entered_);
    if (entered > after && entered < before) {
      MarkTop();
    }
  }
}

void Recalculation::EndBlock(RecordHandle top) {
  used_ -= kBlockFrameEntries;
  std::uint8_t* record = Record(top);
  model::SetRecalcState(record, model::RecalcState(record) & ~kScanningBlock);
  model::SetScanPosition(record, static_cast<std::uint8_t>(model::ScanPosition(record) + kBlockTokenSize));
}

void Recalculation::Finish() {
  const RecordHandle handle = stack_[--used_];
  std::uint8_t* record = Record(handle);
  const CellAddress own = model::OwnAddress(record);
  if (!partial_ || (model::RecalcState(record) & kReferenceChanged) != 0) {
    if (!model::BlockContains(calcBlock_, own)) {
      model::SetRecalcState(record, kFinishedUnchanged);
      settings_.recalcPending = true;
      return;
    }
    hooks_.evaluate(own);
    ++evaluations_;
    // Evaluation may have stored the record again under a new handle.
    model::SetRecalcState(store_.FindCell(own), kFinishedChanged);
    MarkTop();
    return;
  }
  if (own == entered_) {
    model::SetRecalcState(record, kFinishedChanged);
    MarkTop();
  } else {
    model::SetRecalcState(record, kFinishedUnchanged);
  }
}

void Recalculation::MarkTop() {
  if (used_ > 0) {
    std::uint8_t* record = Record(stack_[used_ - 1]);
    model::SetRecalcState(record, model::RecalcState(record) | kReferenceChanged);
  }
}

bool Recalculation::Reserve(std::size_t entries) {
  const std::size_t needed = used_ + entries;
  if (needed <= stack_.size()) {
    return true;
  }
  if (needed > stackLimit_) {
    return Abandon();
  }
  try {
    const std::size_t grown = std::max({needed, kWorkStackEntries, stack_.size() * 2});
    stack_.resize(std::min(grown, stackLimit_));
  } catch (const std::bad_alloc&) {
    return Abandon();
  }
  return true;
}

bool Recalculation::Abandon() {
  if (hooks_.report) hooks_.report(kWorkStackFullError);
  return false;
}

}  // namespace formula
