// The header and footer lines of a printed page. In their text "#" stands
// for the page number and "@" for the date of the print (as 22-Dec-26), and
// "|" divides the text into a part set at the left, one centred and one set
// at the right of the line: "Sales|Page #|@".
#pragma once

#include <string>
#include <string_view>

#include "formula/evaluator.h"

namespace print {

inline constexpr char kPageNumberField = '#';
inline constexpr char kDateField = '@';
inline constexpr char kPartDivider = '|';

// The date as the header and footer show it.
std::string HeaderDateText(const formula::DateTime& date);

// The line for `text` on page `page`, `width` columns wide (blanks at its
// end removed). A line whose parts do not fit keeps the left part whole and
// cuts what follows at the width.
std::string HeaderFooterLine(std::string_view text, int page, const formula::DateTime& date, int width);

}  // namespace print
