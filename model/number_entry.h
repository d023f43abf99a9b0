// Reading a typed entry as a number.
#pragma once

#include <string_view>

#include "real/real.h"

namespace model {

// Reads the whole of `text` as a decimal number: optional sign, digits, an
// optional decimal separator with fraction digits, an optional exponent ("E"
// or "e", optional sign, digits). `decimal` is the configured decimal
// separator ("." or ","); when it is "," a "." is not accepted, and
// thousands separators are never accepted. A leading separator may stand
// without a whole part (".5", "-.5").
// Returns 0 when the text is a number (`value` set), otherwise the 1-based
// position in `text` of the first character that does not fit (the length + 1
// when the text ends too early); `value` is then zero.
int ParseNumberText(std::string_view text, real::Real& value, char decimal = '.');

// The largest magnitude an entry may have and still be taken as a number:
// 1E37, the 48-bit real FB BB 1A C2 BD 70.
inline constexpr real::Real kLargestEntryNumber =
    real::Real::FromByteArray({0xFB, 0xBB, 0x1A, 0xC2, 0xBD, 0x70});

}  // namespace model
