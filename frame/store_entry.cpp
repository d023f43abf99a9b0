#include "frame/store_entry.h"

#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "model/cell_record.h"

namespace frame {

int StoreEntryText(Program& program, model::CellAddress address, std::string_view text) {
  modules::ProgramState& state = program.state;
  model::CellStore& cells = state.worksheet.cells;
  if (text.empty()) {
    cells.ClearCell(address);
    return 0;
  }
  const std::uint8_t* current = cells.FindCell(address);
  model::CellRecord buffer;
  model::SetRecordFormat(buffer.data(), model::RecordFormat(current));
  model::SetRecordSetupIndex(buffer.data(), model::RecordSetupIndex(current));
  model::SetRecordDecimals(buffer.data(), model::RecordDecimals(current));
  const int error = formula::EnterCellText(text, buffer.data(), address, state.EntryContext());
  if (error != 0) return error;
  if (model::IsFormulaKind(model::RecordKindByte(buffer.data()))) {
    state.evaluator.Evaluate(buffer.data(), formula::ToFormulaAddress(address), formula::EvaluationMode::kInBuffer,
                             model::kMaxRecordSize);
  }
  cells.StoreCell(address, buffer.data());
  return 0;
}

void RecalculateAfterEntry(Program& program, model::CellAddress address) {
  program.state.recalc.Recalculate(address, true);
}

}  // namespace frame
