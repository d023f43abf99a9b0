// Reading a typed entry as a date, for cells that carry a date format.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/date_serial.h"

namespace model {

// Reads `text` as a date in one of the entry patterns (day-month name-year,
// month name-year, month/day/year, with two- or four-digit years or none, in
// which case the year of `clock`'s today is used; "." may stand for "/").
// The first pattern whose shape the text has decides. True with `serial`
// set when the text is a date. A month name that is none, a month outside
// 1..12, a day that the month does not have, or a four-digit year before
// 1900 make the text no date.
bool ParseDateText(std::string_view text, std::int32_t& serial, const DateClock& clock = {});

}  // namespace model
