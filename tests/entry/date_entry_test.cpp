// Typed text read as a date, and the serial day numbers behind it.
#include <gtest/gtest.h>

#include "model/date_entry.h"
#include "model/date_serial.h"

namespace model {
namespace {

const DateClock kIn1993 = [] { return CalendarDate{1993, 6, 15}; };

struct DateCase {
  const char* text;
  bool ok;
  int year;  // offset from 1900
  int month;
  int day;
};

// The current year is 1993 in every case.
const DateCase kDateCases[] = {
    {"7-Jan-87", true, 87, 1, 7},       // pattern 1
    {"17-jan-87", true, 87, 1, 17},     // 2
    {"17-JAN", true, 93, 1, 17},        // 3
    {"7-feb", true, 93, 2, 7},          // 4
    {"Mar-87", true, 87, 3, 1},         // 5
    {"1/7/87", true, 87, 1, 7},         // 6: month first
    {"1/17/87", true, 87, 1, 17},       // 7
    {"12/7/87", true, 87, 12, 7},       // 8
    {"12/17/01", true, 1, 12, 17},      // 9: two digits as they are
    {"7-Jan-1987", true, 87, 1, 7},     // 10
    {"17-JAN-1987", true, 87, 1, 17},   // 11
    {"Dec-2001", true, 101, 12, 1},     // 12
    {"1/7/1987", true, 87, 1, 7},       // 13
    {"1/17/1900", true, 0, 1, 17},      // 14
    {"12/7/2050", true, 150, 12, 7},    // 15
    {"02/29/1900", true, 0, 2, 29},     // 16: 1900 is a leap year here
    {"1/7", true, 93, 1, 7},            // 17
    {"1/17", true, 93, 1, 17},          // 18
    {"12/7", true, 93, 12, 7},          // 19
    {"12/17", true, 93, 12, 17},        // 20
    {"1.7.87", true, 87, 1, 7},         // "." reads as "/"
    {"13-Xyz-87", false, 0, 0, 0},      // no such month name
    {"31/45/87", false, 0, 0, 0},       // month 45: no read past the table
    {"00/10/87", false, 0, 0, 0},       // month 0
    {"2/30/88", false, 0, 0, 0},        // a day the month does not have
    {"2/29/89", false, 0, 0, 0},
    {"2/29/88", true, 88, 2, 29},
    {"0-Jan-87", false, 0, 0, 0},       // day 0
    {"1/1/1899", false, 0, 0, 0},       // four-digit years start at 1900
    {"17-Jan-87 ", false, 0, 0, 0},     // exactly the pattern's length
    {"17-Jan-987", false, 0, 0, 0},
    {"1-7-87", false, 0, 0, 0},         // "-" only around month names
    {"", false, 0, 0, 0},
    {"Total", false, 0, 0, 0},
};

TEST(ParseDateText, TableOfEntries) {
  for (const DateCase& c : kDateCases) {
    std::int32_t serial = -1;
    EXPECT_EQ(ParseDateText(c.text, serial, kIn1993), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(serial, DateSerial(c.year, c.month, c.day)) << c.text;
    } else {
      EXPECT_EQ(serial, 0) << c.text;
    }
  }
}

TEST(ParseDateText, CurrentYearComesFromTheClock) {
  std::int32_t serial = 0;
  ASSERT_TRUE(ParseDateText("1/7", serial, [] { return CalendarDate{2024, 1, 1}; }));
  EXPECT_EQ(SplitDateSerial(serial).year, 124);
  // Without a clock the machine's date is used.
  ASSERT_TRUE(ParseDateText("1/7", serial));
  EXPECT_EQ(SplitDateSerial(serial).year + kBaseYear, SystemDate().year);
}

TEST(DateSerial, KnownDays) {
  EXPECT_EQ(DateSerial(0, 1, 1), 1);
  EXPECT_EQ(DateSerial(0, 2, 29), 60);
  EXPECT_EQ(DateSerial(0, 3, 1), 61);
  EXPECT_EQ(DateSerial(1, 1, 1), 367);
  EXPECT_EQ(DateSerial(4, 1, 1), 1462);
  EXPECT_EQ(DateSerial(87, 1, 17), 31794);
  EXPECT_EQ(DateSerial(100, 1, 1), 36526);
  // Months outside the table give 0 instead of reading past it.
  EXPECT_EQ(DateSerial(87, 0, 1), 0);
  EXPECT_EQ(DateSerial(87, 13, 1), 0);
  EXPECT_EQ(DaysInMonth(87, 13), 0);
}

TEST(DateSerial, MonthThirteenIsJanuaryOfTheNextYear) {
  std::int32_t serial = -1;
  ASSERT_TRUE(SerialOfDate(87, 13, 1, serial));
  EXPECT_EQ(serial, DateSerial(88, 1, 1));
  ASSERT_TRUE(SerialOfDate(0, 13, 0, serial));
  EXPECT_EQ(serial, DateSerial(0, 12, 31));
  ASSERT_TRUE(SerialOfDate(3, 3, 0, serial));
  EXPECT_EQ(serial, DateSerial(3, 2, 28));
  serial = -1;
  EXPECT_FALSE(SerialOfDate(87, 14, 1, serial));
  EXPECT_FALSE(SerialOfDate(87, 0, 1, serial));
  EXPECT_FALSE(SerialOfDate(-1, 1, 1, serial));
  EXPECT_EQ(serial, -1);
}

TEST(DateSerial, SplitIsTheInverseForEveryDayOfTwoCenturies) {
  std::int32_t expected = 1;
  for (int year = 0; year < 200; ++year) {
    for (int month = 1; month <= kMonthsPerYear; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day, ++expected) {
        ASSERT_EQ(DateSerial(year, month, day), expected) << year << '/' << month << '/' << day;
        const SplitDate split = SplitDateSerial(expected);
        ASSERT_EQ(split.year, year);
        ASSERT_EQ(split.month, month);
        ASSERT_EQ(split.day, day);
      }
    }
  }
}

}  // namespace
}  // namespace model
