#include "frame/paste_cells.h"

#include <algorithm>

#include "frame/prompts.h"
#include "frame/status_note.h"
#include "frame/store_entry.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/cell_store.h"

namespace frame {
namespace {

// One field of the paste and the cell it goes to.
struct PasteTarget {
  model::CellAddress address;
  std::string_view field;
};

bool HoldsSomething(const std::uint8_t* record) {
  const model::CellKind kind = model::RecordKind(record);
  return kind != model::CellKind::Blank && kind != model::CellKind::Format;
}

// The store refuses a change to this cell (protection on, the cell not
// unprotected): the same rule, asked before anything is written.
bool Protected(Program& program, model::CellAddress address) {
  model::CellStore& cells = program.Worksheet().cells;
  return program.Settings().protection && !cells.ProtectionOverride() &&
         !model::IsUnprotected(model::RecordFormat(cells.FindCell(address)));
}

// Every non-empty field with its cell, from the pointer down and right in
// the current view; false, at the first such field, when one lands past the
// worksheet's edge (so that no more than a worksheet's face of targets is
// ever kept).
bool PlaceFields(Program& program, std::string_view text, std::vector<PasteTarget>& targets) {
  const model::View view = program.Settings().view;
  const model::CellAddress origin = program.state.CurrentCell();
  const int column = model::ColumnOf(origin, view);
  const int row = model::RowOf(origin, view);
  const int page = model::PageOf(origin, view);
  return ForEachPasteField(text, [&](std::size_t line, std::size_t field, std::string_view value) {
    if (TrimTrailingControls(value).empty()) return true;
    const std::size_t at_column = static_cast<std::size_t>(column) + field;
    const std::size_t at_row = static_cast<std::size_t>(row) + line;
    if (at_column > model::kMaxCoordinate || at_row > model::kMaxCoordinate) return false;
    targets.push_back(
        PasteTarget{model::AddressInView(view, static_cast<int>(at_column), static_cast<int>(at_row), page), value});
    return true;
  });
}

// Enters the fields as typed entry does; stops where the store refuses a
// cell (it has said why). The status line tells of fields cut or kept as
// labels.
void EnterFields(Program& program, const std::vector<PasteTarget>& targets) {
  modules::ProgramState& state = program.state;
  int cut = 0;
  int kept_as_labels = 0;
  model::CellAddress first_label;
  bool number_like_label = false;
  // A formula too long or too deep is one more field kept as a label, not
  // an error box for each.
  formula::CellEntryContext context = state.EntryContext();
  context.compile.report_error = nullptr;
  for (const PasteTarget& target : targets) {
    std::string_view field = target.field;
    if (field.size() > static_cast<std::size_t>(kEntryLength)) {
      field = field.substr(0, static_cast<std::size_t>(kEntryLength));
      ++cut;
    }
    if (StoreEntryText(program, target.address, field, context) != 0) {
      // A formula that does not compile is kept as its text, so that
      // nothing pasted is lost; it can be mended with F2.
      if (kept_as_labels++ == 0) first_label = target.address;
      StoreText(program, target.address, field, nullptr);
    } else if (model::RecordKind(state.worksheet.cells.FindCell(target.address)) == model::CellKind::Text &&
               LooksLikeNumber(field)) {
      number_like_label = true;
    }
    if (state.error_stop) break;
  }
  if (cut > 0) {
    NoteFullField(program, kEntryLength);
  } else if (kept_as_labels > 0) {
    ShowStatusNote(program, "Kept as labels: " + std::to_string(kept_as_labels) +
                                " formulas that do not compile, the first " +
                                model::AddressText(first_label, program.Settings().view));
  } else if (number_like_label) {
    ShowStatusNote(program, std::string(kLabelNotNumberNote));
  }
}

void NoteRefused(Program& program, const platform::PastedText& paste) {
  if (paste.refused > 0) NoteRefusedCharacters(program, paste.refused, paste.first_refused);
}

}  // namespace

bool ForEachPasteField(std::string_view text,
                       const std::function<bool(std::size_t line, std::size_t field, std::string_view text)>& visit) {
  std::size_t at = 0;
  for (std::size_t line_number = 0; at < text.size(); ++line_number) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const std::string_view line = text.substr(at, end - at);
    std::size_t field = 0;
    for (std::size_t from = 0;; ++field) {
      const std::size_t tab = line.find('\t', from);
      if (!visit(line_number, field, line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from)))
        return false;
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n' && (at == end || text[at - 1] == '\r')) ++at;
  }
  return true;
}

std::string PasteFirstLine(std::string_view text) {
  std::string line(text.substr(0, text.find_first_of("\r\n")));
  std::replace(line.begin(), line.end(), '\t', ' ');
  return line;
}

void PasteIntoCells(Program& program, const platform::PastedText& paste) {
  modules::ProgramState& state = program.state;
  if (paste.too_large) {
    state.ReportError(kPasteTooLargeError);
    return;
  }
  NoteRefused(program, paste);
  std::vector<PasteTarget> targets;
  if (!PlaceFields(program, paste.text, targets)) {
    state.ReportError(kPastePastEdgeError);
    return;
  }
  if (targets.empty()) return;
  model::CellStore& cells = program.Worksheet().cells;
  for (const PasteTarget& target : targets) {
    if (Protected(program, target.address)) {
      state.ReportError(model::kErrorProtected);
      return;
    }
  }
  const bool overwrites = std::any_of(targets.begin(), targets.end(), [&](const PasteTarget& target) {
    return HoldsSomething(cells.FindCell(target.address));
  });
  if (overwrites && !AskNoYes(program, kPasteOverQuestion)) return;
  EnterFields(program, targets);
  state.recalc.Recalculate(state.CurrentCell(), false);
}

std::string PastedLineForEditor(Program& program) {
  const platform::PastedText paste = program.keys.TakePaste();
  if (paste.too_large) {
    ShowStatusNote(program, "Not pasted: the paste is larger than 16 MiB");
    return {};
  }
  NoteRefused(program, paste);
  return PasteFirstLine(paste.text);
}

}  // namespace frame
