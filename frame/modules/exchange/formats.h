// The reader and writer of each file type, in one table. A type whose
// reader or writer is not part of this build has none here, and importing
// or exporting it gives error 85 instead of a result that is not one. Our
// own worksheet (type 6) goes through the worksheet file, not this table.
#pragma once

#include <string>
#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/text_encoding.h"
#include "model/cell_types.h"

namespace exchange {

struct FormatOptions {
  std::string_view file_name;  // its extension chooses the flavour of text
  int type = 5;
  TextEncoding encoding = TextEncoding::kDetect;
  model::View view = model::View::Front;  // whose columns and rows a one-page format takes
};

// Reads the whole file into the sink. Returns 0 (the sink has noted what
// it skipped) or an error number; kExchangeCancelled after Esc.
using FormatReader = int (*)(std::string_view bytes, const FormatOptions& options, CellSink& sink);
// Writes the source's block as the whole file into `out`, a text format
// through `pieces` as it goes. Returns 0 or an error number (the block
// holds what the format cannot: nothing is written then);
// kExchangeCancelled after Esc.
using FormatWriter = int (*)(CellSource& source, const FormatOptions& options, std::string& out,
                             const TextPieces& pieces);

struct FormatEntry {
  int type;
  FormatReader read;
  FormatWriter write;
};

// The entry of a type 0..5, or nullptr.
const FormatEntry* FormatFor(int type);

}  // namespace exchange
