// Numbers written for other programs: the shortest decimal text that reads
// back as the same 48-bit real (whole numbers as plain digits), and dates
// as ISO text.
#pragma once

#include <cstdint>
#include <string>

#include "real/real.h"

namespace exchange {

// Appends the text; "." is the decimal point, "E" the exponent letter.
void AppendNumberText(std::string& out, real::Real value);
std::string NumberText(real::Real value);

// Appends "YYYY-MM-DD" for a whole date serial that names a real day (the
// serial 60, the 29 February 1900 that never was, does not) and returns
// true; false (nothing appended) otherwise.
bool AppendIsoDate(std::string& out, real::Real value);

}  // namespace exchange
