#include "formula/guarded.h"

#include <cmath>

namespace formula {
namespace {

using real::Real;

constexpr Real FromSix(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3,
                       std::uint8_t b4, std::uint8_t b5) {
  return Real::FromByteArray({b0, b1, b2, b3, b4, b5});
}

constexpr Real k1E37 = FromSix(0xFB, 0xBB, 0x1A, 0xC2, 0xBD, 0x70);
constexpr Real kMinus1E37 = FromSix(0xFB, 0xBB, 0x1A, 0xC2, 0xBD, 0xF0);
constexpr Real k1EMinus37 = FromSix(0x06, 0x54, 0x14, 0xEA, 0x1C, 0x08);
constexpr Real k1EMinus7 = FromSix(0x69, 0xE5, 0xD5, 0x94, 0xBF, 0x56);
constexpr Real k85Point2 = FromSix(0x87, 0x66, 0x66, 0x66, 0x66, 0x2A);
constexpr Real kHalfAndABit = FromSix(0x80, 0x6E, 0x00, 0x00, 0x00, 0x00);
constexpr Real kAlmostOne = FromSix(0x80, 0x92, 0xFF, 0xFF, 0xFF, 0x7F);
constexpr Real kPi = FromSix(0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49);

}  // namespace

static_assert(detail::k1E37Double == k1E37.ToDouble());

Real Limit1E37() { return k1E37; }
Real LimitMinus1E37() { return kMinus1E37; }
Real Limit1EMinus37() { return k1EMinus37; }
Real Limit1EMinus7() { return k1EMinus7; }
Real LimitExponent() { return k85Point2; }
Real HalfAndABit() { return kHalfAndABit; }
Real AlmostOne() { return kAlmostOne; }
Real Pi() { return kPi; }

Real GuardedLn(Real x, bool& failed) {
  if (x < k1EMinus37) {
    failed = true;
    return Real();
  }
  return real::Ln(x);
}

Real GuardedExp(Real x, bool& failed) {
  if (!(real::Abs(x) < k85Point2)) {
    failed = true;
    return Real();
  }
  return real::Exp(x);
}

Real GuardedPower(Real x, Real y, bool& failed) {
  if (x.IsZero()) return Real();
  const Real one = Real::FromInt(1);
  if (real::Frac(y).IsZero() && !y.IsNegative() && y < Real::FromInt(20)) {
    Real result = one;
    std::int32_t n = 0;
    real::TruncToInt32(y, n);
    bool step_failed = false;
    for (int i = 0; i < n; ++i) result = GuardedMultiply(result, x, step_failed);
    if (step_failed) {
      failed = true;
      return Real();
    }
    return result;
  }
  bool step_failed = false;
  const Real t = GuardedMultiply(GuardedLn(real::Abs(x), step_failed), y, step_failed);
  if (step_failed || !(real::Abs(t) < k85Point2)) {
    failed = true;
    return Real();
  }
  Real result = real::Exp(t);
  if (x.IsNegative()) {
    if (!real::Frac(y).IsZero()) {
      failed = true;
      return Real();
    }
    if (std::fmod(std::fabs(y.ToDouble()), 2.0) == 1.0) result = -result;
  }
  return result;
}

int ByteArgument(Real x) {
  double v = std::fabs(x.ToDouble());
  if (v > 255) v = 255;
  return static_cast<int>(std::floor(v + 0.5));
}

int IntegerArgument(Real x) {
  double v = x.ToDouble();
  if (v > 32000) v = 32000;
  if (v < -32000) v = -32000;
  return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

}  // namespace formula
