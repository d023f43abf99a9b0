// Reading dBase files (dBase III and IV, and the later versions' common
// types): the field names become the first row, each live record a row
// below it. C fields are labels, N and F numbers, D dates (with the date
// format), L 1 and 0; blank fields leave their cells empty; deleted records
// are passed over. The header's own lengths are honoured (the header may end
// early, records may carry more than their fields). Text is read in the
// code page the language-driver byte names, else code page 437 (or the one
// chosen: UTF-8 when asked for or when the text is well-formed UTF-8).
#pragma once

#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/text_encoding.h"

namespace exchange {

// Returns 0 (what could not be read is noted), or kUnreadableFileError for
// bytes that are no dBase file (nothing is imported then).
int ReadDbfFile(std::string_view bytes, TextEncoding encoding, CellSink& sink);

}  // namespace exchange
