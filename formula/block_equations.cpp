/*
 * Carries out the block operations that need the formula compiler, the evaluator or a formula's
 * text: filling or changing cells by an equation, turning formulas into values, listing contents,
 * and passing on search and replace. Begin checks and prepares what an operation needs, Apply then
 * handles one cell per call, and End closes a search. Apply relies on a Begin that returned true
 * for the same operation, because the compiled equation, error tokens, output function and search
 * object are used there without another test.
 */
#include "formula/block_equations.h"

#include <algorithm>
#include <cstring>

#include "formula/cell_entry.h"
#include "formula/search_replace.h"
#include "model/address_text.h"
#include "model/cell_record.h"

namespace formula {
namespace {

using model::CellAddress;
using model::CellKind;
using model::CellRecord;

constexpr std::size_t kBufferSize = static_cast<std::size_t>(kRecordBufferSize);

// A record with the fixed fields of `header` (format, setup, decimals).
CellRecord WithHeaderOf(CellRecord record, const std::uint8_t* header) {
  model::SetRecordFormat(record.data(), model::RecordFormat(header));
  model::SetRecordSetupIndex(record.data(), model::RecordSetupIndex(header));
  model::SetRecordDecimals(record.data(), model::RecordDecimals(header));
  return record;
}

}  // namespace

// Built anew for each compilation, so a change of separators or references counts from the next
// one on.
CompileContext BlockFormulas::Compiling() {
  CompileContext context;
  context.separators = separators;
  context.references = sheet_.References();
  context.report_error = reportError;
  return context;
}

TextContext BlockFormulas::Texts() {
  TextContext context;
  context.separators = separators;
  context.references = sheet_.References();
  return context;
}

// Compiles the equation as a formula of the current cell into a zeroed buffer of full record size.
// An empty equation fails as a faulty one does: `error` is reported, the equation is emptied and
// the operation does not begin.
bool BlockFormulas::CompileEquation(int error) {
  compiled_.assign(kBufferSize, 0);
  const CellAddress own = sheet_.worksheet().settings.currentCell;
  if (equation.empty() || CompileFormula(equation, own, Compiling(), compiled_.data()) != 0) {
    if (reportError) reportError(error);
    equation.clear();
    return false;
  }
  return true;
}

bool BlockFormulas::Begin(BlockOperations& operations, BlockOperation operation) {
  switch (operation) {
    case BlockOperation::FillEquation:
      if (!CompileEquation(kFillEquationError)) return false;
      // The count behind "#" restarts at 0 for each fill. Modify needs no start value, as it sets
      // one for each cell.
      evaluator_.SetSubstitutionValue(real::Real());
      return true;
    case BlockOperation::ModifyEquation:
      return CompileEquation(kModifyEquationError);
    case BlockOperation::Values: {
      // The one-function stream a formula whose value was an error keeps.
      std::vector<std::uint8_t> record(kBufferSize, 0);
      // Compiled once per operation; Values builds the record of each error cell from these
      // tokens.
      if (CompileFormula("=@ERROR", CellAddress{}, Compiling(), record.data()) != 0) return false;
      const std::uint8_t* tokens = model::TokenArea(record.data());
      errorTokens_.assign(tokens, tokens + model::TokenLength(record.data()));
      return true;
    }
    case BlockOperation::List:
      return static_cast<bool>(listOutput);
    case BlockOperation::SearchReplace:
      if (search == nullptr) return false;
      search->Begin(operations);
      return true;
    default:
      return false;
  }
}

void BlockFormulas::End(BlockOperations&, BlockOperation operation) {
  if (operation == BlockOperation::SearchReplace && search != nullptr) search->End();
}

bool BlockFormulas::Apply(BlockOperations& operations, BlockOperation operation, std::uint8_t,
                          CellAddress a) {
  switch (operation) {
    case BlockOperation::FillEquation: return Fill(operations, a);
    case BlockOperation::ModifyEquation: return Modify(operations, a);
    case BlockOperation::Values: return Values(operations, a);
    case BlockOperation::List: return List(a);
    case BlockOperation::SearchReplace: return search->Apply(operations, a);
    default: return true;
  }
}

std::uint8_t* BlockFormulas::EvaluateAt(CellAddress a) {
  // Evaluation works in the buffer itself, so each cell starts from a fresh copy and compiled_
  // stays as compiled. Use the returned record before the next call, which overwrites work_.
  work_ = compiled_;
  return evaluator_.Evaluate(work_.data(), a, EvaluationMode::kInBuffer, work_.size());
}

// Fill: the result of the equation at a replaces the cell, keeping its
// format, setup index and decimals; "#" counts 0, 1, 2 ... in dense order.
bool BlockFormulas::Fill(BlockOperations& operations, CellAddress a) {
  const std::uint8_t* result = EvaluateAt(a);
  // The count moves on before the result is looked at, so a cell with an error result still uses
  // up a number: if the third cell fails, the fourth still gets 3.
  evaluator_.SetSubstitutionValue(evaluator_.SubstitutionValue() + real::Real::FromInt(1));
  CellRecord record;  // kind BLANK for an error result, which clears the cell
  model::Worksheet& world = sheet_.worksheet();
  switch (model::RecordKind(result)) {
    case CellKind::Formula:
      record = CellRecord::Number(model::RecordValue(result));
      break;
    case CellKind::TxtForm:
      // A label's first character is its alignment prefix. Without the default one put in front,
      // the first letter of the result would be taken for it.
      record = CellRecord::Label(std::string(1, world.settings.DefaultLabelPrefix()) +
                                 std::string(model::RecordText(result)));
      break;
    default:
      break;
  }
  model::CellStore& cells = world.cells;
  // The header fields are copied from the old record before StoreCell replaces it.
  record = WithHeaderOf(record, cells.FindCell(a));
  if (!cells.StoreCell(a, record.data())) {
    operations.SetErrorStop();
    return false;
  }
  return true;
}

// Modify: only NUMBER cells; the result's value replaces the cell's value in
// place (0 for a string result, an error result's value without its mark).
// A protected cell is refused while protection is on, as a store would be,
// and ends the walk.
bool BlockFormulas::Modify(BlockOperations& operations, CellAddress a) {
  model::Worksheet& world = sheet_.worksheet();
  const std::uint8_t* cell = world.cells.FindCell(a);
  if (model::RecordKind(cell) != CellKind::Number) return true;
  if (world.settings.protection && !model::IsUnprotected(model::RecordFormat(cell))) {
    if (reportError) reportError(model::kErrorProtected);
    operations.SetErrorStop();
    return false;
  }
  // Here "#" is the cell's own old value, so it must be set before each evaluation: with # times
  // 2, a cell holding 5 becomes 10.
  evaluator_.SetSubstitutionValue(model::RecordValue(cell));
  const std::uint8_t* result = EvaluateAt(a);
  const real::Real value =
      model::RecordKind(result) == CellKind::TxtForm ? real::Real() : model::RecordValue(result);
  // The write bypasses StoreCell, so the change is noted and the worksheet marked as modified
  // here. The cell is looked up again for the write instead of relying on the pointer taken before
  // the evaluation.
  world.cells.NoteInPlaceChange(a);
  model::SetRecordValue(world.cells.FindCell(a), value);
  world.modified = true;
  return true;
}

// Values: formulas become their values; an error keeps kind ERROR with the
// formula =@ERROR.
bool BlockFormulas::Values(BlockOperations& operations, CellAddress a) {
  model::Worksheet& world = sheet_.worksheet();
  const std::uint8_t* cell = world.cells.FindCell(a);
  CellRecord record;
  switch (model::RecordKind(cell)) {
    case CellKind::Formula:
      record = CellRecord::Number(model::RecordValue(cell));
      break;
    case CellKind::TxtForm:
      record = CellRecord::Label(std::string(1, world.settings.DefaultLabelPrefix()) +
                                 std::string(model::RecordText(cell)));
      break;
    case CellKind::Error:
      record = CellRecord::Formula(CellKind::Error, errorTokens_);
      break;
    default:
      // Numbers, labels and empty cells have no formula to replace and are passed over without a
      // store.
      return true;
  }
  record = WithHeaderOf(record, cell);
  if (!world.cells.StoreCell(a, record.data())) operations.SetErrorStop();
  return true;
}

bool BlockFormulas::List(CellAddress a) {
  model::Worksheet& world = sheet_.worksheet();
  std::string line = model::AddressText(a, world.settings.view);
  line += ": ";
  line += ContentsText(world.cells.FindCell(a), a, Texts());
  // The output function's answer becomes the result of Apply, so a false from it is handed back to
  // the caller.
  return listOutput(line);
}

}  // namespace formula
