#include "real/real.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace real {
namespace detail {

Real OutOfRange(std::uint64_t double_bits, std::uint64_t exponent) {
  constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << 52;
  const bool not_a_number = (double_bits & ~kSignBit) > kInfinityBits;
  // Below the format the exponent is 0 or has wrapped around to a huge value.
  const bool too_small = exponent == 0 || exponent > 0xFFFF;
  if (not_a_number || too_small) {
    return Real();
  }
  // Too large: the largest magnitude with the sign.
  return Real::FromBits48(Real::Largest().Bits48() | ((double_bits & kSignBit) >> 16));
}

Real RoundTie(double value, double excess) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const double side = (bits & kSignBit) != 0 ? -excess : excess;  // towards a larger magnitude?
  if (side == 0) {
    return RoundToNearest(value);
  }
  return RoundBits(bits, side > 0 ? kHalfDropped : 0);
}

Real ProductTie(double x, double y, double product) {
  if (!std::isfinite(product)) {
    return RoundToNearest(product);
  }
  return RoundTie(product, std::fma(x, y, -product));
}

// x - q*y is exact; the exact quotient exceeds q when it has the sign of y.
Real QuotientTie(double x, double y, double quotient) {
  if (!std::isfinite(quotient)) {
    return RoundToNearest(quotient);
  }
  const double remainder = std::fma(-quotient, y, x);
  return RoundTie(quotient, y < 0 ? -remainder : remainder);
}

}  // namespace detail

// The whole and fraction parts of a 48-bit value are 48-bit values, so these
// are exact.
Real Int(Real x) { return Real::FromDouble(std::trunc(x.ToDouble())); }
Real Frac(Real x) {
  const double v = x.ToDouble();
  return Real::FromDouble(v - std::trunc(v));
}
Real Round(Real x) { return Real::FromDouble(std::round(x.ToDouble())); }
Real Trunc(Real x) { return Int(x); }

bool TruncToInt32(Real x, std::int32_t& out) {
  const double whole = std::trunc(x.ToDouble());
  if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
    out = 0;
    return false;
  }
  out = static_cast<std::int32_t>(whole);
  return true;
}

Real Sqrt(Real x) {
  const double v = x.ToDouble();
  if (v < 0) {
    return Real();
  }
  const double root = std::sqrt(v);
  if (!detail::IsTie(root)) {
    return detail::RoundToNearest(root);
  }
  return detail::RoundTie(root, std::fma(-root, root, v));
}

Real Sin(Real x) { return Real::FromDouble(std::sin(x.ToDouble())); }
Real Cos(Real x) { return Real::FromDouble(std::cos(x.ToDouble())); }
Real ArcTan(Real x) { return Real::FromDouble(std::atan(x.ToDouble())); }

Real Ln(Real x) {
  const double v = x.ToDouble();
  if (v < 0) {
    return Real();
  }
  return Real::FromDouble(std::log(v));  // log(0) is -infinity: saturates
}

Real Exp(Real x) { return Real::FromDouble(std::exp(x.ToDouble())); }

}  // namespace real
