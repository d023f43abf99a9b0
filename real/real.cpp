#include "real/real.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace real {
namespace {

constexpr std::uint64_t kMantissaOne = std::uint64_t{1} << Real::kFractionBits;  // implied one
constexpr int kLargestExponent = 255;

Real Saturated(bool negative) {
  Real::ByteArray bytes = Real::Largest().Bytes();
  if (negative) {
    bytes[5] |= 0x80;
  }
  return Real::FromByteArray(bytes);
}

Real Pack(bool negative, int exponent, std::uint64_t mantissa) {
  Real::ByteArray bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent);
  const std::uint64_t fraction = mantissa & (kMantissaOne - 1);
  for (std::size_t i = 1; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  }
  if (negative) {
    bytes[5] |= 0x80;
  }
  return Real::FromByteArray(bytes);
}

}  // namespace

namespace detail {

Real RoundDouble(double value, double excess) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int double_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (double_exponent == 0x7FF) {
    return fraction != 0 ? Real() : Saturated(negative);  // NaN is zero, infinity saturates
  }
  if (double_exponent == 0) {
    return Real();  // zero, or far below the smallest 48-bit magnitude
  }
  int exponent = double_exponent - 1023 + Real::kExponentBias;
  std::uint64_t mantissa = (fraction | (std::uint64_t{1} << 52)) >> kDroppedBits;
  const std::uint64_t dropped = fraction & kDroppedMask;
  bool up = dropped > kHalfDropped;
  if (dropped == kHalfDropped) {
    // Magnitude of the exact result against the tie.
    const double side = negative ? -excess : excess;
    up = side > 0 || (side == 0 && (mantissa & 1) != 0);
  }
  if (up && ++mantissa == 2 * kMantissaOne) {
    mantissa = kMantissaOne;
    ++exponent;
  }
  if (exponent < 1) {
    return Real();
  }
  if (exponent > kLargestExponent) {
    return Saturated(negative);
  }
  return Pack(negative, exponent, mantissa);
}

}  // namespace detail

Real Real::FromBytes(const std::uint8_t* six) {
  Real r;
  std::memcpy(r.bytes_.data(), six, kSize);
  return r;
}

void Real::ToBytes(std::uint8_t* six) const { std::memcpy(six, bytes_.data(), kSize); }

Real Real::FromDouble(double value) { return detail::RoundDouble(value, 0.0); }

Real operator+(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const double sum = x + y;
  if (!detail::IsTie(sum)) {
    return detail::RoundDouble(sum, 0.0);
  }
  // A double result that is a tie may hide an exact result on either side of
  // it: the exact rounding error decides (Knuth's two-sum).
  const double y_part = sum - x;
  const double error = (x - (sum - y_part)) + (y - y_part);
  return detail::RoundDouble(sum, error);
}

Real operator-(Real a, Real b) { return a + (-b); }

Real operator*(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const double product = x * y;
  if (!detail::IsTie(product) || !std::isfinite(product)) {
    return detail::RoundDouble(product, 0.0);
  }
  return detail::RoundDouble(product, std::fma(x, y, -product));
}

Real operator/(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const double quotient = x / y;
  if (!detail::IsTie(quotient) || !std::isfinite(quotient)) {
    return detail::RoundDouble(quotient, 0.0);
  }
  // x - q*y is exact; the exact quotient exceeds q when it has the sign of y.
  const double remainder = std::fma(-quotient, y, x);
  return detail::RoundDouble(quotient, y < 0 ? -remainder : remainder);
}

Real operator-(Real a) {
  if (a.IsZero()) {
    return Real();
  }
  Real::ByteArray bytes = a.Bytes();
  bytes[5] ^= 0x80;
  return Real::FromByteArray(bytes);
}

Real Abs(Real a) { return a.IsNegative() ? -a : a; }

int Compare(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  return x < y ? -1 : (x > y ? 1 : 0);
}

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
    return detail::RoundDouble(root, 0.0);
  }
  return detail::RoundDouble(root, std::fma(-root, root, v));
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
