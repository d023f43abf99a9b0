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
// Every operation computes in double and rounds the result to the nearest
// 48-bit value (ties to even); add, subtract, multiply, divide and square
// root are correctly rounded from the exact result. A result too large for the format saturates to the
// largest magnitude of its sign, a result too small becomes zero, and a
// result that is not a number (square root or logarithm of a negative) is
// zero: no operation wraps or traps.

#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <iosfwd>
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
    std::uint64_t bits = 0;
    for (std::size_t i = kSize; i-- > 0;) bits = (bits << 8) | bytes[i];
    return FromBits48(bits);
  }
  // The six bytes of a record field, read and written as a 4-byte and a
  // 2-byte word.
  static Real FromBytes(const std::uint8_t* six) {
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, six, sizeof low);
    std::memcpy(&high, six + sizeof low, sizeof high);
    return FromBits48(low | (std::uint64_t{high} << 32));
  }
  void ToBytes(std::uint8_t* six) const {
    const auto low = static_cast<std::uint32_t>(bits_);
    const auto high = static_cast<std::uint16_t>(bits_ >> 32);
    std::memcpy(six, &low, sizeof low);
    std::memcpy(six + sizeof low, &high, sizeof high);
  }
  constexpr ByteArray Bytes() const {
    ByteArray bytes{};
    for (std::size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<std::uint8_t>(bits_ >> (8 * i));
    return bytes;
  }

  // Rounds to nearest into 39 fraction bits (ties to even).
  static Real FromDouble(double value);
  // The six bytes as the low 48 bits of a word, byte 0 lowest.
  static constexpr Real FromBits48(std::uint64_t bits) {
    Real r;
    r.bits_ = bits & kBits48Mask;
    return r;
  }
  constexpr std::uint64_t Bits48() const { return bits_; }
  static Real FromInt(std::int64_t value) { return FromDouble(static_cast<double>(value)); }
  // Exact: every 48-bit value is a double.
  constexpr double ToDouble() const;

  constexpr bool IsZero() const { return (bits_ & 0xFF) == 0; }
  constexpr bool IsNegative() const { return !IsZero() && (bits_ & kSignBit48) != 0; }
  constexpr std::uint8_t ExponentByte() const { return static_cast<std::uint8_t>(bits_); }

  static constexpr Real Largest() { return FromBits48(0x7FFFFFFFFFFF); }
  static constexpr Real Smallest() { return FromBits48(0x000000000001); }

 private:
  static constexpr std::uint64_t kBits48Mask = (std::uint64_t{1} << 48) - 1;
  static constexpr std::uint64_t kSignBit48 = std::uint64_t{1} << 47;

  // The six bytes in the low 48 bits of one word (byte 0 lowest), the top
  // 16 bits always zero: a value moves and returns in one register.
  std::uint64_t bits_ = 0;
};

static_assert(sizeof(Real) == sizeof(std::uint64_t));
static_assert(std::is_trivially_copyable_v<Real>);

namespace detail {

static_assert(std::endian::native == std::endian::little, "the six bytes are copied as a little-endian word");

// Bits of a double's 52-bit fraction that the 39-bit fraction drops.
inline constexpr int kDroppedBits = 52 - Real::kFractionBits;
inline constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
inline constexpr std::uint64_t kHalfDropped = std::uint64_t{1} << (kDroppedBits - 1);
inline constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << Real::kFractionBits) - 1;
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
// Double exponent bias minus the format's bias.
inline constexpr std::uint64_t kExponentShift = 1023 - Real::kExponentBias;

// True when `value` lies exactly halfway between two 48-bit values, so that
// the side on which an exact result lies decides the rounding.
constexpr bool IsTie(double value) {
  return (std::bit_cast<std::uint64_t>(value) & kDroppedMask) == kHalfDropped;
}

// Zero, saturated or NaN results of the rounding below.
Real OutOfRange(std::uint64_t double_bits, std::uint64_t exponent);

// Rounds the bits of a double by adding `increment` below the kept fraction:
// the carry runs into the exponent by itself.
inline Real RoundBits(std::uint64_t double_bits, std::uint64_t increment) {
  const std::uint64_t rounded = ((double_bits & ~kSignBit) + increment) >> kDroppedBits;
  const std::uint64_t exponent = (rounded >> Real::kFractionBits) - kExponentShift;  // wraps when below
  if (exponent - 1 >= 255) [[unlikely]] {
    return OutOfRange(double_bits, exponent);
  }
  return Real::FromBits48(exponent | ((rounded & kFractionMask) << 8) | ((double_bits & kSignBit) >> 16));
}

// Nearest 48-bit value, ties to even.
inline Real RoundToNearest(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return RoundBits(bits, kHalfDropped - 1 + ((bits >> kDroppedBits) & 1));
}

