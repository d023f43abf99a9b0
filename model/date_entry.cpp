#include "model/date_entry.h"

#include <array>
#include <string>

namespace model {
namespace {

enum class YearField : std::uint8_t { kLastTwo, kLastFour, kCurrent };

// One entry pattern: "#" a digit, "@" a letter, anything else itself; the
// text must have exactly the pattern's length. Positions are 0-based. A
// month name is three letters at month_at; a day length of 0 means the 1st.
struct DatePattern {
  std::string_view shape;
  std::uint8_t day_at;
  std::uint8_t day_length;
  std::uint8_t month_at;
  std::uint8_t month_length;  // 0 = a three-letter month name
  YearField year;
};

constexpr std::array<DatePattern, 20> kDatePatterns{{
    {"#-@@@-##", 0, 1, 2, 0, YearField::kLastTwo},
    {"##-@@@-##", 0, 2, 3, 0, YearField::kLastTwo},
    {"##-@@@", 0, 2, 3, 0, YearField::kCurrent},
    {"#-@@@", 0, 1, 2, 0, YearField::kCurrent},
    {"@@@-##", 0, 0, 0, 0, YearField::kLastTwo},
    {"#/#/##", 2, 1, 0, 1, YearField::kLastTwo},
    {"#/##/##", 2, 2, 0, 1, YearField::kLastTwo},
    {"##/#/##", 3, 1, 0, 2, YearField::kLastTwo},
    {"##/##/##", 3, 2, 0, 2, YearField::kLastTwo},
    {"#-@@@-####", 0, 1, 2, 0, YearField::kLastFour},
    {"##-@@@-####", 0, 2, 3, 0, YearField::kLastFour},
    {"@@@-####", 0, 0, 0, 0, YearField::kLastFour},
    {"#/#/####", 2, 1, 0, 1, YearField::kLastFour},
    {"#/##/####", 2, 2, 0, 1, YearField::kLastFour},
    {"##/#/####", 3, 1, 0, 2, YearField::kLastFour},
    {"##/##/####", 3, 2, 0, 2, YearField::kLastFour},
    {"#/#", 2, 1, 0, 1, YearField::kCurrent},
    {"#/##", 2, 2, 0, 1, YearField::kCurrent},
    {"##/#", 3, 1, 0, 2, YearField::kCurrent},
    {"##/##", 3, 2, 0, 2, YearField::kCurrent},
}};

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char want = shape[i];
    const bool fits = want == '#' ? IsDigit(text[i]) : want == '@' ? IsLetter(text[i]) : text[i] == want;
    if (!fits) {
      return false;
    }
  }
  return true;
}

// The shape check has already made these characters digits.
int DigitsValue(std::string_view text, std::size_t at, std::size_t length) {
  int value = 0;
  for (std::size_t i = at; i < at + length; ++i) {
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// 1..12 for the first three letters of a month name in any case, else 0.
int MonthOfName(std::string_view text, std::size_t at) {
  for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
    const std::string_view name = kMonthNames[m];
    if (Upper(text[at]) == Upper(name[0]) && Upper(text[at + 1]) == Upper(name[1]) &&
        Upper(text[at + 2]) == Upper(name[2])) {
      return static_cast<int>(m) + 1;
    }
  }
  return 0;
}

}  // namespace

bool ParseDateText(std::string_view typed, std::int32_t& serial, const DateClock& clock) {
  serial = 0;
  std::string text(typed);
  for (char& c : text) {
    if (c == '.') {
      c = '/';
    }
  }
  for (const DatePattern& pattern : kDatePatterns) {
    if (!HasShape(text, pattern.shape)) {
      continue;
    }
    // The first matching shape decides, whether or not its fields make a date.
    const int day = pattern.day_length == 0 ? 1 : DigitsValue(text, pattern.day_at, pattern.day_length);
    const int month = pattern.month_length == 0 ? MonthOfName(text, pattern.month_at)
                                                : DigitsValue(text, pattern.month_at, pattern.month_length);
    int year = 0;
    switch (pattern.year) {
      case YearField::kLastTwo:
        year = DigitsValue(text, text.size() - 2, 2);
        break;
      case YearField::kLastFour:
        year = DigitsValue(text, text.size() - 4, 4) - kBaseYear;
        break;
      case YearField::kCurrent:
        year = Today(clock).year - kBaseYear;
        break;
    }
    if (year < 0 || day < 1 || day > DaysInMonth(year, month)) {
      return false;  // DaysInMonth is 0 for a month outside 1..12
    }
    serial = DateSerial(year, month, day);
    return true;
  }
  return false;
}

}  // namespace model
