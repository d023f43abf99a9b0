#include "model/date_serial.h"

#include <array>
#include <ctime>

namespace model {
namespace {

// Days before each month, indexed by month 1..12 and by 13 for the whole
// year; index 0 is unused.
constexpr std::array<std::array<int, 14>, 2> kDaysBefore{{
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
}};

constexpr bool IsMonth(int month) { return month >= 1 && month <= kMonthsPerYear; }

int DaysBefore(int year, int month) {
  return kDaysBefore[IsLeapYear(year) ? 1 : 0][static_cast<std::size_t>(month)];
}

}  // namespace

int DaysInMonth(int year, int month) {
  if (!IsMonth(month)) {
    return 0;
  }
  return DaysBefore(year, month + 1) - DaysBefore(year, month);
}

bool SerialOfDate(int year, int month, int day, std::int32_t& serial) {
  if (year < 0 || month < 1 || month > kMonthsPerYear + 1) {
    return false;
  }
  serial = DaysBefore(year, month) + day;
  if (year > 0) {
    serial += 365 * year + (year - 1) / 4 + 1;
  }
  return true;
}

std::int32_t DateSerial(int year, int month, int day) {
  std::int32_t serial = 0;
  return IsMonth(month) && SerialOfDate(year, month, day, serial) ? serial : 0;
}

SplitDate SplitCycleDay(int day) {
  SplitDate result;
  int day_of_year = day;
  if (day_of_year > 366) {
    day_of_year -= 366;
    result.year = 1 + (day_of_year - 1) / 365;
    day_of_year -= 365 * (result.year - 1);
  }
  int month = 1;
  while (month < kMonthsPerYear && DaysBefore(result.year, month + 1) < day_of_year) {
    ++month;
  }
  result.month = month;
  result.day = day_of_year - DaysBefore(result.year, month);
  return result;
}

SplitDate SplitDateSerial(std::int32_t serial) {
  if (serial < 1) {
    return SplitDate{};
  }
  const int cycle = (serial - 1) / kDaysPerCycle;
  SplitDate result = SplitCycleDay(serial - kDaysPerCycle * cycle);  // day 1..1461 of the cycle
  result.year += 4 * cycle;
  return result;
}

CalendarDate SystemDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + kBaseYear, local.tm_mon + 1, local.tm_mday};
}

CalendarDate Today(const DateClock& clock) { return clock ? clock() : SystemDate(); }

}  // namespace model
