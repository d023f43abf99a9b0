// Writing a block as comma- or tab-separated text (RFC 4180, UTF-8, CRLF):
// one line per row, fields quoted when they hold the separator, a double
// quote, a line end or blanks at either end. Numbers are written so that
// they read back as the same value; numbers in a date format as ISO dates;
// formulas as their values (the report counts them); labels without their
// prefix. The pages of a block follow one another, each after a line that
// holds only a form feed. A row ends after its last cell.
#pragma once

#include <string>

#include "frame/modules/exchange/cell_exchange.h"

namespace exchange {

// Returns 0 with the file in `out` (what `pieces` was not given of it), or
// kExchangeCancelled.
int WriteDelimitedText(CellSource& source, char separator, std::string& out, const TextPieces& pieces = {});

}  // namespace exchange
