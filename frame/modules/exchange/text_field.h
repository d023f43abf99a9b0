// One field of a text file (CSV, tab-separated, fixed width) on its way
// into a cell: a formula in the common syntax is translated (or kept as a
// label and noted), an ISO date (2024-01-15 or 2024/01/15) becomes a date,
// and everything else is entered as the user would type it. The text of
// the field arrives in the file's encoding and is taken into code page 437
// here, each character it lacks noted.
#pragma once

#include <string>
#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/text_encoding.h"

namespace exchange {

// The date format that imported dates get (mm/dd/yy, the year in four
// digits from 2000 on), and the column width that shows it.
inline constexpr std::uint8_t kImportedDateFormat = 13;
inline constexpr int kImportedDateWidth = 11;

// False when the import must stop. An empty field leaves the cell alone.
bool EnterTextField(CellSink& sink, Position at, std::string_view field, TextEncoding encoding);

// The file's bytes without a UTF-8 byte-order mark, and the encoding to
// read them in (`chosen`, or detected when it is kDetect; a file read as
// code page 437 because it is not UTF-8 throughout is noted, as its
// characters beyond ASCII may not be what its writer meant). False when
// the bytes are no text at all (a NUL byte near the start).
bool PrepareText(std::string_view& bytes, TextEncoding chosen, TextEncoding& encoding, CellSink& sink);

}  // namespace exchange
