#pragma once
// The 48-bit real, the number type of every cell value, formula constant and
// intermediate result.
//
// Layout of the six bytes:
//   byte 0      exponent biased by 129; 0 means the value is zero
//   bytes 1..5  the 39-bit fraction, least significant byte first; the leading
//               one of the mantissa is implied
//   byte 5 bit 7  the sign (1 = negative)
// Value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129).
// The largest magnitude is about 1.7E38 (FF FF FF FF FF 7F), the smallest
// about 2.9E-39 (01 00 00 00 00 00).
//
// Every operation computes in double and rounds to the nearest 48-bit value
// (ties to even); add, subtract, multiply, divide and square root are
// correctly rounded. A result too large for the format saturates to the
// largest magnitude of its sign, a result too small becomes zero, and a
// result that is not a number (square root or logarithm of a negative) is
// zero: no operation wraps or traps.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace real {

class Real {
 public:
  static constexpr int kSize = 6;
  static constexpr int kFractionBits = 39;
  static constexpr int kExponentBias = 129;
  using ByteArray = std::array<std::uint8_t, kSize>;

  constexpr Real() = default;

  // Takes the bytes as they are, without normalising (a zero exponent byte
  // reads as zero whatever the other bytes hold).
  static constexpr Real FromByteArray(const ByteArray& bytes) {
    Real r;
    r.bytes_ = bytes;
    return r;
  }
  static Real FromBytes(const std::uint8_t* six);
  void ToBytes(std::uint8_t* six) const;
  constexpr const ByteArray& Bytes() const { return bytes_; }

  // Rounds to nearest into 39 fraction bits (ties to even).
  static Real FromDouble(double value);
  static Real FromInt(std::int64_t value) { return FromDouble(static_cast<double>(value)); }
  // Exact: every 48-bit value is a double.
  constexpr double ToDouble() const;

  constexpr bool IsZero() const { return bytes_[0] == 0; }
  constexpr bool IsNegative() const { return !IsZero() && (bytes_[5] & 0x80) != 0; }
  constexpr std::uint8_t ExponentByte() const { return bytes_[0]; }

  static constexpr Real Largest() { return FromByteArray({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}); }
  static constexpr Real Smallest() { return FromByteArray({0x01, 0x00, 0x00, 0x00, 0x00, 0x00}); }

 private:
  ByteArray bytes_{};
};

static_assert(sizeof(Real) == Real::kSize);
static_assert(std::is_trivially_copyable_v<Real>);

namespace detail {

// Bits of a double's 52-bit fraction that the 39-bit fraction drops.
inline constexpr int kDroppedBits = 52 - Real::kFractionBits;
inline constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
inline constexpr std::uint64_t kHalfDropped = std::uint64_t{1} << (kDroppedBits - 1);

// True when `value` lies exactly halfway between two 48-bit values, so that
// the side on which the exact result lies decides the rounding.
constexpr bool IsTie(double value) {
  return (std::bit_cast<std::uint64_t>(value) & kDroppedMask) == kHalfDropped;
}

// Rounds `value` to the format. `excess` is the exact result minus `value`;
// only its sign matters, and only when `value` is a tie.
Real RoundDouble(double value, double excess);

}  // namespace detail

constexpr double Real::ToDouble() const {
  if (IsZero()) {
    return 0.0;
  }
  std::uint64_t fraction = 0;
  for (int i = kSize - 1; i >= 1; --i) {
    fraction = (fraction << 8) | bytes_[static_cast<std::size_t>(i)];
  }
  const std::uint64_t sign = (fraction >> kFractionBits) & 1;
  fraction &= (std::uint64_t{1} << kFractionBits) - 1;
  const std::uint64_t exponent = std::uint64_t{bytes_[0]} - kExponentBias + 1023;
  return std::bit_cast<double>((sign << 63) | (exponent << 52) | (fraction << detail::kDroppedBits));
}

// Arithmetic, each result rounded to the format.
Real operator+(Real a, Real b);
Real operator-(Real a, Real b);
Real operator*(Real a, Real b);
Real operator/(Real a, Real b);  // a / 0 saturates (0 / 0 is zero)
Real operator-(Real a);
Real Abs(Real a);

// -1, 0 or 1; every zero compares equal to every other zero.
int Compare(Real a, Real b);
inline bool operator==(Real a, Real b) { return Compare(a, b) == 0; }
inline std::strong_ordering operator<=>(Real a, Real b) { return Compare(a, b) <=> 0; }

// Integer part (towards zero) and fraction part (keeps the sign, x = Int + Frac).
Real Int(Real x);
Real Frac(Real x);
// Nearest whole number, halves away from zero.
Real Round(Real x);
// Towards zero; the same value as Int.
Real Trunc(Real x);
// Truncates towards zero into `out`; false (and `out` = 0) when the whole
// part does not fit an int32.
bool TruncToInt32(Real x, std::int32_t& out);

Real Sqrt(Real x);   // zero for negative x
Real Sin(Real x);    // radians
Real Cos(Real x);
Real ArcTan(Real x);
Real Ln(Real x);     // zero -> -Largest; negative -> zero
Real Exp(Real x);    // saturates above about 88, zero below about -89

}  // namespace real
