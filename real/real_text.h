#pragma once
// Decimal text of the 48-bit real.

#include <string>
#include <string_view>

#include "real/real.h"

namespace real {

// The most significant digits that the 48-bit format always gives back as
// typed; the writers never show more.
inline constexpr int kSignificantDigits = 11;

// Reads a whole text in the decimal real syntax
//   [+|-] digits [ "." [digits] ] [ ("E"|"e") [+|-] digits ]
// with no blanks. Returns 0 when the whole text was taken, otherwise the
// 1-based position of the first character that does not fit the syntax
// (length + 1 when the text ends too early); `value` is then zero. The value
// is the nearest 48-bit real to the exact decimal (ties to even); magnitudes
// beyond the format saturate, magnitudes below it become zero.
int ReadReal(std::string_view text, Real& value);

// Fixed notation: an optional "-", the whole digits (at least "0") and, when
// decimals > 0, "." and exactly `decimals` digits. The exact value is rounded
// half away from zero to whichever is coarser of `decimals` decimals and 11
// significant digits; digits past the 11th significant one are written as 0.
// A value that rounds to zero has no "-". Decimals are taken from 0 to 127.
std::string FixedText(Real x, int decimals);
// The same text, always from the exact decimal expansion. FixedText takes a
// shorter way in whole-number arithmetic where it can; tests compare the two.
std::string ExactFixedText(Real x, int decimals);

// Exponent form: an optional "-", one digit, "." and `decimals` digits (no
// "." when decimals is 0), "E", the exponent's sign and at least two exponent
// digits, e.g. "-1.2346E+03". Rounded like FixedText, to 1 + decimals
// significant digits or 11, whichever is fewer. Zero is "0.00E+00".
std::string ExponentText(Real x, int decimals);

}  // namespace real
