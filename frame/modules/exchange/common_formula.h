// Formulas in the common syntax of other spreadsheets, as CSV and text
// files carry them (=SUM(A1:A100), =ROUND(A1/7,2), =IF(A1>500,A1*2,A1-1),
// ="k"&A1), translated into ours with the same meaning: the operators keep
// the other side's precedence (its unary minus binds tighter than "^", its
// "&" joins text below "+"), parentheses are written where ours needs them,
// AND, OR and NOT become our operators, and each function is translated by
// the table of function_names.h. A formula with anything that has no exact
// equivalent is not translated, and the reason is given.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "frame/modules/exchange/cell_exchange.h"

namespace exchange {

struct FormulaTranslation {
  bool translated = false;
  std::string text;  // ours, "=" first, written with "." and ","
  std::string why;   // when not translated
};

// The text of a reference to a cell of the file (A1 being position (0, 0)),
// empty when the worksheet cannot hold it; CellSink::ReferenceText fits.
using ReferenceWriter = std::function<std::string(Position target, bool absolute_column, bool absolute_row)>;

// `text` starts with "=".
FormulaTranslation TranslateCommonFormula(std::string_view text, const ReferenceWriter& reference);

}  // namespace exchange
