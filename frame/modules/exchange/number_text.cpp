#include "frame/modules/exchange/number_text.h"

#include <charconv>
#include <cmath>

#include "model/date_serial.h"
#include "real/real_text.h"

namespace exchange {
namespace {

// 2^40: every whole number below it is exact in the 48-bit real.
constexpr double kExactWhole = 1099511627776.0;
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
