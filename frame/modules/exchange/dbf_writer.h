// Writing a block as a dBase file: the block's first row gives the field
// names (at most ten characters of letters, digits and "_", made unique),
// each row below it a record. Each field's type comes from its whole column:
// L when every value is TRUE or FALSE (T, F), D when every value is a number
// in a date format, N when every value is a number (sized so that every
// value fits exactly), C otherwise, as wide as its longest text. Type 2
// writes a dBase III file (at most 128 fields), type 3 a dBase IV file (at
// most 255); both declare code page 437. DBF has no pages: a block over
// several pages writes its first and says so in the report.
#pragma once

#include <string>

#include "frame/modules/exchange/cell_exchange.h"

namespace exchange {

// Returns 0 with the file in `out`, kExportLimitError when the block has
// more columns than the version allows or records would be too long
// (nothing is written then), or kExchangeCancelled.
int WriteDbfFile(CellSource& source, int type, std::string& out);

}  // namespace exchange
