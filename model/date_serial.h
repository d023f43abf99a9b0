// Date serial numbers: day 1 is 1 January 1900, and every year whose offset
// from 1900 is divisible by 4 counts as a leap year, 1900 included (so
// 29 February 1900 is day 60). Years are given as offsets from 1900.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace model {

inline constexpr int kMonthsPerYear = 12;
inline constexpr int kBaseYear = 1900;

inline constexpr std::array<std::string_view, kMonthsPerYear> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr bool IsLeapYear(int year) { return year % 4 == 0; }

// Days in `month` (1..12) of `year`; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// The serial of day `day` of `month` of `year` (offset from 1900, at least
// 0), for a month 1..13 (13 is the first month of the next year). The day
// is not checked against the month: day 0 is the last day of the month
// before, day 32 runs into the next. False for a negative year or a month
// outside 1..13.
bool SerialOfDate(int year, int month, int day, std::int32_t& serial);

// SerialOfDate for a month 1..12; any other month gives 0, never a read
// outside the month table.
std::int32_t DateSerial(int year, int month, int day);

// The inverse of DateSerial for serials from 1 on.
struct SplitDate {
  int year = 0;   // offset from 1900
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};
SplitDate SplitDateSerial(std::int32_t serial);

// Days in a cycle of four years, the first a leap year.
inline constexpr int kDaysPerCycle = 4 * 365 + 1;

// Day `day` (0..1461) of a four-year cycle as the year within the cycle
// (0..3, 0 the leap year), month and day; day 0 is day 0 of January.
SplitDate SplitCycleDay(int day);

// A calendar date with the year in full, as a clock reads it.
struct CalendarDate {
  int year = kBaseYear;
  int month = 1;
  int day = 1;
};

// Where "today" comes from. An empty clock reads the machine's local date.
using DateClock = std::function<CalendarDate()>;
CalendarDate SystemDate();
CalendarDate Today(const DateClock& clock);

}  // namespace model
