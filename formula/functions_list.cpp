// List functions: any mix of values and blocks, gathered into the
// accumulators one argument at a time (the last argument first).
#include <bit>

#include "formula/block_walk.h"
#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/guarded.h"
#include "formula/record_view.h"
#include "formula/tokens.h"

namespace formula {

using real::Real;

namespace {

enum ListCode : std::uint8_t {
  kAvg = 200,
  kCount = 201,
  kSum = 202,
  kMin = 203,
  kMax = 204,
  kStd = 205,
  kVar = 206,
  kStdSample = 207,
  kVarSample = 208,
};

// The smallest and the largest value so far take v in.
void AddExtremes(Accumulators& acc, Real v) {
  if (v < acc.minimum) acc.minimum = v;
  if (v > acc.maximum) acc.maximum = v;
}

// The sum of squares takes v in.
void AddSquare(Evaluator& e, Real v) {
  Accumulators& acc = e.accumulators();
  const Real square = GuardedMultiply(v, v, e.spread_overflow());
  acc.squares = GuardedAdd(acc.squares, square, e.spread_overflow());
}

void AddValue(Evaluator& e, std::uint8_t code, Real v) {
  Accumulators& acc = e.accumulators();
  acc.count = acc.count + Real::FromInt(1);
  if (code == kMin || code == kMax) return AddExtremes(acc, v);
  acc.sum = GuardedAdd(acc.sum, v, e.sum_overflow());
  if (code >= kStd) AddSquare(e, v);
}

void AddCell(Evaluator& e, std::uint8_t code, const std::uint8_t* record) {
  const std::uint8_t kind = record[kRecordKind];
  if (code == kCount) {
    if (kind != kFormatKind) {
      Accumulators& acc = e.accumulators();
      acc.count = acc.count + Real::FromInt(1);
    }
    return;
  }
  if (kind == kNumberKind || kind == kFormulaKind) AddValue(e, code, RecordValue(record));
}

// True when the double sum d of two 48-bit values is itself a 48-bit value
// of magnitude at least the smallest the format holds and below 1E37: no
// bits below the format's fraction, an exponent within the format, and
// within both guards of the addition. Then the rounded Real sum is d. One
// unsigned comparison tests all of it: the sign is shifted out, the bits
// below the fraction are rotated to the top (so that any of them set puts
// the word above the range) and the magnitude's kept bits fill the rest.
// Zero and sums from 1E37 on (which the negative guard may still pass) take
// the general step, which gives the same result for them.
constexpr std::uint64_t kSmallestMagnitude = (real::detail::kExponentShift + 1) << 52;
constexpr std::uint64_t k1E37Magnitude = std::bit_cast<std::uint64_t>(detail::k1E37Double);
constexpr int kDroppedRotation = real::detail::kDroppedBits + 1;
bool PlainSumHolds(double d) {
  const std::uint64_t word = std::rotr(std::bit_cast<std::uint64_t>(d) << 1, kDroppedRotation);
  return word - (kSmallestMagnitude >> real::detail::kDroppedBits) <
         (k1E37Magnitude - kSmallestMagnitude) >> real::detail::kDroppedBits;
}

// AddCell for every existing cell of a block, walked in the store's own
// index with the additions inline: the same cells in the same order and the
// same chain of guarded additions. The running sum is kept as the double of
// its 48-bit value. Where the plain double sum is itself a 48-bit value
// inside the guards the rounding changes nothing and the step is plain
// addition; any other step rounds as the Real addition does (SumAsDouble)
// and applies the guards. Either way the sum stays a 48-bit value, so each
// step is decided on its own. The count is kept as a whole number and added
// once at the end (exact: counts stay far below 2^39, up to which 48-bit
// whole numbers are exact).
template <std::uint8_t code, bool pooled>
void GatherStoreBlock(Evaluator& e, model::CellStore& cells, const model::Block& block) {
  Accumulators& acc = e.accumulators();
  double sum = acc.sum.ToDouble();
  bool sum_failed = false;
  bool block_error = false;
  std::int64_t counted = 0;
  const model::ConventionalHeap& heap = cells.Heap();
  ReadingSparseWalk(cells, block, [&](const CellAddress&, model::RecordHandle handle) {
    const std::uint8_t* record = pooled ? cells.MapIndexedRecord(handle) : heap.Address(handle);
    const std::uint8_t kind = record[kRecordKind];
    if constexpr (code == kCount) {
      counted += kind != kFormatKind ? 1 : 0;
      return;
    }
    block_error |= kind == kErrorKind;
    if (kind != kNumberKind && kind != kFormulaKind) return;
    ++counted;
    if constexpr (code == kMin || code == kMax) {
      AddExtremes(acc, RecordValue(record));
      return;
    }
    const double x = RecordValueAsDouble(record);
    const double plain = sum + x;
    if (PlainSumHolds(plain)) [[likely]] {
      sum = plain;
    } else {
      const double next = real::detail::SumAsDouble(sum, x);
      if (next >= detail::k1E37Double || plain < -detail::kLargestDouble) {
        sum_failed = true;
        sum = 0;
      } else {
        sum = next;
      }
    }
    if constexpr (code >= kStd) AddSquare(e, RecordValue(record));
  });
  acc.sum = Real::FromDouble(sum);  // exact: sum is a 48-bit value
  acc.count = acc.count + Real::FromInt(counted);
  if (sum_failed) e.sum_overflow() = true;
  if (block_error) e.SetBlockError();
}

// Whether records live in the pool cannot change while the walk reads, so
// each walk is made for one of the two.
template <std::uint8_t code>
void GatherStoreBlock(Evaluator& e, model::CellStore& cells, const model::Block& block) {
  if (cells.UsesPool()) return GatherStoreBlock<code, true>(e, cells, block);
  GatherStoreBlock<code, false>(e, cells, block);
}

void GatherStoreBlock(Evaluator& e, std::uint8_t code, model::CellStore& cells, const model::Block& block) {
  switch (code) {
    case kAvg: return GatherStoreBlock<kAvg>(e, cells, block);
    case kCount: return GatherStoreBlock<kCount>(e, cells, block);
    case kSum: return GatherStoreBlock<kSum>(e, cells, block);
    case kMin: return GatherStoreBlock<kMin>(e, cells, block);
    case kMax: return GatherStoreBlock<kMax>(e, cells, block);
    case kStd: return GatherStoreBlock<kStd>(e, cells, block);
    case kVar: return GatherStoreBlock<kVar>(e, cells, block);
    case kStdSample: return GatherStoreBlock<kStdSample>(e, cells, block);
    default: return GatherStoreBlock<kVarSample>(e, cells, block);
  }
}

// The population variance, or the sample variance for the sample forms.
Real Variance(Evaluator& e, std::uint8_t code) {
  const Accumulators& acc = e.accumulators();
  bool& f = e.pending();
  if (code == kStdSample || code == kVarSample) {
    const Real n1 = GuardedSubtract(acc.count, Real::FromInt(1), f);
    const Real mean_square = GuardedDivide(GuardedMultiply(acc.sum, acc.sum, f), acc.count, f);
    return GuardedDivide(GuardedSubtract(acc.squares, mean_square, f), n1, f);
  }
  const Real mean = GuardedDivide(acc.sum, acc.count, f);
  const Real mean_of_squares = GuardedDivide(acc.squares, acc.count, f);
  return GuardedSubtract(mean_of_squares, GuardedMultiply(mean, mean, f), f);
}

void ListFunction(Evaluator& e, int argument_count, std::uint8_t code) {
  e.ResetAccumulators();
  for (int i = 0; i < argument_count; ++i) {
    const StackEntry* top = e.Peek(0);
    if (top != nullptr && top->producer == kBlockToken) {
      CellAddress first, last;
      e.PopBlock(first, last);
      if (model::CellStore* cells = e.sheet().DirectCells(); cells != nullptr && e.FastPaths()) {
        GatherStoreBlock(e, code, *cells, Evaluator::WalkedBlock(first, last));
        continue;
      }
      e.WalkBlock(first, last, code, [&](const CellAddress&, const std::uint8_t* record) {
        AddCell(e, code, record);
      });
    } else {
      AddValue(e, code, e.PopNumber());
    }
  }
  if (e.block_error() && code != kCount) e.MarkError();
  const Accumulators& acc = e.accumulators();
  const bool empty = acc.count.IsZero();
  const bool sample = code == kStdSample || code == kVarSample;
  switch (code) {
    case kSum:
      if (e.sum_overflow()) e.MarkError();
      return e.PushNumber(acc.sum);
    case kCount:
      return e.PushNumber(acc.count);
    case kAvg:
      if (empty || e.sum_overflow()) return e.PushError();
      return e.PushNumber(GuardedDivide(acc.sum, acc.count, e.pending()));
    case kMin:
      if (empty) return e.PushError();
      return e.PushNumber(acc.minimum);
    case kMax:
      if (empty) return e.PushError();
      return e.PushNumber(acc.maximum);
    default: {
      if (empty || (sample && acc.count < Real::FromInt(2)) || e.spread_overflow() ||
          e.sum_overflow()) {
        return e.PushError();
      }
      const Real variance = Variance(e, code);
      if (code == kVar || code == kVarSample) return e.PushNumber(variance);
      return e.PushNumber(real::Sqrt(real::Abs(variance)));
    }
  }
}

}  // namespace

void FnAvg(Evaluator& e, int n) { ListFunction(e, n, kAvg); }
void FnCount(Evaluator& e, int n) { ListFunction(e, n, kCount); }
void FnSum(Evaluator& e, int n) { ListFunction(e, n, kSum); }
void FnMin(Evaluator& e, int n) { ListFunction(e, n, kMin); }
void FnMax(Evaluator& e, int n) { ListFunction(e, n, kMax); }
void FnStd(Evaluator& e, int n) { ListFunction(e, n, kStd); }
void FnVar(Evaluator& e, int n) { ListFunction(e, n, kVar); }
void FnStdSample(Evaluator& e, int n) { ListFunction(e, n, kStdSample); }
void FnVarSample(Evaluator& e, int n) { ListFunction(e, n, kVarSample); }

}  // namespace formula
