// The one worksheet: its record memories, settings, modified flag, cell store
// and range names, built in the order they depend on each other.
#pragma once

#include "model/cell_store.h"
#include "model/conventional_heap.h"
#include "model/range_names.h"
#include "model/record_pool.h"
#include "model/worksheet_settings.h"

namespace model {

struct Worksheet {
  Worksheet() = default;
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  ConventionalHeap heap;
  RecordPool pool;  // off until Setup succeeds on an installed driver
  WorksheetSettings settings;
  bool modified = false;  // set by every change; cleared when saved or replaced
  RangeNames names;
  CellStore cells{heap, &pool, settings, modified};
};

}  // namespace model
