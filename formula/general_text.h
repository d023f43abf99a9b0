// The "General" number form: fixed notation with up to ten decimals and the
// trailing zeros dropped, or the exponent form when that does not fit.
#pragma once

#include <string>

#include "real/real.h"

namespace formula {

// `GeneralText` of v in at most n characters where possible (the result can
// be longer; the caller then shows asterisks), with `decimal` as separator.
std::string GeneralText(real::Real v, int n, char decimal = '.');

// A text that reads back as exactly v, for texts that are edited and stored
// again (formula constants, the contents of a number cell): the general form
// in n characters when it reads back as v; otherwise the shortest fixed form
// of at most n characters that does, or else the shortest exponent form.
std::string ExactNumberText(real::Real v, int n, char decimal = '.');

}  // namespace formula
