// Text forms of addresses and blocks: column letters, 1-based row, ";",
// 1-based page, each part with "$" when absolute, all through the view.
#pragma once

#include <string>
#include <string_view>

#include "model/cell_types.h"

namespace model {

class RangeNames;

// "A".."Z", then two letters: "AA" is 26, "SR" is 511.
std::string ColumnLetters(int column);

// The address as seen in `view`, "$" before each part whose axis is absolute.
std::string AddressText(CellAddress address, View view, AbsoluteFlags flags = 0);

struct AddressReading {
  CellAddress address;
  AbsoluteFlags flags = 0;  // bits of the stored axes written with "$"
  int length = 0;           // characters used
};

// Reads an address at the start of `text` (case does not matter): optional
// "$", one or two letters, optional "$", one to three digits, then only if
// ";" follows, optional "$" and one to three digits for the page. Without a
// page the page is that of `current`. False when there is no address or a
// coordinate falls outside 0..511; what follows the address is not looked at.
bool ReadAddress(std::string_view text, View view, CellAddress current, AddressReading& result);

// A block as text: the name of the selected list whose corners are exactly
// the block's (with "$" in front when the first corner is all absolute),
// else one address for a single cell, else first corner ".." last corner.
// `names` may be null.
std::string BlockText(const Block& block, View view, AbsoluteFlags firstFlags, AbsoluteFlags lastFlags,
                      const RangeNames* names);

}  // namespace model
