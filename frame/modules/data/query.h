// The query: the records of the input block that match the criteria.
//
// The input block's first row holds the field names and every row under it
// is a record; each page of the block is a table of its own with its names
// in its first row, read by the columns of the first page's names. The
// criteria block (its first page) is read as in criteria.h. The output
// block's first row names the fields to copy, in any order; the records go
// to the rows under it, and an output block of its names row alone reaches
// down to the last row of the page.
//
// Extract writes only when every record fits: the output rows are cleared
// and filled in one step, and a block too small for the records found is
// refused before anything changes. Delete writes the input block back with
// the matching records taken out and the records after them moved up.
#pragma once

#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "frame/modules/data/block_lines.h"
#include "frame/modules/data/criteria.h"
#include "frame/modules/data/data_errors.h"
#include "frame/modules/data/data_settings.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

class Query {
 public:
  Query(model::Worksheet& sheet, formula::Evaluator& evaluator, model::View view)
      : sheet_(sheet), evaluator_(evaluator), view_(view) {}

  // Reads the input block and the criteria and finds the matching records
  // (line indexes of the input block, in order). kRefused after an error
  // box; kStopped when `stop` said so.
  DataResult Run(const DataSettings& settings, const RunHooks& hooks);

  const BlockLines& Input() const { return input_; }
  const std::vector<int>& Matches() const { return matches_; }
  const LineCopy& Records() const { return records_; }
  // The cell of the record's first field.
  model::CellAddress RecordCell(int line_index) const { return input_.At(line_index, 0); }

  // Copies the matching records (without repeats when `unique`) to the
  // output block: the values of formulas, or the formulas themselves when
  // the settings say so. Call after Run.
  DataResult Extract(const DataSettings& settings, bool unique, const RunHooks& hooks);

  // Removes the matching records from the input block and closes the gaps.
  // Call after Run.
  DataResult Delete(const RunHooks& hooks);

 private:

  model::Worksheet& sheet_;
  formula::Evaluator& evaluator_;
  model::View view_;
  BlockLines input_;
  LineCopy records_;
  std::vector<std::string> names_;
  std::vector<CriteriaRow> criteria_;
  std::vector<int> matches_;
};

// The block's first page.
model::Block FirstPage(const model::Block& block, model::View view);

}  // namespace data
