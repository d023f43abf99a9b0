// Numbers written into positions by the data commands (the fill, the
// distribution's counts): each replaces whatever the position held and
// keeps the position's own format byte, decimals and printer setup, as
// fill by equation does.
#pragma once

#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

// False when worksheet protection refuses a change of the position.
bool MayWriteNumber(model::Worksheet& sheet, model::CellAddress a);

// Stores `value` at `a`; false when the store refused it (it said why).
bool WriteNumber(model::Worksheet& sheet, model::CellAddress a, double value);

}  // namespace data
