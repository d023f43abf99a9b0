// Reference syntax of formulas: cell addresses, blocks and range names, read
// from formula text and written back into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formula/sheet_types.h"
#include "model/range_names.h"

namespace formula {

// What address text depends on: the view that maps axes to column, row and
// page, the cell pointer (its page is the default page), and the selected
// range-name list (may be null).
struct ReferenceContext {
  View view = View::Front;
  CellAddress cell_pointer;
  const model::RangeNames* names = nullptr;
};

struct ParsedReference {
  int kind = 0;  // 1 single cell, 2 block
  CellAddress corner[2];
  std::uint8_t flags[2] = {0, 0};
  int used = 0;  // characters taken from the text
};

// Reads a reference at text[start] (0-based). Returns 0 and fills `out` on
// success; otherwise the 0-based index of the failing character (never 0).
// The corners come back as typed: targets, not ordered, not yet relative.
int ReadReference(std::string_view text, std::size_t start, const ReferenceContext& context,
                  ParsedReference& out);

// Resolves stored coordinates against the own address: relative offsets are
// added, and a negative sum has 512 added.
inline CellAddress ResolveAddress(const CellAddress& stored, std::uint8_t flags,
                                  const CellAddress& own) {
  return model::ResolveAddress(stored, own, flags);
}

// Text of a cell (single) or block reference from stored corners: a range
// name whose corners match the resolved ones is shown instead where the
// name reads back as the same reference ("$" flags included); a block is
// always written with "..", even when its corners are the same cell.
std::string ReferenceText(const CellAddress stored[2], const std::uint8_t flags[2], bool block,
                          const CellAddress& own, const ReferenceContext& context);

}  // namespace formula
