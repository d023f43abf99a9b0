// Date serial numbers: day 1 is 1 January 1900, every year whose offset from
// 1900 is divisible by 4 is a leap year (1900 included); the fraction is the
// time of day. Used by the date functions, date entry and the date formats.
#pragma once

#include "real/real.h"

namespace formula {

// Days before month m (1..13; 13 gives the year's length) in a common or a
// leap year; 0 for a month outside 1..13.
int CumulativeDays(bool leap, int month);

// The serial number of a date; year is the offset from 1900 (0..199), month
// 1..13, day any whole number. False when month is outside 1..13 or the
// year is negative.
bool DateSerial(int year, int month, int day, long& serial);

// Year (offset from 1900), month and day of a serial number, the exact
// inverse of DateSerial. Any value is accepted.
struct SplitDate {
  double year = 0;
  int month = 1;
  int day = 0;
};
SplitDate SplitSerial(real::Real serial);

// Hour, minute and second of the time-of-day fraction of x.
struct SplitTime {
  int hour = 0;
  int minute = 0;
  int second = 0;  // can be 60
};
SplitTime SplitTimeOfDay(real::Real x);

}  // namespace formula
