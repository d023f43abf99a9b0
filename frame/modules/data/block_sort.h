// The sort: orders the records of the sort block by its keys, page by page
// of the block as the current view shows it. A record is a row of the
// block (or a column, when the settings sort by columns); each key names
// the field by its cell's column (or row). The order is stable: records
// that every key ties keep their order.
//
// The whole block is read into a copy and ordered there first; only then is
// it written back, in one step, through the cell store's stores and clears.
// Esc while it reads or orders leaves the block as it was. A cell moves
// with its record as a copy would move it: the relative references of a
// moved formula keep their offsets, so they still point along its own
// record; references from cells outside the block are not changed.
#pragma once

#include "frame/modules/data/data_errors.h"
#include "frame/modules/data/data_settings.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

DataResult SortBlock(model::Worksheet& sheet, const DataSettings& settings, model::View view, const RunHooks& hooks);

}  // namespace data
