// Entering typed text that is not a formula into a cell record: a number, a
// date (in cells formatted as dates) or a label with its alignment prefix.
// Formulas ("=" ...) are compiled by the formula engine, which calls this
// for every other text.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/date_serial.h"

namespace model {

// The prefix that makes a label repeat across its column.
inline constexpr char kRepeatPrefix = '\\';
// True for the four characters that can start a label as its prefix.
bool IsLabelPrefix(char c);

// Date formats of a cell's own format code (bits 0-6 of the format byte).
inline constexpr std::uint8_t kFirstDateFormat = 10;
inline constexpr std::uint8_t kLastDateFormat = 14;

struct EntryOptions {
  char decimal = '.';        // configured decimal separator
  char labelPrefix = '\'';   // prefix for text typed without one
  DateClock clock;           // today, for dates typed without a year
};

// Writes into `record` the cell record for `text` (at most 255 characters),
// keeping the format byte, setup index and decimals the buffer arrives with.
// `record` is a buffer of at least kMaxRecordSize bytes. A cell whose own
// format is a date format takes dates first; then numbers of magnitude up to
// 1E37; anything else becomes a label.
void EnterConstantText(std::string_view text, std::uint8_t* record, const EntryOptions& options);

}  // namespace model
