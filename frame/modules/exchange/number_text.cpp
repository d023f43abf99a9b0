#include "frame/modules/exchange/number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>

#include "model/date_serial.h"
#include "real/real_text.h"

namespace exchange {
namespace {

// 2^40: every whole number below it is exact in the 48-bit real.
constexpr double kExactWhole = 1099511627776.0;
// Fixed notation is tried for magnitudes from 10^-4 up to 2^53 with at
// most this many decimals.
constexpr double kSmallestFixed = 1e-4;
constexpr double kLargestFixed = 9007199254740992.0;
constexpr int kMostFixedDecimals = 12;
constexpr std::array<double, kMostFixedDecimals + 1> kPowersOfTen{1,    1e1, 1e2, 1e3, 1e4,  1e5,  1e6,
                                                                  1e7,  1e8, 1e9, 1e10, 1e11, 1e12};
// A decimal D whose distance from the value is below 2^-42 of it lies
// closer to the value than half the spacing of 48-bit reals there (2^-41 of
// the value at the least), so D reads back as the value. The double
// product value x 10^n is within 2^-53 of the exact one, which the margin
// covers.
constexpr double kReadsBack = 1.0 / 4398046511104.0;  // 2^-42

// True when the decimal `whole` / 10^n reads back as the 48-bit real `d`:
// the quotient of the two exact doubles is the decimal correctly rounded,
// and rounding that to 48 bits gives what reading the decimal gives unless
// its 13 dropped bits are exactly a half (then false: not decided here).
// So 60152.27 is written as itself, not as 60152.26999998, though the real
// nearest to it lies further from it than the closeness test takes.
bool ReadsBackAs(double whole, int n, double d) {
  const double quotient = whole / kPowersOfTen[static_cast<std::size_t>(n)];
  if ((std::bit_cast<std::uint64_t>(quotient) & 0x1FFF) == 0x1000) return false;
  return real::Real::FromDouble(quotient).ToDouble() == d;
}

// The fewest decimals n for which value x 10^n lies that near a whole
// number, or for which that whole number over 10^n reads back as the
// value, written as that number with n decimals; false when there are none
// (the digits are then found the long way).
bool AppendFixed(std::string& out, double d) {
  const double magnitude = std::fabs(d);
  if (magnitude < kSmallestFixed || magnitude >= kLargestFixed) return false;
  for (int n = 0; n <= kMostFixedDecimals; ++n) {
    const double scaled = d * kPowersOfTen[static_cast<std::size_t>(n)];
    if (std::fabs(scaled) >= kLargestFixed) return false;
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) > std::fabs(scaled) * kReadsBack && !ReadsBackAs(whole, n, d)) continue;
    // The digits from the last one back, the point after `n` of them and a
    // zero before it when there are no more, then the sign: one append.
    char text[48];
    char* const end = text + sizeof text;
    char* at = end;
    auto units = static_cast<unsigned long long>(std::fabs(whole));
    for (int decimal = 0; decimal < n; ++decimal, units /= 10) *--at = static_cast<char>('0' + units % 10);
    if (n != 0) *--at = '.';
    do {
      *--at = static_cast<char>('0' + units % 10);
      units /= 10;
    } while (units != 0);
    if (whole < 0) *--at = '-';
    out.append(at, end);
    return true;
  }
  return false;
}

// The fake leap day of 1900 that the date serials count.
constexpr int kFakeLeapDay = 60;
// The largest serial written as a date (31 December 2099).
constexpr int kLastDateSerial = 73050;

}  // namespace

void AppendNumberText(std::string& out, real::Real value) {
  const double d = value.ToDouble();
  char buffer[40];
  if (std::fabs(d) < kExactWhole && d == std::trunc(d)) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(d)).ptr;
    out.append(buffer, end);
    return;
  }
  if (AppendFixed(out, d)) return;
  // Eleven significant digits always read back as written; the 40 bits of
  // the fraction need at most thirteen.
  for (int precision = real::kSignificantDigits; precision <= 17; ++precision) {
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, precision).ptr;
    real::Real back;
    if (real::ReadReal(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), back) == 0 &&
        back == value) {
      for (char* c = buffer; c != end; ++c) {
        if (*c == 'e') *c = 'E';
      }
      out.append(buffer, end);
      return;
    }
  }
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
  out.append(buffer, end);
}

bool ReadPlainNumber(std::string_view text, char decimal, real::Real& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') <= 9; };
  // The digits before and after the separator as one whole number; it may
  // wrap when there are too many, which the count of digits then refuses.
  std::uint64_t mantissa = 0;
  const char* const whole_start = p;
  for (; p != end && digit(*p); ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  std::size_t digits = static_cast<std::size_t>(p - whole_start);
  int fraction = 0;  // digits after the separator
  if (p != end && *p == decimal) {
    const char* const fraction_start = ++p;
    for (; p != end && digit(*p); ++p) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    fraction = static_cast<int>(p - fraction_start);
    digits += static_cast<std::size_t>(fraction);
  }
  if (p != end || digits == 0 || fraction > kMostFixedDecimals) return false;
  if (digits > 15) {
    // At most 15 significant digits: the zeros before the first other
    // digit do not count.
    std::size_t zeros = 0;
    for (const char* c = whole_start; c != end && (*c == '0' || *c == decimal); ++c) zeros += *c == '0' ? 1 : 0;
    if (digits - zeros > 15) return false;
  }
  if (mantissa == 0) {
    if (negative) return false;
    value = real::Real();
    return true;
  }
  // Both operands are exact, so the quotient is the correctly rounded
  // double of the decimal; rounding it to 48 bits gives the nearest 48-bit
  // real unless its 13 dropped bits are exactly a half, where the decimal
  // may lie on either side.
  const double d = static_cast<double>(mantissa) / kPowersOfTen[static_cast<std::size_t>(fraction)];
  if ((std::bit_cast<std::uint64_t>(d) & 0x1FFF) == 0x1000) return false;
  value = real::Real::FromDouble(negative ? -d : d);
  return true;
}

std::string NumberText(real::Real value) {
  std::string text;
  AppendNumberText(text, value);
  return text;
}

bool AppendIsoDate(std::string& out, real::Real value) {
  const double d = value.ToDouble();
  if (d != std::trunc(d) || d < 1 || d > kLastDateSerial || d == kFakeLeapDay) return false;
  const model::SplitDate date = model::SplitDateSerial(static_cast<std::int32_t>(d));
  char buffer[16];
  const int year = date.year + 1900;
  buffer[0] = static_cast<char>('0' + year / 1000 % 10);
  buffer[1] = static_cast<char>('0' + year / 100 % 10);
  buffer[2] = static_cast<char>('0' + year / 10 % 10);
  buffer[3] = static_cast<char>('0' + year % 10);
  buffer[4] = '-';
  buffer[5] = static_cast<char>('0' + date.month / 10);
  buffer[6] = static_cast<char>('0' + date.month % 10);
  buffer[7] = '-';
  buffer[8] = static_cast<char>('0' + date.day / 10);
  buffer[9] = static_cast<char>('0' + date.day % 10);
  out.append(buffer, 10);
  return true;
}

}  // namespace exchange
