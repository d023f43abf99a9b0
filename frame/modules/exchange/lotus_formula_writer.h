// Our compiled formula (the postfix token stream of a formula cell) into
// 1-2-3 formula byte code, token by token: both forms are postfix, so the
// order of operations carries over as it is, parentheses included.
//
// References become 1-2-3 cells relative to the exported page's first
// corner; each corner keeps its own absolute and relative parts. What 1-2-3
// cannot express (a function it lacks, a reference to another page or past
// its last column, the substitution value, a string constant in a WKS file)
// gives no code but the reason, and the cell is written as its value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/modules/exchange/lotus_records.h"
#include "model/cell_types.h"

namespace exchange {

struct LotusExportPlace {
  model::View view = model::View::Front;
  model::CellAddress origin;  // the worksheet cell written as 1-2-3's A1
  LotusFileType type = LotusFileType::kWk1;
};

struct LotusCodeResult {
  bool translated = false;
  std::vector<std::uint8_t> code;  // ends with the end opcode
  std::string problem;
};

// `record` is a formula cell record (kinds 4, 5, 8) stored at `own`.
LotusCodeResult LotusFormulaCode(const std::uint8_t* record, model::CellAddress own, const LotusExportPlace& place);

}  // namespace exchange
