#include "display/value_format.h"

#include "formula/general_text.h"

#include <algorithm>
#include <cstdint>

#include "model/date_serial.h"
#include "real/real_text.h"
#include "ui/text_utils.h"

namespace display {

namespace {

using real::Real;

constexpr int kMaxTextDecimals = 127;     // the most decimals the fixed writer takes
constexpr int kLargestPowerOfTen = 38;    // 1E38 is the largest power within the 48-bit range
constexpr int kScientificMaxField = 16;
constexpr int kScientificFixedPart = 7;   // sign, digit, ".", "E", sign, two digits

Real Decimal(std::string_view text) {
  Real value;
  real::ReadReal(text, value);
  return value;
}

const Real& PowerOfTen(int d) {
  static const std::array<Real, kLargestPowerOfTen + 1> table = [] {
    std::array<Real, kLargestPowerOfTen + 1> powers{};
    for (int i = 0; i <= kLargestPowerOfTen; ++i) powers[static_cast<std::size_t>(i)] = Decimal("1E" + std::to_string(i));
    return powers;
  }();
  return table[static_cast<std::size_t>(d)];
}

// 0.5 with the low mantissa byte 110: a half plus about 1E-10.
constexpr Real kRoundingHalf = Real::FromByteArray({0x80, 110, 0x00, 0x00, 0x00, 0x00});

std::string Fixed(Real x, int decimals) {
  return real::FixedText(x, std::clamp(decimals, 0, kMaxTextDecimals));
}

std::string TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void ReplaceFirstPoint(std::string& text, char separator) {
  const auto point = text.find('.');
  if (point != std::string::npos) text[point] = separator;
}

// 31 December 9999, the last day the four-digit year texts can show.
constexpr std::int32_t kLastSerial = 2958525;

// Serial 0, the day before the first, reads as day 0 of January 1900.
model::SplitDate DateOfSerial(std::int32_t serial) {
  if (serial <= 0) return {0, 1, 0};
  return model::SplitDateSerial(serial);
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Years 1900 to 1999 show two digits, later years all four.
std::string YearText(int year) { return year < 100 ? TwoDigits(year) : std::to_string(1900 + year); }

std::string DateText(Real v, int code) {
  static const Real kNudge = Decimal("0.0000001");
  std::int32_t serial = 0;
  if (!real::TruncToInt32(real::Abs(real::Int(v + kNudge)), serial) || serial > kLastSerial) return {};
  const model::SplitDate date = DateOfSerial(serial);
  const std::string_view month_name = model::kMonthNames[static_cast<std::size_t>(date.month - 1)];
  const std::string mmm(month_name.substr(0, 3));
  const std::string dd = TwoDigits(date.day);
  switch (code) {
    case 10: return dd + "-" + mmm + "-" + YearText(date.year);
    case 11: return dd + "-" + mmm;
    case 12: return mmm + "-" + YearText(date.year);
    case 13: return TwoDigits(date.month) + "/" + dd + "/" + YearText(date.year);
    default:
      return std::string(month_name) + " " + std::to_string(date.day) + ", " + std::to_string(1900 + date.year);
  }
}

std::string TimeText(Real v, int code) {
  static const Real k24 = Real::FromInt(24);
  static const Real k60 = Real::FromInt(60);
  static const Real k1440 = Real::FromInt(1440);
  static const Real kHalf = Decimal("0.5");
  const Real f = real::Abs(real::Frac(v));
  std::int32_t hours = 0, minutes = 0, seconds = 0;
  real::TruncToInt32(f * k24, hours);
  real::TruncToInt32(real::Frac(f * k24) * k60, minutes);
  real::TruncToInt32(real::Frac(f * k1440) * k60 + kHalf, seconds);
  // Seconds are rounded, minutes and hours cut: a rounding up to a whole
  // minute is carried rather than shown as 60 seconds.
  if (seconds >= 60) {
    seconds -= 60;
    if (++minutes >= 60) {
      minutes -= 60;
      if (++hours >= 24) hours -= 24;
    }
  }
  std::string suffix;
  if (code == static_cast<int>(FormatCode::TimeAmPm)) {
    suffix = hours < 12 ? "AM" : "PM";
    if (hours >= 12) hours -= 12;
    if (hours == 0) hours = 12;
  }
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds) + suffix;
}

}  // namespace

std::string FormatNameText(std::uint8_t format_byte, int decimals) {
  const int code = FormatCodeOf(format_byte);
  std::string name;
  if (IsFormatCode(code)) {
    const FormatTraits& traits = kFormatTable[static_cast<std::size_t>(code)];
    name = traits.parenthesised ? "(" + std::string(traits.name) + ")" : std::string(traits.name);
    if (traits.takes_decimals)
      name += " (" + std::to_string(decimals) + (traits.separators ? ",)" : ")");
  }
  if (IsUnprotected(format_byte)) name = "(U) " + name;
  return name;
}

Real RoundDecimals(Real x, int decimals) {
  // Beyond 1E38, or when x × 10^d would leave the 48-bit range, x has no
  // digits that fine: its last mantissa bit is worth far more than 10^-d.
  if (decimals < 0) decimals = 0;
  if (decimals > kLargestPowerOfTen) return x;
  const Real& p = PowerOfTen(decimals);
  const Real scaled = x * p;
  if (real::Abs(scaled) == Real::Largest()) return x;
  const Real shifted = x.IsNegative() ? scaled - kRoundingHalf : scaled + kRoundingHalf;
  return real::Trunc(shifted) / p;
}

std::string ScientificText(Real v, int size) {
  const int digits = std::max(std::min(size, kScientificMaxField) - kScientificFixedPart, 1);
  return (v.IsNegative() ? "-" : " ") + real::ExponentText(real::Abs(v), digits);
}

std::string GeneralText(Real v, int n, const FormatSettings& settings) {
  // One rule for the General form: the formula engine's, which the contents
  // line and the cell listing use too.
  return formula::GeneralText(v, n, settings.decimal_separator);
}

std::string DateTimeText(Real v, int code) {
  if (IsDateFormat(code)) return DateText(v, code);
  if (IsTimeFormat(code)) return TimeText(v, code);
  return {};
}

std::string NumberCellText(Real v, FormatPair format, int w, const FormatSettings& settings,
                           const NumberDisplayOptions& options, std::string_view label_text) {
  const int d = format.decimals;
  const auto code = static_cast<FormatCode>(format.code);
  std::string t;
  switch (code) {
    case FormatCode::Fixed:
    case FormatCode::FixedComma:
      t = Fixed(RoundDecimals(v, d), d);
      break;
    case FormatCode::Currency:
    case FormatCode::CurrencyComma:
    case FormatCode::FixedParens:
    case FormatCode::FixedParensComma:
      t = Fixed(real::Abs(RoundDecimals(v, d)), d);
      if (code == FormatCode::Currency || code == FormatCode::CurrencyComma)
        t = settings.currency_before ? settings.currency_symbol + t : t + settings.currency_symbol;
      if (v.IsNegative()) t = "(" + t + ")";
      break;
    case FormatCode::Percent:
    case FormatCode::PercentComma:
      t = Fixed(RoundDecimals(v * PowerOfTen(2), d), d) + "%";
      break;
    case FormatCode::Scientific:
      t = ScientificText(v, w - 1);
      break;
    case FormatCode::Label:
      t = std::string(label_text);
      break;
    case FormatCode::General:
      t = GeneralText(v, w - 1, settings);
      break;
    case FormatCode::DayMonthYear:
    case FormatCode::DayMonth:
    case FormatCode::MonthYear:
    case FormatCode::NumericDate:
    case FormatCode::LongDate:
    case FormatCode::TimeAmPm:
    case FormatCode::TimeMilitary:
      t = DateTimeText(v, format.code);
      // A date beyond the calendar the texts can show does not fit.
      if (t.empty()) t.assign(static_cast<std::size_t>(std::max(w, 0)) + 1, '*');
      break;
    default:
      break;  // Default, Hidden and 20 to 127: empty
  }
  const FormatTraits* traits = IsFormatCode(format.code) ? &kFormatTable[format.code] : nullptr;
  if (t.empty() || (t.back() != ')' && t.back() != '%')) t += ' ';
  if (traits != nullptr && traits->decimal_separator) ReplaceFirstPoint(t, settings.decimal_separator);
  if (traits != nullptr && traits->separators) ui::InsertThousands(t, settings.thousands_separator);
  if (options.zero_suppression && v.IsZero()) t.clear();
  if (w < 1) return {};
  if (static_cast<int>(t.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t;
}

std::string FormatNumberText(Real v, int code, int decimals, int width, const FormatSettings& settings,
                             const NumberDisplayOptions& options) {
  const FormatPair format{static_cast<std::uint8_t>(code & kFormatCodeMask),
                          static_cast<std::uint8_t>(std::clamp(decimals, 0, 255))};
  // The contents text of a NUMBER cell is its general form in 20 characters.
  const std::string label = format.code == static_cast<int>(FormatCode::Label) ? GeneralText(v, 20, settings) : "";
  return TrimBlanks(NumberCellText(v, format, width, settings, options, label));
}

}  // namespace display
