// A worksheet for the data commands' tests: entries typed into a block row
// by row, and the block read back as the edit line shows each cell.
#pragma once

#include <string>
#include <vector>

#include "frame/modules/data/data_errors.h"
#include "tests/blocks/formula_fixture.h"

namespace data::testing {

using Rows = std::vector<std::vector<std::string>>;

class DataSheetTest : public blocks::testing::FormulaSheetTest {
 protected:
  // Types the rows into the front view from `origin`, one row a line;
  // empty texts leave the cell empty.
  void Type(std::string_view origin, const Rows& rows) {
    const model::CellAddress o = blocks::testing::At(origin);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < rows[r].size(); ++c) {
        if (rows[r][c].empty()) continue;
        model::CellAddress a = o;
        a.axis1 = static_cast<std::int16_t>(o.axis1 + static_cast<int>(c));
        a.axis2 = static_cast<std::int16_t>(o.axis2 + static_cast<int>(r));
        Enter(blocks::testing::Text(a), rows[r][c]);
      }
    }
  }
  // The contents of `row_count` rows of `column_count` cells from `origin`.
  Rows Read(std::string_view origin, int row_count, int column_count) {
    const model::CellAddress o = blocks::testing::At(origin);
    Rows rows(static_cast<std::size_t>(row_count));
    for (int r = 0; r < row_count; ++r) {
      for (int c = 0; c < column_count; ++c) {
        model::CellAddress a = o;
        a.axis1 = static_cast<std::int16_t>(o.axis1 + c);
        a.axis2 = static_cast<std::int16_t>(o.axis2 + r);
        rows[static_cast<std::size_t>(r)].push_back(Contents(blocks::testing::Text(a)));
      }
    }
    return rows;
  }
  RunHooks Hooks() {
    RunHooks hooks;
    hooks.report = [this](int error) { errors.push_back(error); };
    return hooks;
  }
};

}  // namespace data::testing
