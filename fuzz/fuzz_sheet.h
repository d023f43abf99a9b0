// The worksheet the formula targets run in: a few range names, cells of
// every kind around A1..F6, a fixed clock and random state, and the
// separators and view picked by an option byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formula/cell_entry.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "formula/model_sheet.h"
#include "fuzz/input_reader.h"
#include "model/worksheet.h"

namespace fuzz {

// A worksheet's cells as their record bytes, formula links left out (they
// are memory handles of one run).
using CellBytes = std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>>;
CellBytes CellsOf(model::Worksheet& worksheet);

// A formula record (kind FORMULA, TXTFORM or ERROR by `kind_choice`) from
// the input's bytes as a file could carry them: format, setup, decimals,
// value, a formula area of at least the header's size and a text part.
void ReadFormulaRecord(InputReader& in, int kind_choice, std::uint8_t* record);

class FuzzSheet {
 public:
  // `options`: bit 0 the "," decimal separator (with ":" between
  // arguments), bit 1 ":" between arguments alone, both "," for both (as a
  // configuration file may have them), bits 2-4 the view.
  explicit FuzzSheet(std::uint8_t options = 0);
  FuzzSheet(const FuzzSheet&) = delete;
  FuzzSheet& operator=(const FuzzSheet&) = delete;

  // Fills A1..F6 of page 1 with numbers, labels, formulas of every result
  // kind and format cells.
  void FillCells();
  formula::CompileContext Compile() const;
  formula::TextContext Text() const;
  formula::CellEntryContext Entry() const;
  // Enters `text` (as typed) at `at`; true when it was taken and stored.
  bool Enter(const model::CellAddress& at, std::string_view text);
  // Gives the evaluator the fixed clock and the random state back its start.
  void Prepare(formula::Evaluator& evaluator);

  model::Worksheet book;
  formula::ModelSheet sheet{book};
  formula::Separators separators;
  model::CellAddress own;  // the cell the formulas are for (C3 of page 1)
};

// The filled sheet for these options, made once per process: the targets
// that only compile, show and evaluate in a buffer share it (they change
// none of its cells), so that an input costs no worksheet of its own.
FuzzSheet& FilledSheet(std::uint8_t options);

}  // namespace fuzz
