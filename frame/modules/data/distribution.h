// The distribution: how many of the numbers of a values block fall into
// each bin of a bins block. The bins are the first column of the bins block
// (in the current view, on its first page); the column beside them, to the
// right, receives the counts: beside each bin the count of the values
// above the next lower bin and at most that bin (a value equal to a bin is
// counted in that bin), and one row further down the count of the values
// above every bin.
//
// The bins need not be in order: each counts the values above the largest
// bin below it, so the counts are those of the bins in rising order, each
// written beside its own bin; of two equal bins the first (higher on the
// page) counts the values and the other 0. Labels, blank cells and errors among the values
// are not counted; a formula counts by its value.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frame/modules/data/data_errors.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

// The counts for the bins in their order, then the count above every bin.
std::vector<std::int64_t> CountInBins(std::span<const double> values, std::span<const double> bins);

// Counts the values block into the bins block and writes the counts.
// Nothing is written when a bin is not a number (error 157), when the
// counts would pass the last column or row (158), when they would land in
// the values or bins block (159), or when protection refuses one of their
// positions (0). The blinking "WAIT" shows while a large block is read.
DataResult Distribute(model::Worksheet& sheet, const model::Block& values, const model::Block& bins,
                      model::View view, const RunHooks& hooks);

}  // namespace data
