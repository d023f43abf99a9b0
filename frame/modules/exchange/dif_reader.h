// Reading DIF, the data interchange format: a header of TABLE, VECTORS,
// TUPLES and DATA items, then one tuple per row, each opened by BOT and the
// whole closed by EOD. A value is two lines: "0,number" with an indicator
// (V, NA, ERROR, TRUE, FALSE) or "1,0" with a quoted string. Vectors are
// columns and tuples rows, as the spreadsheets that write DIF today have it.
#pragma once

#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/text_encoding.h"

namespace exchange {

// Returns 0 (what could not be read is noted), or kUnreadableFileError when
// the bytes do not start as DIF does (nothing is imported then).
int ReadDifText(std::string_view bytes, TextEncoding encoding, CellSink& sink);

}  // namespace exchange
