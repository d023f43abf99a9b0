// The criteria of a query: the criteria block's first row names input
// fields, and each row below it is one alternative. A record matches when
// every criterion of some row holds for it (the cells of a row are ANDed,
// the rows ORed); a row without any criterion matches every record.
//
// A criterion cell is one of:
// - a label: the field holds a label equal to it without regard to case,
//   where "*" stands for any run of characters and "?" for any one; a
//   leading "~" turns it round (the field holds anything else);
// - a number: the field holds that very number;
// - a formula, such as =+B2>100: true for a record when its value there is
//   a number other than 0. Its relative references are written for the
//   first record and move with each record, as a copy of the formula would
//   (rows below and pages behind the first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/evaluator.h"
#include "frame/modules/data/block_lines.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace data {

// True when the text matches the pattern (whole text, letters without
// regard to case, "*" any run, "?" any one character).
bool WildcardMatch(std::string_view pattern, std::string_view text);

struct Criterion {
  enum class Kind : std::uint8_t { kLabel, kNumber, kFormula };
  Kind kind = Kind::kLabel;
  int field = -1;  // input field tested; -1 for a formula
  bool negated = false;
  std::string pattern;
  double number = 0;
  std::vector<std::uint8_t> formula;  // the formula's record
  model::CellAddress own;             // the criterion cell
};

using CriteriaRow = std::vector<Criterion>;

// Finds the input field of a name (without regard to case); -1 when none.
int FieldOfName(const std::vector<std::string>& names, std::string_view name);

// The criteria rows of the block, read against the input's field names.
// Returns 0, or the number of the error that refuses them: a criterion
// under a name that is no input field.
int ReadCriteria(model::Worksheet& sheet, const BlockLines& criteria, const std::vector<std::string>& names,
                 std::vector<CriteriaRow>& rows);

class CriteriaMatcher {
 public:
  // `input` is the input block's lines (rows), `records` the record cells
  // read from it.
  CriteriaMatcher(formula::Evaluator& evaluator, const BlockLines& input, const LineCopy& records,
                  const std::vector<CriteriaRow>& rows)
      : evaluator_(evaluator), input_(input), records_(records), rows_(rows) {}

  // Whether the record at the line index matches (its line is not the
  // names row of its page).
  bool Matches(int line_index);

 private:
  bool Holds(const Criterion& criterion, int line_index);

  formula::Evaluator& evaluator_;
  const BlockLines& input_;
  const LineCopy& records_;
  const std::vector<CriteriaRow>& rows_;
  std::vector<std::uint8_t> work_;
};

}  // namespace data
