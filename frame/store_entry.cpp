#include "frame/store_entry.h"

#include <string>

#include "display/screen_layout.h"
#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "frame/line_editor.h"
#include "frame/pointer_movement.h"
#include "frame/prompts.h"
#include "frame/status_note.h"
#include "model/cell_record.h"

namespace frame {
namespace {

// Compiles `text` into a record with the header bytes of `header` and
// stores it. Returns 0 when stored (or refused by the store, which sets the
// error-stop flag), else the failing position of the formula.
int CompileAndStore(Program& program, model::CellAddress address, std::string_view text, const std::uint8_t* header,
                    bool evaluate, const formula::CellEntryContext& context) {
  modules::ProgramState& state = program.state;
  model::CellRecord buffer;
  model::SetRecordFormat(buffer.data(), model::RecordFormat(header));
  model::SetRecordSetupIndex(buffer.data(), model::RecordSetupIndex(header));
  model::SetRecordDecimals(buffer.data(), model::RecordDecimals(header));
  const int error = formula::EnterCellText(text, buffer.data(), address, context);
  if (error != 0) return error;
  if (evaluate && model::IsFormulaKind(model::RecordKindByte(buffer.data()))) {
    state.evaluator.Evaluate(buffer.data(), formula::ToFormulaAddress(address), formula::EvaluationMode::kInBuffer,
                             model::kMaxRecordSize);
  }
  if (!state.worksheet.cells.StoreCell(address, buffer.data())) state.error_stop = true;
  return 0;
}

}  // namespace

LineEditResult EditEntryLine(Program& program, std::string_view text, int cursor, std::uint8_t options) {
  LineEditRequest request = ContentsRowRequest(program, {}, text, kEntryLength, kEntryFieldWidth);
  request.cursor = cursor;
  request.options = options;
  LineEditorHooks hooks = PromptEditorHooks(program);
  // A paste longer than an entry is cut; the status line says so.
  hooks.field_full = [&program](int max_length) { NoteFullField(program, max_length); };
  return EditLine(program.Screen(), request, hooks);
}

int StoreEntryText(Program& program, model::CellAddress address, std::string_view text) {
  return StoreEntryText(program, address, text, program.state.EntryContext());
}

int StoreEntryText(Program& program, model::CellAddress address, std::string_view text,
                   const formula::CellEntryContext& context) {
  program.state.error_stop = false;
  const std::string trimmed = TrimTrailingControls(text);
  if (trimmed.empty()) return 0;
  return CompileAndStore(program, address, trimmed, program.state.worksheet.cells.FindCell(address), true, context);
}

bool LooksLikeNumber(std::string_view text) {
  bool digit = false;
  bool sign = false;  // a character that keeps the entry a label
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == ',' || c == '$' || c == '%' || c == '(' || c == ')') {
      sign = true;
    } else if (c != '.' && c != '-' && c != '+' && c != ' ') {
      return false;
    }
  }
  return digit && sign;
}

bool StoreEntry(Program& program, model::CellAddress address, std::string_view text, platform::KeyPair end_key) {
  std::string entry(text);
  bool stored = false;
  for (;;) {
    entry = TrimTrailingControls(entry);
    if (entry.empty()) break;
    const int error = StoreEntryText(program, address, entry);
    if (error == 0) {
      stored = true;
      const bool label = model::RecordKind(program.state.worksheet.cells.FindCell(address)) == model::CellKind::Text;
      if (label && LooksLikeNumber(entry)) program.state.status_note = kLabelNotNumberNote;
      break;
    }
    const LineEditResult edit = EditEntryLine(program, entry, error, kEditFormulaPointing);
    if (edit.cancelled || edit.broken) return false;
    entry = edit.text;
    end_key = edit.end_key;
  }
  MovePointer(program, end_key);
  return stored;
}

void StoreText(Program& program, model::CellAddress address, std::string_view text, const std::uint8_t* header) {
  modules::ProgramState& state = program.state;
  state.error_stop = false;
  std::string label = TrimTrailingControls(text);
  if (label.empty()) return;
  if (label.front() == '=') label.insert(0, 1, '\'');
  const std::uint8_t* source = header != nullptr ? header : state.worksheet.cells.FindCell(address);
  if (CompileAndStore(program, address, label, source, false, state.EntryContext()) != 0) state.error_stop = true;
}

void RecalculateAfterEntry(Program& program, model::CellAddress address) {
  program.state.recalc.Recalculate(address, true);
}

}  // namespace frame
