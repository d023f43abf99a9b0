// Guarded arithmetic on user values: no operation may stop the program with
// an overflow or a division by zero. Each operation sets `failed` and gives 0
// when it fails; operations that succeed leave `failed` as it was.
#pragma once

#include <cstdint>

#include "real/real.h"

namespace formula {

// The limits the guards compare against, as 48-bit reals.
real::Real Limit1E37();         // FB BB 1A C2 BD 70 (9.999999999997E36)
real::Real LimitMinus1E37();    // FB BB 1A C2 BD F0
real::Real Limit1EMinus37();    // 06 54 14 EA 1C 08
real::Real Limit1EMinus7();     // 69 E5 D5 94 BF 56
real::Real LimitExponent();     // 85.2: 87 66 66 66 66 2A
real::Real HalfAndABit();       // 0.5000000001: 80 6E 00 00 00 00
real::Real AlmostOne();         // 0.9999999999: 80 92 FF FF FF 7F
real::Real Pi();                // 82 21 A2 DA 0F 49

inline std::uint8_t ExponentByte(real::Real x) { return x.ExponentByte(); }

namespace detail {
// The limits as doubles, for the guards' comparisons (every 48-bit value is
// exactly a double).
inline constexpr double k1E37Double = real::Real::FromBits48(0x70BDC21ABBFB).ToDouble();
inline constexpr double kLargestDouble = real::Real::Largest().ToDouble();
}  // namespace detail

// Fails when the sum is not below 1E37 (a positive overflow), or when it lies
// beyond the range of the 48-bit real.
inline real::Real GuardedAdd(real::Real a, real::Real b, bool& failed) {
  const real::Real sum = a + b;
  const double exact = a.ToDouble() + b.ToDouble();
  if (sum.ToDouble() >= detail::k1E37Double || exact < -detail::kLargestDouble) [[unlikely]] {
    failed = true;
    return real::Real();
  }
  return sum;
}
// Fails when the difference is not above -1E37, or lies beyond the range.
inline real::Real GuardedSubtract(real::Real a, real::Real b, bool& failed) {
  const real::Real difference = a - b;
  const double exact = a.ToDouble() - b.ToDouble();
  if (difference.ToDouble() <= -detail::k1E37Double || exact > detail::kLargestDouble) [[unlikely]] {
    failed = true;
    return real::Real();
  }
  return difference;
}
// Fails when the two exponent bytes add up to 381 or more.
inline real::Real GuardedMultiply(real::Real a, real::Real b, bool& failed) {
  if (int{a.ExponentByte()} + int{b.ExponentByte()} >= 381) [[unlikely]] {
    failed = true;
    return real::Real();
  }
  return a * b;
}
// Fails when b is zero or the exponent byte of a minus that of b is 124 or more.
inline real::Real GuardedDivide(real::Real a, real::Real b, bool& failed) {
  if (b.IsZero() || int{a.ExponentByte()} - int{b.ExponentByte()} >= 124) [[unlikely]] {
    failed = true;
    return real::Real();
  }
  return a / b;
}
// Fails when x is below 1E-37 (zero and negatives included).
real::Real GuardedLn(real::Real x, bool& failed);
// e^x; fails unless |x| < 85.2.
real::Real GuardedExp(real::Real x, bool& failed);
// x ^ y by the power rule: 0 for x = 0; repeated multiplication for whole
// 0 <= y < 20; otherwise e^(ln|x| * y) with the sign rule for negative x.
real::Real GuardedPower(real::Real x, real::Real y, bool& failed);

// Integer argument clamps, rounded half away from zero afterwards.
int ByteArgument(real::Real x);     // |x| limited to 255: 0..255
int IntegerArgument(real::Real x);  // x limited to -32000..32000

}  // namespace formula
