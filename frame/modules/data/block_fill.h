// The data fill: the positions of a block receive the numbers start,
// start + step, start + 2 x step, ... down each column of the current view,
// then along the next column, page after page of the block, ending early at
// the first number past the stop (above it for a step of 0 or more, below
// it for a negative step). Whatever a position held (a formula, a label) is
// replaced by the number, keeping the position's format, decimals and
// printer setup; the positions after the stop keep their contents.
//
// Each number is computed from the start and its position in the sequence,
// not by adding the step again and again, so a long fill gathers no
// rounding error, and a number within a billionth of a step of the stop
// still counts as reaching it (0 to 1 by 0.1 ends with 1).
#pragma once

#include <cstdint>

#include "frame/modules/data/data_errors.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

struct FillValues {
  double start = 0;
  double step = 1;
  bool has_stop = false;
  double stop = 0;
};

// The numbers of the fill of `count` positions (fewer when the stop comes
// first): the n-th number, n from 0, or false past the stop or the count.
bool FillNumber(const FillValues& values, std::int64_t n, std::int64_t count, double& number);

// Fills the block. Under protection a protected position among those the
// fill would change refuses the whole fill (error 0) before anything
// changes. A store that fails (memory) ends the fill there; the store has
// said why. The blinking "WAIT" shows while a large block fills.
DataResult FillBlock(model::Worksheet& sheet, const model::Block& block, const FillValues& values, model::View view,
                     const RunHooks& hooks);

}  // namespace data
