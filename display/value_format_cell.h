// The text and colour of one cell in its column: numbers in their format,
// labels aligned or repeated, long labels running on into empty neighbours,
// text formulas, error cells, the symbol map and the cell colours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/value_format.h"
#include "model/cell_types.h"

namespace display {

// The cell colours of the screen colour group.
struct CellColours {
  std::uint8_t worksheet = 0x07;
  std::uint8_t block_highlight = 0x70;
  std::uint8_t unprotected = 0x0F;
  std::uint8_t negative = 0x07;
};

// Everything a cell's display depends on besides its record.
struct CellDisplayContext {
  FormatSettings characters;
  CellColours colours;
  bool zero_suppression = false;
  bool formula_highlight = false;  // formulas waiting for recalculation show highlighted
  bool symbol_map = false;         // every cell shows one character for its kind
  // Formula cells show "=" and their formula text instead of their result,
  // aligned left and running on into empty neighbours as labels do.
  bool formulas_shown = false;
  // The page default of the page on show, or else the global default.
  FormatPair current_default;
  model::View view = model::View::Front;
  // The record of a cell (the shared empty record for an empty one).
  std::function<const std::uint8_t*(model::CellAddress)> find_cell;
  // Width in characters of a column of the page on show.
  std::function<int(int column)> column_width;
  // The formula text of a formula cell, without the leading "=".
  std::function<std::string(const std::uint8_t* record, model::CellAddress)> formula_text;
};

struct CellText {
  std::string text;  // exactly as wide as the column
  std::uint8_t colour = 0x07;
  friend bool operator==(const CellText&, const CellText&) = default;
};

// The characters of a cell in a column of width w (1 to 240) and their colour.
// `spill` says on entry whether a label from the left may still be running
// into this column, and on return whether this cell's text may run on into
// the next one; the grid passes it from cell to cell along a row.
CellText CellDisplayText(const CellDisplayContext& context, const std::uint8_t* record,
                         model::CellAddress address, int w, bool& spill);

// The colour of a cell: the worksheet colour, the negative colour for a
// negative number, the unprotected colour for an unprotected cell, and the
// block highlight colour for a formula awaiting recalculation while formula
// highlight is on.
std::uint8_t CellColour(const CellDisplayContext& context, const std::uint8_t* record);

}  // namespace display
