// Reading fixed-width text (a PRN file, a report printed to a file): every
// line is cut into fields at the same character positions. When the first
// line that is not blank is a heading (no word of it reads as a number),
// a field starts where each of its words starts; otherwise the fields are
// the runs of positions that are not blank in every line, so that numbers
// aligned to the right of their column stay whole. Tabs count to the next
// multiple of 8; a line of one form feed starts the next page.
#pragma once

#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/text_encoding.h"

namespace exchange {

// Returns 0, or kUnreadableFileError when the bytes are no text.
int ReadFixedWidthText(std::string_view bytes, TextEncoding encoding, CellSink& sink);

}  // namespace exchange
