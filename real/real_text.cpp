#include "real/real_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include "real/big_unsigned.h"

namespace real {
namespace {

// ---------------------------------------------------------------------------
// Exact decimal expansion

// A decimal magnitude d1.d2d3... * 10^exponent; no leading or trailing zero
// digits; no digits means zero.
struct Decimal {
  std::string digits;
  int exponent = 0;

  // The digit at the position of 10^power ('0' outside the digits).
  char DigitAt(int power) const {
    const int index = exponent - power;
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  }
};

void StripTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
  }
}

// Every 48-bit value is M * 2^k with M < 2^40, hence a finite decimal:
// M * 2^k for k >= 0, (M * 5^-k) / 10^-k otherwise.
Decimal ExactDecimal(Real x) {
  Decimal result;
  if (x.IsZero()) {
    return result;
  }
  const auto bits = std::bit_cast<std::uint64_t>(x.ToDouble());
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int power_of_two = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
  BigUnsigned whole(mantissa);
  if (power_of_two >= 0) {
    whole.ShiftLeft(power_of_two);
  } else {
    whole.MultiplyPow5(-power_of_two);
  }
  result.digits = whole.DecimalDigits();
  result.exponent = static_cast<int>(result.digits.size()) - 1 + std::min(power_of_two, 0);
  StripTrailingZeros(result.digits);
  return result;
}

// Rounds half away from zero to a multiple of 10^power.
void RoundAt(Decimal& value, int power) {
  const int keep = value.exponent - power + 1;
  if (keep < 0) {
    value.digits.clear();
    return;
  }
  if (keep >= static_cast<int>(value.digits.size())) {
    return;
  }
  const bool up = value.digits[static_cast<std::size_t>(keep)] >= '5';
  value.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = value.digits.size();
    while (i > 0 && value.digits[i - 1] == '9') {
      value.digits[--i] = '0';
    }
    if (i == 0) {
      value.digits.insert(value.digits.begin(), '1');
      ++value.exponent;
    } else {
      ++value.digits[i - 1];
    }
  }
  StripTrailingZeros(value.digits);
}

constexpr int kMaxDecimals = 127;

int ClampDecimals(int decimals) { return std::clamp(decimals, 0, kMaxDecimals); }

// ---------------------------------------------------------------------------
// Reading

// Significant digits kept from a text; the rest only count as nonzero or not.
// Halfway points between 48-bit values have far fewer significant digits, so
// the reading stays exact.
constexpr std::size_t kMaxReadDigits = 800;
// Exponents beyond this are out of range anyway; clamping keeps int arithmetic safe.
constexpr int kMaxReadExponent = 100000;
// Decimal exponents of the leading digit outside which the value saturates
// or becomes zero without further work (the format spans about 2.9E-39 to 1.7E38).
constexpr int kSaturateAbove = 38;
constexpr int kZeroBelow = -41;

struct DecimalText {
  bool negative = false;
  std::string digits;  // significant digits, no leading zeros
  int scale = 0;       // value = digits * 10^scale
  bool sticky = false; // nonzero digits dropped after kMaxReadDigits
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the syntax; returns 0 or the 1-based position of the first
// character it cannot take.
int ParseDecimalText(std::string_view text, DecimalText& out) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto position = [&] { return static_cast<int>(std::min<std::size_t>(i + 1, 0x7FFFFFFF)); };
  auto take_digit = [&](char c, bool fraction) {
    if (out.digits.empty() && c == '0') {
      out.scale -= fraction ? 1 : 0;
    } else if (out.digits.size() < kMaxReadDigits) {
      out.digits.push_back(c);
      out.scale -= fraction ? 1 : 0;
    } else {
      out.sticky = out.sticky || c != '0';
      out.scale += fraction ? 0 : 1;
    }
  };
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    out.negative = text[i] == '-';
    ++i;
  }
  if (i >= n || !IsDigit(text[i])) {
    return position();
  }
  for (; i < n && IsDigit(text[i]); ++i) {
    take_digit(text[i], false);
  }
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      take_digit(text[i], true);
    }
  }
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      ++i;
    }
    if (i >= n || !IsDigit(text[i])) {
      return position();
    }
    int exponent = 0;
    for (; i < n && IsDigit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), kMaxReadExponent);
    }
    out.scale += exponent_negative ? -exponent : exponent;
  }
  return i < n ? position() : 0;
}

