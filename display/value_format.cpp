#include "display/value_format.h"

#include "formula/general_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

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

// x × 10^d moved half a unit (and the rounding bias) away from zero, for d
// from 0 to 38: its whole part is x rounded to d decimals, counted in units
// of 10^-d. False when x × 10^d leaves the 48-bit range.
bool ShiftedUnits(Real x, int d, Real& shifted) {
  const Real scaled = x * PowerOfTen(d);
  if (real::Abs(scaled) == Real::Largest()) return false;
  shifted = x.IsNegative() ? scaled - kRoundingHalf : scaled + kRoundingHalf;
  return true;
}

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

// ---------------------------------------------------------------------------
// The shorter way to a number's text: the common formats of ordinary numbers
// written straight into a small buffer, without the texts the general steps
// build and take apart. It takes Fixed, Currency, Percent and the
// parenthesised fixed forms with 0 to 15 decimals (with and without
// thousands separators) while the rounded number has at most 11 digits,
// and General for magnitudes above 1E-10 and below 1E11 whose whole part
// fits the column; everything else, and any configuration whose characters
// could be mistaken for the number's own (a digit as decimal separator, a
// currency symbol holding a digit or a "."), takes the general steps.
// Tests compare the two ways value by value.

constexpr int kShortMostDecimals = 15;
// Below 10^11 units the fixed text of a rounded value is exactly its units
// with d decimals: 11 significant digits always reach the last decimal.
constexpr double kShortLimit = 1e11;
// A General product closer than this to a half takes the general steps: the
// double product is within 2^-17 of the exact one below 1E11.
constexpr double kHalfMargin = 1.0 / 4096;
constexpr int kGeneralDecimals = 10;
constexpr int kGeneralDigits = 11;

