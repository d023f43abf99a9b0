// Reading a 1-2-3 worksheet file (WKS or WK1) into a cell sink: labels
// with their prefixes, numbers with the formats that map, formulas
// translated into ours with the values the file stored for them, column
// widths and range names. The file is one page: its A1 lands on the
// sink's origin.
//
// Nothing is dropped in silence: a formula we cannot express keeps its
// value, a damaged record is skipped, a file cut short is read up to the
// break, and each of these is noted for the import report.
#pragma once

#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"

namespace exchange {

struct LotusReadOptions {
  // Our lookup and index functions read rows and columns as 1-2-3 does
  // only in the front view; in the others formulas using them keep their
  // values.
  bool front_view = true;
};

// Returns 0 when the file was read (in part when the notes say so, or up
// to where the sink stopped the import), or kUnreadableFileError when it
// is no 1-2-3 worksheet.
int ReadLotusFile(std::string_view bytes, const LotusReadOptions& options, CellSink& sink);

}  // namespace exchange
