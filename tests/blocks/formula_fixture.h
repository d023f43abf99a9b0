// The block-test worksheet with formulas: entries compiled and evaluated as
// typed, contents read back as the edit line shows them.
#pragma once

#include <string>
#include <string_view>

#include "block_fixture.h"
#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/model_sheet.h"

namespace blocks::testing {

class FormulaSheetTest : public SheetTest {
 protected:
  formula::CellEntryContext EntryContext() {
    formula::CellEntryContext context;
    context.compile.references = formulas.References();
    context.compile.report_error = [this](int error) { errors.push_back(error); };
    return context;
  }
  formula::TextContext Texts() {
    formula::TextContext context;
    context.references = formulas.References();
    return context;
  }
  // Enters `text` at `at` as typed; a formula is evaluated once.
  void Enter(std::string_view at, std::string_view text) {
    const model::CellAddress a = At(at);
    model::CellRecord record = model::CellRecord::Copy(sheet.cells.FindCell(a));
    ASSERT_EQ(formula::EnterCellText(text, record.data(), a, EntryContext()), 0) << text;
    if (model::IsFormulaKind(model::RecordKindByte(record.data()))) {
      formula::Evaluator(formulas).Evaluate(record.data(), a, formula::EvaluationMode::kInBuffer);
    }
    ASSERT_TRUE(sheet.cells.StoreCell(a, record.data())) << at;
  }
  // The contents text of the cell.
  std::string Contents(std::string_view at) {
    const model::CellAddress a = At(at);
    return formula::ContentsText(sheet.cells.FindCell(a), a, Texts());
  }

  formula::ModelSheet formulas{sheet};
};

}  // namespace blocks::testing
