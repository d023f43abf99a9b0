// Date and time functions on date serial numbers.
#include <cmath>

#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/guarded.h"
#include "model/date_serial.h"

namespace formula {

using real::Real;

namespace {

// Rounds an argument half away from zero; false when it is negative or not
// below `limit` (the date and time functions take only such arguments).
bool SmallArgument(Real x, int limit, int& out) {
  const double v = x.ToDouble();
  const double rounded = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  if (!(v < limit) || rounded < 0) return false;
  out = static_cast<int>(rounded);
  return true;
}

Real TimeFraction(int hour, int minute, int second) {
  return Real::FromInt(3600L * hour + 60L * minute + second) / Real::FromInt(86400);
}

Real NowSerial(Evaluator& e) {
  const DateTime now = e.Now();
  std::int32_t serial = 0;
  model::SerialOfDate(now.year - model::kBaseYear, now.month, now.day, serial);
  return Real::FromInt(serial) + TimeFraction(now.hour, now.minute, now.second);
}

// Year (offset from 1900, any size), month and day of any value taken as a
// serial number: its whole part after a nudge of 1E-7, sign dropped; below
// day 1 it is day 0 of January 1900.
struct SerialDate {
  double year = 0;
  int month = 1;
  int day = 0;
};

SerialDate SplitSerial(Real x) {
  const double t = std::fabs(std::trunc((x + Limit1EMinus7()).ToDouble()));
  // The cycle g = (t - 1) div 1461 and the day within it; fmod keeps that
  // day exact (1..1461) however large t is.
  double cycle = 0;
  int day = 0;
  if (t >= 1) {
    const double r = std::fmod(t - 1, model::kDaysPerCycle);
    day = static_cast<int>(r) + 1;
    cycle = (t - 1 - r) / model::kDaysPerCycle;
  }
  const model::SplitDate split = model::SplitCycleDay(day);
  return {4 * cycle + split.year, split.month, split.day};
}

// Hour, minute and second (which can be 60) of the time-of-day fraction.
struct SplitTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

SplitTime SplitTimeOfDay(Real x) {
  const Real f = real::Abs(real::Frac(x));
  const Real hours = f * Real::FromInt(24);
  const Real minutes = real::Frac(hours) * Real::FromInt(60);
  const Real seconds = real::Frac(f * Real::FromInt(1440)) * Real::FromInt(60) + Real::FromDouble(0.5);
  SplitTime s;
  s.hour = static_cast<int>(real::Int(hours).ToDouble());
  s.minute = static_cast<int>(real::Int(minutes).ToDouble());
  s.second = static_cast<int>(real::Int(seconds).ToDouble());
  return s;
}

}  // namespace

void FnNow(Evaluator& e, int) { e.PushNumber(NowSerial(e)); }
void FnToday(Evaluator& e, int) { e.PushNumber(real::Int(NowSerial(e))); }

void FnDate(Evaluator& e, int) {
  const Real d = e.PopNumber();
  const Real m = e.PopNumber();
  const Real y = e.PopNumber();
  int year = 0, month = 0, day = 0;
  std::int32_t serial = 0;
  if (!SmallArgument(y, 200, year) || !SmallArgument(m, 61, month) ||
      !SmallArgument(d, 61, day) || !model::SerialOfDate(year, month, day, serial)) {
    return e.PushError();
  }
  e.PushNumber(Real::FromInt(serial));
}

void FnTime(Evaluator& e, int) {
  const Real s = e.PopNumber();
  const Real m = e.PopNumber();
  const Real h = e.PopNumber();
  int hour = 0, minute = 0, second = 0;
  if (!SmallArgument(h, 200, hour) || !SmallArgument(m, 61, minute) ||
      !SmallArgument(s, 61, second)) {
    return e.PushError();
  }
  e.PushNumber(TimeFraction(hour, minute, second));
}

void FnYear(Evaluator& e, int) { e.PushNumber(Real::FromDouble(SplitSerial(e.PopNumber()).year)); }
void FnMonth(Evaluator& e, int) { e.PushNumber(Real::FromInt(SplitSerial(e.PopNumber()).month)); }
void FnDay(Evaluator& e, int) { e.PushNumber(Real::FromInt(SplitSerial(e.PopNumber()).day)); }
void FnHour(Evaluator& e, int) { e.PushNumber(Real::FromInt(SplitTimeOfDay(e.PopNumber()).hour)); }
void FnMinute(Evaluator& e, int) {
  e.PushNumber(Real::FromInt(SplitTimeOfDay(e.PopNumber()).minute));
}
void FnSecond(Evaluator& e, int) {
  e.PushNumber(Real::FromInt(SplitTimeOfDay(e.PopNumber()).second));
}

}  // namespace formula
