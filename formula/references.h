// Reference syntax: cell addresses, blocks and range names, read from formula
// text and written back into it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formula/sheet_types.h"

namespace formula {

struct RangeName {
  std::string_view name;  // upper case, at most 10 characters
  CellAddress first;
  CellAddress last;
};

// The currently selected range-name list, visited in list (ascending name)
// order; the visitor returns false to stop.
class RangeNames {
 public:
  virtual ~RangeNames() = default;
  virtual void Visit(const std::function<bool(const RangeName&)>& visit) const = 0;
};

// What address text depends on: the view that maps axes to column, row and
// page, the cell pointer (its page is the default page), and the names.
struct ReferenceContext {
  int view = 1;
  CellAddress cell_pointer;
  const RangeNames* names = nullptr;
};

// Absolute flags: bit i set = axis i+1 absolute.
inline constexpr std::uint8_t kAllAbsolute = 7;

struct ParsedReference {
  int kind = 0;  // 1 single cell, 2 block
  CellAddress corner[2];
  std::uint8_t flags[2] = {0, 0};
  int used = 0;  // characters taken from the text
};

// Reads a reference at text[start] (0-based). Returns 0 and fills `out` on
// success; otherwise the 0-based index of the failing character. The corners
// come back as typed (targets, not yet relative to any cell, not ordered).
int ReadReference(std::string_view text, std::size_t start, const ReferenceContext& context,
                  ParsedReference& out);

// Column letters of a coordinate: A..Z, then AA.. up to SR for 511.
std::string ColumnLetters(int column);

// Resolves a stored coordinate against the own coordinate: relative offsets
// are added and a negative sum has 512 added.
inline int ResolveCoordinate(int stored, bool absolute, int own) {
  if (absolute) return stored;
  int sum = stored + own;
  if (sum < 0) sum += kAxisPositions;
  return sum;
}
CellAddress ResolveAddress(const CellAddress& stored, std::uint8_t flags, const CellAddress& own);

// Text of one address: "$" per absolute part, column letters, row, ";",
// page (all under the view). `flags` only decides the "$" signs.
std::string AddressText(const CellAddress& target, std::uint8_t flags, int view);

// Text of a cell (single) or block reference from stored corners: a range
// name whose corners match the resolved ones is shown instead.
std::string ReferenceText(const CellAddress stored[2], const std::uint8_t flags[2], bool block,
                          const CellAddress& own, const ReferenceContext& context);

}  // namespace formula
