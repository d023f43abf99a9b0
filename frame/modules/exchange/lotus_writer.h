// Writing the first page of a block as a 1-2-3 worksheet file (WKS or
// WK1): numbers, labels with their prefixes, formulas translated into the
// 1-2-3 byte code with the values last computed, the formats that map,
// column widths and the range names inside the block.
//
// A 1-2-3 sheet has one page of 256 columns: the report says which page was
// written, and lists each cell left out (past column IV) and each formula
// written as its value because 1-2-3 cannot express it.
#pragma once

#include <string>

#include "frame/modules/exchange/cell_exchange.h"
#include "frame/modules/exchange/lotus_records.h"
#include "model/cell_types.h"

namespace exchange {

struct LotusWriteOptions {
  LotusFileType type = LotusFileType::kWk1;
  // The view whose columns and rows become the sheet's.
  model::View view = model::View::Front;
};

// The whole file in `out`. Returns 0, or kExchangeCancelled when the walk
// of the block was stopped (Esc); `out` is then of no use.
int WriteLotusFile(CellSource& source, const LotusWriteOptions& options, std::string& out);

}  // namespace exchange
