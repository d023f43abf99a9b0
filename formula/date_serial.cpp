/*
 * Converts calendar dates to day serials and back, and splits a serial's fraction into clock time.
 * Both date directions share one table of days before each month and count every fourth year from
 * year 0 as leap, so they must change together. No state is kept between calls.
 */
#include "formula/date_serial.h"

#include <cmath>

#include "formula/guarded.h"

namespace formula {
namespace {

constexpr int kCumulative[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

constexpr int kDaysPerCycle = 1461;  // four years, the first a leap year

}  // namespace

int CumulativeDays(bool leap, int month) {
  if (month < 1 || month > 13) return 0;
  return kCumulative[leap ? 1 : 0][month - 1];
}

bool DateSerial(int year, int month, int day, long& serial) {
  if (year < 0 || month < 1 || month > 13) return false;
  const bool leap = year % 4 == 0;
  if (year == 0) {
    serial = CumulativeDays(leap, month) + day;
  } else {
    // The final 1 is the leap day of year 0; (year - 1) / 4 adds those of later years already
    // over. For 1 January of year 1: 365 + 0 + 1 + 0 + 1 = 367.
    serial = 365L * year + (year - 1) / 4 + day + CumulativeDays(leap, month) + 1;
  }
  return true;
}

SplitDate SplitSerial(real::Real x) {
  const double t = std::fabs(std::trunc((x + Limit1EMinus7()).ToDouble()));
  // g = (t - 1) div 1461 and h = t - 1461 g, the day within the cycle; fmod
  // keeps h exact (1..1461) however large t is.
  double g = 0;
  double h = 0;
  if (t >= 1) {
    const double r = std::fmod(t - 1, kDaysPerCycle);
    h = r + 1;
    g = (t - 1 - r) / kDaysPerCycle;
  }
  SplitDate d;
  bool leap = false;
  int day_of_year = 0;
  if (h <= 366) {
    d.year = 4 * g;
    leap = true;
    day_of_year = static_cast<int>(h);
  } else if (h <= 731) {
    d.year = 4 * g + 1;
    day_of_year = static_cast<int>(h - 366);
  } else if (h <= 1096) {
    d.year = 4 * g + 2;
    day_of_year = static_cast<int>(h - 731);
  } else {
    d.year = 4 * g + 3;
    day_of_year = static_cast<int>(h - 1096);
  }
  // The strict comparison keeps a month's last day in that month: leap day 60 stops at month 2,
  // giving day 29.
  int m = 1;
  while (m < 12 && CumulativeDays(leap, m + 1) < day_of_year) ++m;
  d.month = m;
  d.day = day_of_year - CumulativeDays(leap, m);
  return d;
}

SplitTime SplitTimeOfDay(real::Real x) {
  const real::Real f = real::Abs(real::Frac(x));
  const real::Real hours = f * real::Real::FromInt(24);
  const real::Real minutes = real::Frac(hours) * real::Real::FromInt(60);
  // Only seconds are rounded, with no carry into the minute, so 59.7 becomes 60.
  const real::Real seconds =
      real::Frac(f * real::Real::FromInt(1440)) * real::Real::FromInt(60) +
      real::Real::FromDouble(0.5);
  SplitTime s;
  s.hour = static_cast<int>(real::Int(hours).ToDouble());
  s.minute = static_cast<int>(real::Int(minutes).ToDouble());
  s.second = static_cast<int>(real::Int(seconds).ToDouble());
  return s;
}

}  // namespace formula
