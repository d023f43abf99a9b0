// 1-2-3 formula byte code into formula text of our syntax ("=" first), for
// our compiler to compile and check. The byte code is postfix, like our
// token stream; the text gets the parentheses that our operator precedence
// needs to give the same order of operations, and the parentheses the
// 1-2-3 user typed.
//
// A formula with something that we cannot express (a function we lack, a
// string with a double quote, a constant beyond our range, a reference
// outside the worksheet) or damaged byte code gives no text but the reason,
// for the import report.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace exchange {

// A cell of the 1-2-3 sheet: column 0..255, row 0..8191.
struct LotusCell {
  int column = 0;
  int row = 0;
};

struct LotusFormulaContext {
  LotusCell own;  // the formula's cell
  // Our text for a reference to a cell of the 1-2-3 sheet, "$" before the
  // absolute parts; empty when the cell falls outside our worksheet.
  std::function<std::string(LotusCell target, bool absolute_column, bool absolute_row)> reference_text;
  // Our lookup and index functions read rows and columns as 1-2-3 does only
  // when the worksheet is seen from the front.
  bool front_view = true;
};

struct LotusFormulaResult {
  bool translated = false;
  std::string text;     // "=..." when translated
  std::string problem;  // why not, otherwise
};

LotusFormulaResult LotusFormulaText(std::span<const std::uint8_t> code, const LotusFormulaContext& context);

// The shortest decimal text that reads back as exactly this 48-bit value
// ("-" for negative values).
std::string NumberText(double value);

}  // namespace exchange
