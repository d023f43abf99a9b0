// Date and time functions on date serial numbers.
#include <cmath>

#include "formula/date_serial.h"
#include "formula/evaluator.h"
#include "formula/functions.h"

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
  long serial = 0;
  DateSerial(now.year - 1900, now.month, now.day, serial);
  return Real::FromInt(serial) + TimeFraction(now.hour, now.minute, now.second);
}

}  // namespace

void FnNow(Evaluator& e, int) { e.PushNumber(NowSerial(e)); }
void FnToday(Evaluator& e, int) { e.PushNumber(real::Int(NowSerial(e))); }

void FnDate(Evaluator& e, int) {
  const Real d = e.PopNumber();
  const Real m = e.PopNumber();
  const Real y = e.PopNumber();
  int year = 0, month = 0, day = 0;
  long serial = 0;
  if (!SmallArgument(y, 200, year) || !SmallArgument(m, 61, month) ||
      !SmallArgument(d, 61, day) || !DateSerial(year, month, day, serial)) {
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