// `value` is a tie; `excess` is the exact result minus `value`, and its sign
// says which way to round (zero: to even).
Real RoundTie(double value, double excess);

Real ProductTie(double x, double y, double product);
Real QuotientTie(double x, double y, double quotient);

}  // namespace detail

constexpr double Real::ToDouble() const {
  const std::uint64_t bits = Bits48();
  const std::uint64_t exponent = bits & 0xFF;
  const std::uint64_t double_bits = ((bits << 16) & detail::kSignBit) | ((exponent + detail::kExponentShift) << 52) |
                                    (((bits >> 8) & detail::kFractionMask) << detail::kDroppedBits);
  // A zero exponent byte clears every bit, without a branch.
  return std::bit_cast<double>(double_bits & (std::uint64_t{0} - (exponent != 0)));
}

inline Real Real::FromDouble(double value) { return detail::RoundToNearest(value); }

// Arithmetic, each result rounded to the format.
// A double result that is a tie may stand for an exact result on either
// side of it; the slow paths work out which.
//
// Sums of values of about the same size are often ties (the exact sum has
// one bit too many), so addition decides them without a branch: it always
// computes the exact error of the double sum (Knuth's two-sum), which picks
// the rounding increment.
inline Real operator+(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const double sum = x + y;
  const double y_part = sum - x;
  const double error = (x - (sum - y_part)) + (y - y_part);
  const auto bits = std::bit_cast<std::uint64_t>(sum);
  const auto error_bits = std::bit_cast<std::uint64_t>(error);
  const bool error_decides = detail::IsTie(sum) && (error_bits << 1) != 0;
  const bool away_from_zero = ((error_bits ^ bits) & detail::kSignBit) == 0;
  const std::uint64_t to_even = detail::kHalfDropped - 1 + ((bits >> detail::kDroppedBits) & 1);
  const std::uint64_t directed = away_from_zero ? detail::kHalfDropped : 0;
  return detail::RoundBits(bits, error_decides ? directed : to_even);
}

namespace detail {

// The rounded sum of two 48-bit values given as doubles, as a double: the
// same value as (a + b).ToDouble() for the Reals a and b, without building
// the six bytes in between, for loops that add many values in a row. The
// rounding stays in the double's own layout (the carry of the increment runs
// into the exponent there too); results whose exponent leaves the format
// take the Real path, which saturates or gives zero.
inline double SumAsDouble(double x, double y) {
  const double sum = x + y;
  const double y_part = sum - x;
  const double error = (x - (sum - y_part)) + (y - y_part);
  const auto bits = std::bit_cast<std::uint64_t>(sum);
  const auto error_bits = std::bit_cast<std::uint64_t>(error);
  const bool error_decides = IsTie(sum) && (error_bits << 1) != 0;
  const bool away_from_zero = ((error_bits ^ bits) & kSignBit) == 0;
  const std::uint64_t to_even = kHalfDropped - 1 + ((bits >> kDroppedBits) & 1);
  const std::uint64_t directed = away_from_zero ? kHalfDropped : 0;
  const std::uint64_t increment = error_decides ? directed : to_even;
  const std::uint64_t magnitude = ((bits & ~kSignBit) + increment) & ~kDroppedMask;
  const std::uint64_t exponent = (magnitude >> 52) - kExponentShift;  // wraps when below
  if (exponent - 1 >= 255) [[unlikely]] {
    return RoundBits(bits, increment).ToDouble();
  }
  return std::bit_cast<double>(magnitude | (bits & kSignBit));
}

}  // namespace detail

inline Real operator-(Real a) {
  return a.IsZero() ? Real() : Real::FromBits48(a.Bits48() ^ (std::uint64_t{0x80} << 40));
}

inline Real operator-(Real a, Real b) { return a + (-b); }

inline Real operator*(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const double product = x * y;
  return detail::IsTie(product) ? detail::ProductTie(x, y, product) : detail::RoundToNearest(product);
}

// a / 0 saturates; 0 / 0 is zero.
inline Real operator/(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  const double quotient = x / y;
  return detail::IsTie(quotient) ? detail::QuotientTie(x, y, quotient) : detail::RoundToNearest(quotient);
}

inline Real Abs(Real a) { return a.IsNegative() ? -a : a; }

// -1, 0 or 1; every zero compares equal to every other zero.
inline int Compare(Real a, Real b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  return (x > y) - (x < y);
}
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

// Shows the value (12 significant digits of the exact value) and the six
// bytes in test failure messages, e.g. "8.52000000000E1 [87 66 66 66 66 2A]".
void PrintTo(const Real& x, std::ostream* out);

}  // namespace real
