// The worksheet the formula tests run against: the model's own worksheet
// seen through ModelSheet, with helpers to fill cells and to compile and
// show formulas with the fixture's separators.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "formula/model_sheet.h"
#include "formula/record_view.h"
#include "model/cell_record.h"
#include "model/random.h"
#include "model/worksheet.h"

namespace formula::testing {

// Address from text in the front view, page 1 by default: "B3" or "B3;2".
inline CellAddress At(std::string_view text) {
  std::size_t i = 0;
  int column = text[i++] - 'A';
  if (text[i] >= 'A' && text[i] <= 'Z') column = 26 * (column + 1) + (text[i++] - 'A');
  int row = 0;
  while (i < text.size() && text[i] != ';') row = row * 10 + (text[i++] - '0');
  int page = 1;
  if (i < text.size() && text[i] == ';') {
    page = 0;
    for (++i; i < text.size(); ++i) page = page * 10 + (text[i] - '0');
  }
  return MakeAddress(column, row - 1, page - 1);
}

class TestSheet : public ModelSheet {
 public:
  TestSheet() : ModelSheet(book) {
    book.cells.SetErrorReport([this](int n) { reported_errors.push_back(n); });
    model::SetRandomState(0);
  }

  // Counts rewrites and can refuse them, as a full memory would.
  bool StoreRewritten(const CellAddress& a, const std::uint8_t* record) override {
    ++rewrites;
    return !refuse_stores && ModelSheet::StoreRewritten(a, record);
  }

  void SetView(View v) { book.settings.view = v; }
  void SetCellPointer(const CellAddress& a) { book.settings.currentCell = a; }
  void AddName(std::string_view name, const CellAddress& first, const CellAddress& last) {
    book.names.DefineRangeName(name, true, first, last);
  }

  void SetNumber(const CellAddress& a, double v, std::uint8_t format = 0) {
    book.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromDouble(v), format).data());
  }
  void SetLabel(const CellAddress& a, std::string_view text_with_prefix) {
    book.cells.StoreCell(a, model::CellRecord::Label(text_with_prefix).data());
  }
  void SetFormat(const CellAddress& a, std::uint8_t format) {
    book.cells.StoreCell(a, model::CellRecord::Format(format, 0).data());
  }
  // Compiles and evaluates `text` for cell `a` and stores the result there.
  int SetFormula(const CellAddress& a, std::string_view text) {
    std::vector<std::uint8_t> r(kRecordBufferSize, 0);
    const int error = Compile(text, a, r.data());
    if (error != 0) return error;
    Evaluator(*this).Evaluate(r.data(), a, EvaluationMode::kInBuffer);
    book.cells.StoreCell(a, r.data());
    return 0;
  }
  int Compile(std::string_view text, const CellAddress& own, std::uint8_t* record) {
    CompileContext context;
    context.separators = separators;
    context.references = References();
    context.report_error = [this](int n) { reported_errors.push_back(n); };
    return CompileFormula(text, own, context, record);
  }
  std::string Text(const std::uint8_t* record, const CellAddress& own) {
    TextContext context;
    context.separators = separators;
    context.references = References();
    return FormulaText(record, own, context);
  }

  model::Worksheet book;
  Separators separators;
  bool refuse_stores = false;
  int rewrites = 0;
  std::vector<int> reported_errors;
};

}  // namespace formula::testing
