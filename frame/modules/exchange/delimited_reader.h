// Reading comma- and tab-separated text (RFC 4180): fields in double quotes
// may hold separators, line ends and doubled quotes; lines end with LF,
// CRLF or CR; a UTF-8 byte-order mark is passed over. A line that holds
// nothing but a form feed starts the next page (as the text export writes
// the pages of a block). Each field is entered as text_field.h says.
#pragma once

#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/text_encoding.h"

namespace exchange {

// Returns 0, or kUnreadableFileError when the bytes are no text (nothing is
// imported then).
int ReadDelimitedText(std::string_view bytes, char separator, TextEncoding encoding, CellSink& sink);

}  // namespace exchange