// 10^0 to 10^15, exact in both.
constexpr auto kDoublePowers = [] {
  std::array<double, kShortMostDecimals + 1> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// "00" to "99".
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

constexpr auto kUnitPowers = [] {
  std::array<std::uint64_t, kShortMostDecimals + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// A number's text before it is placed in its column, written from its last
// character to its first, with blanks before it: a column up to the
// buffer's size is its last characters.
class ShortText {
 public:
  static constexpr std::size_t kSize = 64;
  ShortText() { text_.fill(' '); }
  void Put(char c) { *--first_ = c; }
  void Put(std::string_view text) {
    first_ -= text.size();
    if (!text.empty()) std::memcpy(first_, text.data(), text.size());
  }
  // Two digits, 00 to 99.
  void PutPair(std::uint64_t pair) {
    first_ -= 2;
    std::memcpy(first_, &kDigitPairs[2 * pair], 2);
  }
  std::size_t Size() const { return static_cast<std::size_t>(End() - first_); }
  // The last `width` characters (at most kSize).
  const char* Column(std::size_t width) const { return End() - width; }

 private:
  const char* End() const { return text_.data() + text_.size(); }
  // Sign or "(", symbol, 11 digits and 3 separators, the decimal
  // separator and 15 decimals, ")" or "%" or a blank: well within.
  std::array<char, kSize> text_;
  char* first_ = text_.data() + text_.size();
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The symbol cannot be taken for part of the number by the separator steps.
bool IsPlainSymbol(std::string_view symbol) {
  return std::none_of(symbol.begin(), symbol.end(), [](char c) { return c == '.' || IsDigit(c); });
}

// `units` with `decimals` of its digits after `point` and at least one
// whole digit; `thousands` (when set) between groups of three whole digits.
// Every division is by a constant, which the compiler turns into a
// multiplication.
void PutUnits(ShortText& out, std::uint64_t units, int decimals, char point, std::optional<char> thousands) {
  if (decimals > 0) {
    int left = decimals;
    for (; left >= 2; left -= 2, units /= 100) out.PutPair(units % 100);
    if (left == 1) {
      out.Put(static_cast<char>('0' + units % 10));
      units /= 10;
    }
    out.Put(point);
  }
  if (thousands) {
    for (; units >= 1000; units /= 1000) {
      const std::uint64_t group = units % 1000;
      out.PutPair(group % 100);
      out.Put(static_cast<char>('0' + group / 100));
      out.Put(*thousands);
    }
  }
  for (; units >= 100; units /= 100) out.PutPair(units % 100);
  if (units >= 10) {
    out.PutPair(units);
  } else {
    out.Put(static_cast<char>('0' + units));
  }
}

// x rounded to d decimals (RoundDecimals) in units of 10^-d, when there are
// fewer than 10^11 of them. RoundDecimals divides the units by 10^d, which
// is exact for d <= 15; the quotient is within 2^-40 of them relative, so
// its fixed text, rounded at the d-th decimal, is the units' own digits.
// The units are floor(|x| × 10^d + 0.5 + 1E-10) up to the 48-bit roundings
// of the product and the sum, at most (|x| × 10^d + 1) × 2^-39 together: a
// sum that far from a whole number has the same floor in doubles; one
// closer takes the steps of RoundDecimals themselves.
bool RoundedUnits(Real x, int d, std::int64_t& units) {
  const double scaled = std::fabs(x.ToDouble()) * kDoublePowers[static_cast<std::size_t>(d)];
  if (!(scaled < kShortLimit)) return false;
  const double shifted = scaled + 0.5;
  const double whole = std::floor(shifted);
  const double margin = scaled * 0x1p-37 + 0x1p-30;
  if (shifted - whole > margin && whole + 1 - shifted > margin) {
    units = static_cast<std::int64_t>(x.IsNegative() ? -whole : whole);
    return true;
  }
  Real exact;
  if (!ShiftedUnits(x, d, exact)) return false;
  const double truncated = std::trunc(exact.ToDouble());
  if (!(std::fabs(truncated) < kShortLimit)) return false;
  units = static_cast<std::int64_t>(truncated);
  return true;
}

std::uint64_t Magnitude(std::int64_t units) { return static_cast<std::uint64_t>(units < 0 ? -units : units); }

// The General form of v in at most n characters, as GeneralText writes it:
// FixedText(v, 10) rounds at the tenth decimal or the eleventh significant
// digit, whichever is coarser; trailing zeros go, the text is cut to n
// characters and a "." left last goes too.
bool ShortGeneral(Real v, int n, char point, ShortText& t) {
  if (n < 1) return false;
  if (v.IsZero()) {
    t.Put('0');
    return true;
  }
  static const double kTiny = Real::FromDouble(1e-10).ToDouble();
  const double x = std::fabs(v.ToDouble());
  if (!(x > kTiny) || !(x < kShortLimit)) return false;
  int whole_digits = 1;
  while (x >= kDoublePowers[static_cast<std::size_t>(whole_digits)]) ++whole_digits;
  const int decimals = std::min(kGeneralDecimals, kGeneralDigits - whole_digits);
  const double scaled = x * kDoublePowers[static_cast<std::size_t>(decimals)];
  const double below = std::floor(scaled);
  if (std::fabs(scaled - below - 0.5) < kHalfMargin) return false;
  std::uint64_t units = static_cast<std::uint64_t>(below) + (scaled - below > 0.5 ? 1 : 0);
  // The whole part rounded up may have gained a digit.
  const bool carried = units >= kUnitPowers[static_cast<std::size_t>(whole_digits + decimals)];
  const int whole_length = whole_digits + (carried ? 1 : 0) + (v.IsNegative() ? 1 : 0);
  if (whole_length > n) return false;  // the exponent form
  int kept = decimals;
  for (; kept >= 2 && units % 100 == 0; kept -= 2) units /= 100;
  if (kept > 0 && units % 10 == 0) {
    units /= 10;
    --kept;
  }
  const int room = n - whole_length - 1;
  const int shown = kept > 0 && room >= 1 ? std::min(kept, room) : 0;
  for (int cut = shown; cut < kept; ++cut) units /= 10;
  PutUnits(t, units, shown, point, std::nullopt);
  if (v.IsNegative()) t.Put('-');
  return true;
}

// The text NumberCellText places in a column of width w, the shorter way;
// false when the general steps must write it.
bool ShortCellText(Real v, FormatPair format, int w, const FormatSettings& settings, ShortText& t) {
  const char point = settings.decimal_separator;
  if (IsDigit(point)) return false;
  const auto code = static_cast<FormatCode>(format.code);
  if (code == FormatCode::General) {
    t.Put(' ');
    return ShortGeneral(v, w - 1, point, t);
  }
  const int d = format.decimals;
  if (d > kShortMostDecimals || !IsFormatCode(format.code)) return false;
  const std::optional<char> thousands =
      kFormatTable[format.code].separators ? std::optional<char>(settings.thousands_separator) : std::nullopt;
  std::int64_t units = 0;
  switch (code) {
    case FormatCode::Fixed:
    case FormatCode::FixedComma:
      if (!RoundedUnits(v, d, units)) return false;
      t.Put(' ');
      PutUnits(t, Magnitude(units), d, point, thousands);
      if (units < 0) t.Put('-');
      return true;
    case FormatCode::Currency:
    case FormatCode::CurrencyComma:
    case FormatCode::FixedParens:
    case FormatCode::FixedParensComma: {
      const bool currency = code == FormatCode::Currency || code == FormatCode::CurrencyComma;
      const std::string_view symbol = currency ? std::string_view(settings.currency_symbol) : std::string_view();
      if (!IsPlainSymbol(symbol) || !RoundedUnits(v, d, units)) return false;
      const bool negative = v.IsNegative();
      const bool symbol_after = !settings.currency_before && !symbol.empty();
      // A blank follows unless the text ends with ")" or "%".
      const char last = negative ? ')' : symbol_after ? symbol.back() : '0';
      if (last != ')' && last != '%') t.Put(' ');
      if (negative) t.Put(')');
      if (symbol_after) t.Put(symbol);
      PutUnits(t, Magnitude(units), d, point, thousands);
      if (settings.currency_before) t.Put(symbol);
      if (negative) t.Put('(');
      return true;
    }
    case FormatCode::Percent:
    case FormatCode::PercentComma:
      if (!RoundedUnits(v * PowerOfTen(2), d, units)) return false;
      t.Put('%');
      PutUnits(t, Magnitude(units), d, point, thousands);
      if (units < 0) t.Put('-');
      return true;
    default:
      return false;
  }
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
  Real shifted;
  if (!ShiftedUnits(x, decimals, shifted)) return x;
  return real::Trunc(shifted) / PowerOfTen(decimals);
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

std::string PlainNumberCellText(Real v, FormatPair format, int w, const FormatSettings& settings,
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

void AppendNumberCellText(std::string& out, Real v, FormatPair format, int w, const FormatSettings& settings,
                          const NumberDisplayOptions& options, std::string_view label_text) {
  if (w < 1) return;
  const auto width = static_cast<std::size_t>(w);
  if (options.zero_suppression && v.IsZero()) {
    out.append(width, ' ');
    return;
  }
  ShortText t;
  if (!ShortCellText(v, format, w, settings, t)) {
    out += PlainNumberCellText(v, format, w, settings, options, label_text);
  } else if (t.Size() > width) {
    out.append(width, '*');
  } else if (width <= ShortText::kSize) {
    out.append(t.Column(width), width);
  } else {
    out.append(width - ShortText::kSize, ' ');
    out.append(t.Column(ShortText::kSize), ShortText::kSize);
  }
}

std::string NumberCellText(Real v, FormatPair format, int w, const FormatSettings& settings,
                           const NumberDisplayOptions& options, std::string_view label_text) {
  std::string text;
  AppendNumberCellText(text, v, format, w, settings, options, label_text);
  return text;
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
