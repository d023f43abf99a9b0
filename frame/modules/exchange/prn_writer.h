// Writing a block as the screen shows it (a PRN file): one line per row of
// the block, each column as wide as it is, numbers in their formats, labels
// aligned and running on into empty neighbours within the block, trailing
// blanks removed; UTF-8, lines ending in LF, a form feed line between pages.
#pragma once

#include <string>

#include "frame/modules/exchange/cell_exchange.h"

namespace exchange {

// Returns 0 with the file in `out` (what `pieces` was not given of it), or
// kExchangeCancelled.
int WritePrnText(CellSource& source, std::string& out, const TextPieces& pieces = {});

}  // namespace exchange
