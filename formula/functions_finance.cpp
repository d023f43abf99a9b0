// Financial functions; rates are per period, not in per cent. Every step is
// guarded arithmetic, so an impossible combination gives the error mark.
#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/guarded.h"
#include "formula/record_view.h"

namespace formula {

using real::Real;

namespace {

Real One() { return Real::FromInt(1); }

// NPV and IRR skip every other kind of cell without advancing the period, so a label between two
// payments does not delay the second one.
bool IsNumericCell(const std::uint8_t* record) {
  return record[kRecordKind] == kNumberKind || record[kRecordKind] == kFormulaKind;
}

// These equal the codes of NPV and IRR in the function table and tell WalkBlock which function is
// walking.
constexpr std::uint8_t kNpvCode = 68;
constexpr std::uint8_t kIrrCode = 69;
constexpr int kIrrMaxIterations = 21;

}  // namespace

// Computes pmt * ((1 + rate)^n - 1) / rate. Arguments are popped in reverse, so the formula order
// is payment, rate, periods: 100, 0.1 and 2 give 100 * 0.21 / 0.1 = 210. A rate of 0 makes the
// divisor zero. The guarded steps share the pending flag f, so a failure in an early step is not
// lost.
void FnFv(Evaluator& e, int) {
  bool& f = e.pending();
  const Real n = e.PopNumber();
  const Real rate = e.PopNumber();
  const Real pmt = e.PopNumber();
  const Real growth = GuardedPower(GuardedAdd(One(), rate, f), n, f);
  const Real factor = GuardedDivide(GuardedSubtract(growth, One(), f), rate, f);
  e.PushNumber(GuardedMultiply(pmt, factor, f));
}

// Computes pmt * (1 - (1 + rate)^-n) / rate: payments of 100 at 0.1 for 2 periods are worth about
// 173.55.
void FnPv(Evaluator& e, int) {
  bool& f = e.pending();
  const Real n = e.PopNumber();
  const Real rate = e.PopNumber();
  const Real pmt = e.PopNumber();
  const Real discount = GuardedPower(GuardedAdd(One(), rate, f), -n, f);
  const Real factor = GuardedDivide(GuardedSubtract(One(), discount, f), rate, f);
  e.PushNumber(GuardedMultiply(pmt, factor, f));
}

// Solves the formula of FnPv for the payment: a principal of 1000 at 0.1 over 2 periods gives 100
// / 0.173554, about 576.19.
void FnPmt(Evaluator& e, int) {
  bool& f = e.pending();
  const Real n = e.PopNumber();
  const Real rate = e.PopNumber();
  const Real principal = e.PopNumber();
  const Real discount = GuardedPower(GuardedAdd(One(), rate, f), -n, f);
  const Real numerator = GuardedMultiply(principal, rate, f);
  e.PushNumber(GuardedDivide(numerator, GuardedSubtract(One(), discount, f), f));
}

// The growth per period that turns pv into fv, as the n-th root of their ratio less 1: 121 from
// 100 in 2 periods gives 0.1.
void FnRate(Evaluator& e, int) {
  bool& f = e.pending();
  const Real n = e.PopNumber();
  const Real pv = e.PopNumber();
  const Real fv = e.PopNumber();
  const Real ratio = GuardedDivide(fv, pv, f);
  const Real root = GuardedPower(ratio, GuardedDivide(One(), n, f), f);
  e.PushNumber(GuardedSubtract(root, One(), f));
}

// Solves the formula of FnFv for the number of periods: payments of 100 at 0.1 reach 210 after
// ln(1.21) / ln(1.1) = 2 periods. The result need not be whole.
void FnTerm(Evaluator& e, int) {
  bool& f = e.pending();
  const Real fv = e.PopNumber();
  const Real rate = e.PopNumber();
  const Real pmt = e.PopNumber();
  const Real inner = GuardedAdd(One(), GuardedDivide(GuardedMultiply(fv, rate, f), pmt, f), f);
  e.PushNumber(GuardedDivide(GuardedLn(inner, f), GuardedLn(GuardedAdd(One(), rate, f), f), f));
}

// Periods a single sum needs to grow from pv to fv: at 0.1, from 100 to 121 takes 2. A rate of 0
// makes the divisor ln(1) = 0.
void FnCterm(Evaluator& e, int) {
  bool& f = e.pending();
  const Real pv = e.PopNumber();
  const Real fv = e.PopNumber();
  const Real rate = e.PopNumber();
  const Real top = GuardedLn(GuardedDivide(fv, pv, f), f);
  e.PushNumber(GuardedDivide(top, GuardedLn(GuardedAdd(One(), rate, f), f), f));
}

void FnSln(Evaluator& e, int) {
  bool& f = e.pending();
  const Real life = e.PopNumber();
  const Real salvage = e.PopNumber();
  const Real cost = e.PopNumber();
  e.PushNumber(GuardedDivide(GuardedSubtract(cost, salvage, f), life, f));
}

// The share of a period is its remaining life over the sum of the digits 1 to life. With cost
// 10000, salvage 1000 and life 5 the sum is 15, so period 1 gives 9000 * 5 / 15 = 3000 and period
// 5 gives 600.
void FnSyd(Evaluator& e, int) {
  bool& f = e.pending();
  const Real period = e.PopNumber();
  const Real life = e.PopNumber();
  const Real salvage = e.PopNumber();
  const Real cost = e.PopNumber();
  const Real remaining = GuardedAdd(GuardedSubtract(life, period, f), One(), f);
  const Real top = GuardedMultiply(GuardedSubtract(cost, salvage, f), remaining, f);
  const Real digits =
      GuardedDivide(GuardedMultiply(life, GuardedAdd(life, One(), f), f), Real::FromInt(2), f);
  e.PushNumber(GuardedDivide(top, digits, f));
}

void FnDdb(Evaluator& e, int) {
  bool& f = e.pending();
  const Real period = e.PopNumber();
  const Real life = e.PopNumber();
  const Real salvage = e.PopNumber();
  const Real cost = e.PopNumber();
  const int n = IntegerArgument(period);
  Real depreciation;
  Real accumulated;
  // Each period takes 2 / life of the remaining book value, so all earlier periods must be run
  // through to reach the one asked for. The loop leaves that period's amount in depreciation and
  // the total so far in accumulated.
  for (int i = 0; i < n; ++i) {
    const Real book = GuardedSubtract(cost, accumulated, f);
    depreciation = GuardedDivide(GuardedMultiply(book, Real::FromInt(2), f), life, f);
    accumulated = GuardedAdd(accumulated, depreciation, f);
  }
  const Real depreciable = GuardedSubtract(cost, salvage, f);
  // Keeps the total from passing cost less salvage. For 10000, 1000 and life 5, period 5 starts as
  // 518.4 and brings the total to 9222.4; the excess of 222.4 over 9000 leaves 296.
  if (n > 0 && depreciable < accumulated) {
    const Real excess = GuardedSubtract(accumulated, depreciable, f);
    depreciation = GuardedSubtract(depreciation, excess, f);
    // Once earlier periods have used up the whole amount, the excess is larger than this period's
    // share, and the result is 0.
    if (depreciation.IsNegative()) depreciation = Real();
  }
  e.PushNumber(n > 0 ? depreciation : Real());
}

void FnNpv(Evaluator& e, int) {
  CellAddress first, last;
  const bool block = e.PopBlock(first, last);
  const Real rate = e.PopNumber();
  if (!block) return e.PushError();
  bool failed = false;
  const Real base = GuardedAdd(One(), rate, failed);
  Real sum;
  int period = 0;
  e.WalkBlock(first, last, kNpvCode, [&](const CellAddress&, const std::uint8_t* record) {
    if (!IsNumericCell(record)) return;
    // Raised before use, so the first numeric cell is already discounted by one period: at 0.1,
    // cells of 110 and 121 give 100 + 100 = 200.
    ++period;
    const Real discount = GuardedPower(base, Real::FromInt(period), failed);
    const Real term = GuardedDivide(RecordValue(record), discount, failed);
    sum = GuardedAdd(sum, term, e.sum_overflow());
  });
  // Failed powers and divisions are gathered in one flag and overflowing additions in another;
  // either one marks the result.
  if (failed || e.sum_overflow()) e.MarkError();
  e.PushNumber(sum);
}

// Newton's method from the caller's guess: n is the net present value at r and d is its derivative
// with the sign reversed, so r moves by + n / d. For cells of -100 and 110 and a guess of 0, the
// first step is 10 / 110, and later steps approach 0.1.
void FnIrr(Evaluator& e, int) {
  CellAddress first, last;
  const bool block = e.PopBlock(first, last);
  Real r = e.PopNumber();
  if (!block) return e.PushError();
  bool failed = false;
  bool& overflow = e.sum_overflow();
  int i = 0;
  while (true) {
    ++i;
    const Real base = GuardedAdd(One(), r, failed);
    Real n;  // a(0) + sum of a(k) / (1 + r)^k
    Real d;  // sum of k a(k) / (1 + r)^(k + 1)
    // The sums and the counter start anew on each pass, since the whole block is walked again with
    // the new rate.
    int k = -1;
    e.WalkBlock(first, last, kIrrCode, [&](const CellAddress&, const std::uint8_t* record) {
      if (!IsNumericCell(record)) return;
      const Real a = RecordValue(record);
      // The first numeric cell is period 0 and enters undiscounted, unlike in NPV; it adds nothing
      // to the derivative.
      if (++k == 0) {
        n = a;
        return;
      }
      const Real kk = Real::FromInt(k);
      n = GuardedAdd(n, GuardedDivide(a, GuardedPower(base, kk, failed), failed), overflow);
      const Real weighted = GuardedMultiply(kk, a, failed);
      const Real next = GuardedPower(base, Real::FromInt(k + 1), failed);
      d = GuardedAdd(d, GuardedDivide(weighted, next, failed), overflow);
    });
    const Real next_r = GuardedAdd(r, GuardedDivide(n, d, failed), failed);
    // The step is measured before r is replaced, and r is replaced before the test, so the last
    // improvement is part of the result.
    const Real step = real::Abs(next_r - r);
    r = next_r;
    if (step < Limit1EMinus7() || i == kIrrMaxIterations) break;
  }
  // Reaching the limit counts as failure even if that last step was small, so convergence must
  // come within 20 passes.
  if (i == kIrrMaxIterations || overflow || failed) e.MarkError();
  e.PushNumber(r);
}

}  // namespace formula
