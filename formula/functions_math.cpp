// Mathematical functions and the constants without arguments.
#include <cmath>

#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/guarded.h"

namespace formula {

using real::Real;

namespace {

Real One() { return Real::FromInt(1); }

// ASIN of x already known to lie in -1..1, clamped to +-0.9999999999.
Real ArcSine(Real x, bool& failed) {
  const Real limit = AlmostOne();
  if (x > limit) x = limit;
  if (x < -limit) x = -limit;
  const Real root = real::Sqrt(GuardedSubtract(One(), GuardedMultiply(x, x, failed), failed));
  return real::ArcTan(GuardedDivide(x, root, failed));
}

bool OutsideUnit(Real x) { return x > One() || x < -One(); }

}  // namespace

void FnPi(Evaluator& e, int) { e.PushNumber(Pi()); }
void FnRand(Evaluator& e, int) { e.PushNumber(e.sheet().NextRandom()); }
void FnTrue(Evaluator& e, int) { e.PushNumber(One()); }
void FnFalse(Evaluator& e, int) { e.PushNumber(Real()); }
void FnError(Evaluator& e, int) { e.PushError(); }

void FnAbs(Evaluator& e, int) { e.PushNumber(real::Abs(e.PopNumber())); }

void FnExp(Evaluator& e, int) {
  const Real x = e.PopNumber();
  if (!(x < LimitExponent())) return e.PushError();
  e.PushNumber(real::Exp(x));
}

void FnLn(Evaluator& e, int) { e.PushNumber(GuardedLn(e.PopNumber(), e.pending())); }

void FnLog(Evaluator& e, int) {
  const Real ln = GuardedLn(e.PopNumber(), e.pending());
  e.PushNumber(GuardedDivide(ln, real::Ln(Real::FromInt(10)), e.pending()));
}

void FnInt(Evaluator& e, int) { e.PushNumber(real::Int(e.PopNumber())); }
void FnFrac(Evaluator& e, int) { e.PushNumber(real::Frac(e.PopNumber())); }

void FnSign(Evaluator& e, int) {
  const Real x = e.PopNumber();
  e.PushNumber(Real::FromInt(x.IsZero() ? 0 : (x.IsNegative() ? -1 : 1)));
}

void FnSqrt(Evaluator& e, int) {
  const Real x = e.PopNumber();
  if (x.IsNegative()) return e.PushError();
  e.PushNumber(real::Sqrt(x));
}

void FnFact(Evaluator& e, int) {
  const Real x = e.PopNumber();
  if (x >= Real::FromInt(32)) return e.PushError();
  std::int32_t n = 0;
  real::TruncToInt32(real::Round(x), n);
  Real product = One();
  for (int i = 2; i <= n; ++i) product = GuardedMultiply(product, Real::FromInt(i), e.pending());
  e.PushNumber(product);
}

void FnSin(Evaluator& e, int) { e.PushNumber(real::Sin(e.PopNumber())); }
void FnCos(Evaluator& e, int) { e.PushNumber(real::Cos(e.PopNumber())); }

void FnTan(Evaluator& e, int) {
  const Real x = e.PopNumber();
  e.PushNumber(GuardedDivide(real::Sin(x), real::Cos(x), e.pending()));
}

void FnAtan(Evaluator& e, int) { e.PushNumber(real::ArcTan(e.PopNumber())); }

void FnAsin(Evaluator& e, int) {
  const Real x = e.PopNumber();
  if (OutsideUnit(x)) return e.PushError();
  e.PushNumber(ArcSine(x, e.pending()));
}

void FnAcos(Evaluator& e, int) {
  const Real x = e.PopNumber();
  if (OutsideUnit(x)) return e.PushError();
  const Real half_pi = Pi() / Real::FromInt(2);
  e.PushNumber(GuardedSubtract(half_pi, ArcSine(x, e.pending()), e.pending()));
}

void FnDegrees(Evaluator& e, int) {
  const Real x = GuardedMultiply(e.PopNumber(), Real::FromInt(180), e.pending());
  e.PushNumber(GuardedDivide(x, Pi(), e.pending()));
}

void FnRadians(Evaluator& e, int) {
  const Real x = GuardedMultiply(e.PopNumber(), Pi(), e.pending());
  e.PushNumber(GuardedDivide(x, Real::FromInt(180), e.pending()));
}

void FnMod(Evaluator& e, int) {
  const Real y = e.PopNumber();
  const Real x = e.PopNumber();
  if (y.IsZero()) return e.PushError();
  const Real q = GuardedDivide(x, y, e.pending());
  e.PushNumber(GuardedMultiply(real::Frac(q), y, e.pending()));
}

void FnRound(Evaluator& e, int) {
  const Real n = e.PopNumber();
  const Real x = e.PopNumber();
  bool& failed = e.pending();
  const Real p = GuardedPower(Real::FromInt(10), n, failed);
  const Real scaled = GuardedMultiply(x, p, failed);
  const Real shifted = x.IsNegative() ? GuardedSubtract(scaled, HalfAndABit(), failed)
                                      : GuardedAdd(scaled, HalfAndABit(), failed);
  e.PushNumber(GuardedDivide(real::Int(shifted), p, failed));
}

void FnAtan2(Evaluator& e, int) {
  const Real y = e.PopNumber();
  const Real x = e.PopNumber();
  if (x.IsZero()) return e.PushError();
  Real result = real::ArcTan(GuardedDivide(y, x, e.pending()));
  if (x.IsNegative()) {
    if (y.IsNegative()) result = result - Pi();
    else if (!y.IsZero()) result = result + Pi();
  }
  e.PushNumber(result);
}

}  // namespace formula
