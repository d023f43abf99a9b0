#include "formula/search_replace.h"

#include "formula/block_equations.h"
#include "formula/cell_entry.h"
#include "model/address_text.h"
#include "model/cell_record.h"

namespace formula {

std::string SearchUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string SearchQuestion(model::CellAddress a, model::View view, std::string_view searched) {
  std::string question = model::AddressText(a, view);
  question += ' ';
  question += '\x10';
  question += searched;
  question.resize(kSearchQuestionWidth, ' ');
  question += '\x11';
  question += kReplaceQuestion;
  return question;
}

bool SearchReplace::Run(BlockOperations& operations) {
  return operations.SparseWalk(settings.block, Request(BlockOperation::SearchReplace));
}

void SearchReplace::Begin(BlockOperations&) { all_ = false; }

bool SearchReplace::Apply(BlockOperations& operations, model::CellAddress a) {
  model::Worksheet& sheet = operations.Sheet();
  const std::string find = settings.ignoreCase ? SearchUpper(settings.find) : settings.find;
  if (find.empty()) return true;
  std::string text = ContentsText(sheet.cells.FindCell(a), a, formulas_.Texts());
  for (int replacements = 0; replacements < kMaxReplacementsPerCell; ++replacements) {
    const std::string searched = settings.ignoreCase ? SearchUpper(text) : text;
    const std::size_t at = searched.find(find);
    if (at == std::string::npos) return true;
    if (!all_) {
      const SearchAnswer answer = interaction.ask ? interaction.ask(SearchQuestion(a, sheet.settings.view, searched))
                                                  : SearchAnswer::Escape;
      if (answer == SearchAnswer::Escape) return false;
      if (answer == SearchAnswer::GoTo) {
        if (interaction.goTo) interaction.goTo(a);
        return false;
      }
      if (answer == SearchAnswer::No) return true;
      if (answer == SearchAnswer::All) all_ = true;
    }
    std::string replaced = text.substr(0, at) + settings.replacement + text.substr(at + find.size());
    switch (StoreEntry(a, std::move(replaced))) {
      case Stored::Failed:
        operations.SetErrorStop();
        return false;
      case Stored::Abandoned:
        return true;  // the cell keeps its old contents
      case Stored::Nothing:
      case Stored::Yes:
        break;
    }
    if (!all_ && interaction.redraw) interaction.redraw();
    text = ContentsText(sheet.cells.FindCell(a), a, formulas_.Texts());
  }
  return true;
}

// The ordinary storing of an entry: trailing blanks and control characters
// go, an empty text stores nothing, a text that does not compile opens the
// edit line at the failing character until it compiles or Esc abandons it,
// and a formula is evaluated once before it is stored. The record keeps the
// format byte, setup index and decimals of the cell.
SearchReplace::Stored SearchReplace::StoreEntry(model::CellAddress a, std::string text) {
  model::Worksheet& sheet = formulas_.Sheet().worksheet();
  CellEntryContext context;
  context.compile = formulas_.Compiling();
  context.labelPrefix = sheet.settings.DefaultLabelPrefix();
  model::CellRecord record;
  for (;;) {
    if (text.size() > kMaxEntryText) text.resize(kMaxEntryText);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
    if (text.empty()) return Stored::Nothing;
    record = model::CellRecord::Copy(sheet.cells.FindCell(a));
    const int error = EnterCellText(text, record.data(), a, context);
    if (error == 0) break;
    if (!interaction.edit || !interaction.edit(text, error)) return Stored::Abandoned;
  }
  if (model::RecordKind(record.data()) == model::CellKind::Formula) {
    formulas_.evaluator().Evaluate(record.data(), a, EvaluationMode::kInBuffer);
  }
  if (!sheet.cells.StoreCell(a, record.data())) return Stored::Failed;
  if (interaction.entryStored) interaction.entryStored(a);
  return Stored::Yes;
}

}  // namespace formula
