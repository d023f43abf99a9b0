// List functions: any mix of values and blocks, gathered into the
// accumulators one argument at a time (the last argument first).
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

void AddValue(Evaluator& e, std::uint8_t code, Real v) {
  Accumulators& acc = e.accumulators();
  acc.count = acc.count + Real::FromInt(1);
  if (code == kMin || code == kMax) {
    if (v < acc.minimum) acc.minimum = v;
    if (v > acc.maximum) acc.maximum = v;
    return;
  }
  acc.sum = GuardedAdd(acc.sum, v, e.sum_overflow());
  if (code >= kStd) {
    const Real square = GuardedMultiply(v, v, e.spread_overflow());
    acc.squares = GuardedAdd(acc.squares, square, e.spread_overflow());
  }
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
