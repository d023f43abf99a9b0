#include "formula/general_text.h"

#include <cmath>
#include <cstdio>

#include "real/real_text.h"

namespace formula {
namespace {

// The exponent form in a field of `width` characters: a blank or "-", one
// digit, ".", width - 7 digits (at least one), "E", sign, two digits.
std::string ExponentField(real::Real v, int width) {
  const int digits = width - 7 < 1 ? 1 : width - 7;
  std::string s = v.IsNegative() ? "-" : " ";
  s += real::ExponentText(real::Abs(v), digits);
  return s;
}

void Trim(std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  s = s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// True when `text`, written with `decimal` as its decimal separator, reads
// back as exactly `value`.
bool ReadsBackAs(std::string text, char decimal, real::Real value) {
  for (char& c : text) {
    if (c == decimal) c = '.';
  }
  real::Real read;
  return real::ReadReal(text, read) == 0 && read.Bytes() == value.Bytes();
}

std::string WithSeparator(const char* text, char decimal) {
  std::string s = text;
  for (char& c : s) {
    if (c == '.') c = decimal;
  }
  return s;
}

}  // namespace

std::string ExactNumberText(real::Real v, int n, char decimal) {
  // A zero exponent byte is zero whatever the other bytes hold (a file may
  // carry such bytes); its text is that of zero.
  if (v.IsZero()) v = real::Real();
  std::string general = GeneralText(v, n, decimal);
  if (ReadsBackAs(general, decimal, v)) return general;
  // Every 48-bit real is exactly a double, finite and here not zero, and 17
  // significant digits of a double always read back.
  const double d = v.ToDouble();
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(d))));
  char buffer[400];
  for (int digits = 1; digits <= 17; ++digits) {
    const int decimals = digits - 1 - exponent;
    if (decimals >= 0) {
      std::snprintf(buffer, sizeof buffer, "%.*f", decimals, d);
      const std::string fixed = WithSeparator(buffer, decimal);
      if (static_cast<int>(fixed.size()) <= n && ReadsBackAs(fixed, decimal, v)) return fixed;
    }
    std::snprintf(buffer, sizeof buffer, "%.*E", digits - 1, d);
    const std::string scientific = WithSeparator(buffer, decimal);
    if (ReadsBackAs(scientific, decimal, v)) return scientific;
  }
  return general;
}

std::string GeneralText(real::Real v, int n, char decimal) {
  std::string s = real::FixedText(v, 10);
  while (!s.empty() && s.back() == '0') s.pop_back();
  const auto point = s.find('.');
  // The limit is compared as a worksheet number, so a typed 1E-10 (which
  // rounds slightly above the double 1e-10) is at the limit, not above it.
  static const real::Real kTiny = real::Real::FromDouble(1e-10);
  std::string result;
  if (point != std::string::npos && static_cast<int>(point) + 1 <= n + 1 &&
      (v.IsZero() || real::Compare(real::Abs(v), kTiny) > 0)) {
    result = s.substr(0, static_cast<std::size_t>(n));
    if (!result.empty() && result.back() == '.') result.pop_back();
  } else {
    const std::string field = ExponentField(v, 16);
    const auto e = field.find('E');
    std::string mantissa = field.substr(0, e);
    const std::string exponent = field.substr(e);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    while (static_cast<int>(mantissa.size()) > n - 4 && !mantissa.empty() &&
           mantissa.back() != '.') {
      mantissa.pop_back();
    }
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    result = mantissa + exponent;
  }
  for (char& c : result) {
    if (c == '.') c = decimal;
  }
  Trim(result);
  return result;
}

}  // namespace formula
