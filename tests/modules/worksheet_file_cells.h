// The cells of a worksheet as record bytes, for the worksheet file tests:
// what a save and a retrieve must keep.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "model/cell_record.h"
#include "model/worksheet.h"

namespace modules {

// Every cell of a worksheet as its record bytes, the formula links left out
// (they are memory handles of one run).
inline std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>> CellBytes(model::Worksheet& ws) {
  std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>> cells;
  ws.cells.ForEachCell([&](model::CellAddress a, model::RecordHandle h) {
    const std::uint8_t* r = ws.cells.MapRecord(h);
    std::vector<std::uint8_t> bytes(r, r + model::RecordSize(r));
    if (model::IsFormulaKind(bytes[0]))
      std::fill(bytes.begin() + model::kNextLinkOffset, bytes.begin() + model::kOwnAddressOffset, std::uint8_t{0});
    cells[{a.axis1, a.axis2, a.axis3}] = bytes;
  });
  return cells;
}

}  // namespace modules
