// Writing a block as DIF: the TABLE, VECTORS (columns), TUPLES (rows) and
// DATA header, then one tuple per row of the block's first page, every
// column of the block a value: numbers (and the values of formulas) as
// "0,number" V, labels and text results as quoted strings with doubled
// quotes, empty cells as empty strings, error values as ERROR. Text is
// UTF-8 and lines end with CRLF. DIF has no pages: a block over several
// pages writes its first and says so in the report.
#pragma once

#include <string>

#include "frame/modules/exchange/cell_exchange.h"

namespace exchange {

// Returns 0 with the file in `out`, or kExchangeCancelled.
int WriteDifText(CellSource& source, std::string& out);

}  // namespace exchange
