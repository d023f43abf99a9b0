// Numbers written for other programs: the shortest decimal text that reads
// back as the same 48-bit real (whole numbers as plain digits), and dates
// as ISO text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "real/real.h"

namespace exchange {

// Appends the text; "." is the decimal point, "E" the exponent letter.
void AppendNumberText(std::string& out, real::Real value);
std::string NumberText(real::Real value);

// Reads a plain decimal, as a file of numbers holds them by the million:
// an optional "-", digits with `decimal` among them or before them, at most
// 15 significant digits in all, nothing else. True with the nearest 48-bit
// real (the value ReadReal gives); false for any other text, and for the
// few values that lie too near the middle between two 48-bit reals to be
// decided this way (ReadReal decides those).
bool ReadPlainNumber(std::string_view text, char decimal, real::Real& value);

// Appends "YYYY-MM-DD" for a whole date serial that names a real day (the
// serial 60, the 29 February 1900 that never was, does not) and returns
// true; false (nothing appended) otherwise.
bool AppendIsoDate(std::string& out, real::Real value);

}  // namespace exchange