// Sign of (exact decimal - candidate), compared as integers.
int CompareExact(const DecimalText& decimal, double candidate) {
  const auto bits = std::bit_cast<std::uint64_t>(candidate);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int power_of_two = static_cast<int>((bits >> 52) & 0x7FF) - 1075;
  BigUnsigned left;
  for (char c : decimal.digits) {
    left.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
  }
  BigUnsigned right(mantissa);
  if (decimal.scale >= 0) {
    left.MultiplyPow10(decimal.scale);
  } else {
    right.MultiplyPow10(-decimal.scale);
  }
  if (power_of_two >= 0) {
    right.ShiftLeft(power_of_two);
  } else {
    left.ShiftLeft(-power_of_two);
  }
  const int order = CompareBig(left, right);
  return order == 0 && decimal.sticky ? 1 : order;
}

Real ToNearestReal(const DecimalText& decimal) {
  if (decimal.digits.empty()) {
    return Real();
  }
  const int leading = static_cast<int>(decimal.digits.size()) - 1 + decimal.scale;
  if (leading > kSaturateAbove) {
    return decimal.negative ? -Real::Largest() : Real::Largest();
  }
  if (leading < kZeroBelow) {
    return Real();
  }
  // The double nearest to the decimal rounds to the right 48-bit value
  // unless it is itself halfway between two; then the exact comparison
  // says on which side the decimal lies.
  const std::string plain = decimal.digits + "e" + std::to_string(decimal.scale);
  double magnitude = 0;
  std::from_chars(plain.data(), plain.data() + plain.size(), magnitude);
  const double value = decimal.negative ? -magnitude : magnitude;
  if (!detail::IsTie(magnitude)) {
    return detail::RoundToNearest(value);
  }
  const double excess = CompareExact(decimal, magnitude);
  return detail::RoundTie(value, decimal.negative ? -excess : excess);
}

}  // namespace

int ReadReal(std::string_view text, Real& value) {
  DecimalText decimal;
  const int error = ParseDecimalText(text, decimal);
  value = error == 0 ? ToNearestReal(decimal) : Real();
  return error;
}

