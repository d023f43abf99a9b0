// The block operations that need the formula engine: fill by equation
// (dense), modify by equation, values and list (sparse), and the hand-over
// of search and replace. The equation is compiled once per walk with the
// cell pointer's address as its own, so its relative references are
// offsets from the cell pointer that shift with each evaluated cell; "#"
// reads the evaluator's substitution value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/block_ops.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "formula/model_sheet.h"

namespace formula {

class SearchReplace;

// Shown when the equation of a fill or a modify does not compile.
inline constexpr int kFillEquationError = 13;
inline constexpr int kModifyEquationError = 14;

class BlockFormulas : public BlockFormulaServices {
 public:
  explicit BlockFormulas(ModelSheet& sheet) : sheet_(sheet), evaluator_(sheet) {}

  // ---- shared state, set by the caller ----
  // The formula text of fill and modify; emptied when it does not compile.
  std::string equation = "=#";
  Separators separators;
  // Shows the error box for an error number.
  std::function<void(int error)> reportError;
  // Receives each line of the list operation; false (a failed write) ends
  // the walk.
  std::function<bool(std::string_view line)> listOutput;
  // Runs the search and replace operation; null makes it do nothing.
  SearchReplace* search = nullptr;

  Evaluator& evaluator() { return evaluator_; }
  ModelSheet& Sheet() { return sheet_; }

  bool Begin(BlockOperations& operations, BlockOperation operation) override;
  bool Apply(BlockOperations& operations, BlockOperation operation, std::uint8_t parameter,
             model::CellAddress a) override;
  void End(BlockOperations& operations, BlockOperation operation) override;

  // The compile and text contexts for the worksheet as it stands.
  CompileContext Compiling();
  TextContext Texts();

 private:
  bool CompileEquation(int error);
  // Evaluates the compiled equation at a into work_; returns the record.
  std::uint8_t* EvaluateAt(model::CellAddress a);
  bool Fill(BlockOperations& operations, model::CellAddress a);
  bool Modify(BlockOperations& operations, model::CellAddress a);
  bool Values(BlockOperations& operations, model::CellAddress a);
  bool List(model::CellAddress a);

  ModelSheet& sheet_;
  Evaluator evaluator_;
  std::vector<std::uint8_t> compiled_;  // the equation's record
  std::vector<std::uint8_t> work_;      // one evaluation's record
  std::vector<std::uint8_t> errorTokens_;  // the token stream of =@ERROR
};

}  // namespace formula