namespace {

// Fixed text in 128-bit integer arithmetic. With M the 40-bit mantissa,
// x = M / 2^j and x * 10^q = M * 10^q / 2^j. The rounding falls at q
// decimals for the largest q <= decimals with x * 10^q < 10^11: at
// `decimals` when that holds for them, otherwise at the 11th significant
// digit (x * 10^q < 10^11 <= x * 10^(q+1) puts the leading digit at
// 10^(10-q)). Half away from zero is adding half of 2^j before the shift;
// the decimals past q are zeros. False when the value falls outside what
// this covers (zero, 1E11 and above, tiny magnitudes, more than 18 kept
// decimals); the exact expansion does the rest.
bool FixedTextByIntegers(Real x, int decimals, std::string& text) {
  __extension__ typedef unsigned __int128 Wide;
  constexpr int kMostKept = 18;  // 10^18 fits 64 bits; 2^40 * 10^18 < 2^100
  constexpr int kMaxShift = 90;  // 10^11 * 2^90 < 2^127
  constexpr std::uint64_t kElevenDigits = 100000000000;
  static constexpr auto kPowers = [] {
    std::array<std::uint64_t, kMostKept + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  const std::uint64_t bits = x.Bits48();
  const int shift = 168 - static_cast<int>(bits & 0xFF);  // x = M / 2^shift
  if (x.IsZero()) return false;
  const std::uint64_t mantissa = ((bits >> 8) & detail::kFractionMask) | (std::uint64_t{1} << Real::kFractionBits);
  // A magnitude below half a unit of the last decimal rounds to zero:
  // M * 10^decimals * 2 < 2^shift, which always holds from shift 102 on
  // (M * 10^18 * 2 < 2^101).
  if (shift > kMaxShift && decimals <= kMostKept &&
      (shift >= 102 || Wide{mantissa} * kPowers[static_cast<std::size_t>(decimals)] * 2 < Wide{1} << shift)) {
    text.assign(decimals > 0 ? static_cast<std::size_t>(decimals) + 2 : 1, '0');
    if (decimals > 0) text[1] = '.';
    return true;
  }
  if (shift < 1 || shift > kMaxShift) return false;
  const Wide limit = Wide{kElevenDigits} << shift;
  int kept = std::min(decimals, kMostKept);
  Wide scaled = Wide{mantissa} * kPowers[static_cast<std::size_t>(kept)];
  if (scaled < limit) {
    if (kept != decimals) return false;  // rounds at more than 18 decimals
  } else {
    do {
      if (kept == 0) return false;  // 1E11 or more
      --kept;
      scaled = Wide{mantissa} * kPowers[static_cast<std::size_t>(kept)];
    } while (scaled >= limit);
  }
  const auto rounded = static_cast<std::uint64_t>((scaled + (Wide{1} << (shift - 1))) >> shift);
  const std::uint64_t unit = kPowers[static_cast<std::size_t>(kept)];
  char buffer[200];
  char* end = buffer + sizeof buffer;
  char* p = end - (decimals - kept);
  std::fill(p, end, '0');
  std::uint64_t fraction = rounded % unit;
  for (int i = 0; i < kept; ++i) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  if (decimals > 0) *--p = '.';
  std::uint64_t whole = rounded / unit;
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (x.IsNegative() && rounded != 0) *--p = '-';
  text.assign(p, end);
  return true;
}

}  // namespace

std::string FixedText(Real x, int decimals) {
  decimals = ClampDecimals(decimals);
  std::string text;
  if (FixedTextByIntegers(x, decimals, text)) return text;
  return ExactFixedText(x, decimals);
}

std::string ExactFixedText(Real x, int decimals) {
  decimals = ClampDecimals(decimals);
  Decimal value = ExactDecimal(x);
  if (!value.digits.empty()) {
    RoundAt(value, std::max(-decimals, value.exponent - (kSignificantDigits - 1)));
  }
  std::string text;
  if (x.IsNegative() && !value.digits.empty()) {
    text.push_back('-');
  }
  const int top = value.digits.empty() ? 0 : std::max(value.exponent, 0);
  for (int power = top; power >= 0; --power) {
    text.push_back(value.DigitAt(power));
  }
  if (decimals > 0) {
    text.push_back('.');
    for (int power = -1; power >= -decimals; --power) {
      text.push_back(value.DigitAt(power));
    }
  }
  return text;
}

std::string ExponentText(Real x, int decimals) {
  decimals = ClampDecimals(decimals);
  Decimal value = ExactDecimal(x);
  if (!value.digits.empty()) {
    RoundAt(value, value.exponent - (std::min(decimals + 1, kSignificantDigits) - 1));
  }
  std::string text;
  if (x.IsNegative()) {
    text.push_back('-');
  }
  text.push_back(value.DigitAt(value.exponent));
  if (decimals > 0) {
    text.push_back('.');
    for (int i = 1; i <= decimals; ++i) {
      text.push_back(value.DigitAt(value.exponent - i));
    }
  }
  const int exponent = value.digits.empty() ? 0 : value.exponent;
  text.push_back('E');
  text.push_back(exponent < 0 ? '-' : '+');
  const std::string exponent_digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (exponent_digits.size() < 2) {
    text.push_back('0');
  }
  text += exponent_digits;
  return text;
}

void PrintTo(const Real& x, std::ostream* out) {
  Decimal value = ExactDecimal(x);
  std::string text = x.IsNegative() ? "-" : "";
  if (value.digits.empty()) {
    text += "0";
  } else {
    constexpr int kShownDigits = 12;
    RoundAt(value, value.exponent - (kShownDigits - 1));
    text += value.DigitAt(value.exponent);
    text += '.';
    for (int i = 1; i < kShownDigits; ++i) {
      text += value.DigitAt(value.exponent - i);
    }
    text += "E" + std::to_string(value.exponent);
  }
  *out << text << " [";
  for (std::size_t i = 0; i < x.Bytes().size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", x.Bytes()[i]);
    *out << hex;
  }
  *out << "]";
}

}  // namespace real
