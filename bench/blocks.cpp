// Cost of the structural and block commands: inserting a column at A in a
// page holding 100,000 cells (with and without formulas to adjust), and
// copying a 100 x 100 block of formulas, 100 copies per run. Counters give
// the cost per cell moved or copied.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formula/block_ops.h"
#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/model_sheet.h"
#include "formula/structure_ops.h"
#include "model/address_text.h"
#include "model/cell_record.h"
#include "model/worksheet.h"

namespace {

constexpr int kColumns = 200;
constexpr int kRows = 500;  // 200 x 500 = 100,000 cells on page 1

void EnterFormula(model::Worksheet& sheet, formula::ModelSheet& formulas, model::CellAddress a,
                  const std::string& text) {
  model::CellRecord record = model::CellRecord::Copy(sheet.cells.FindCell(a));
  formula::CellEntryContext context;
  context.compile.references = formulas.References();
  if (formula::EnterCellText(text, record.data(), a, context) != 0) return;
  formula::Evaluator(formulas).Evaluate(record.data(), a, formula::EvaluationMode::kInBuffer);
  sheet.cells.StoreCell(a, record.data());
}

// Page 1 filled with numbers; every `formulaEvery`-th cell (0: none) is a
// formula referring to its left neighbour instead.
std::unique_ptr<model::Worksheet> FullPage(int formulaEvery) {
  auto sheet = std::make_unique<model::Worksheet>();
  formula::ModelSheet formulas(*sheet);
  int n = 0;
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kRows; ++row, ++n) {
      const model::CellAddress a{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0};
      if (formulaEvery != 0 && column > 0 && n % formulaEvery == 0) {
        EnterFormula(*sheet, formulas, a, "=" + model::ColumnLetters(column - 1) + std::to_string(row + 1) + "+1");
      } else {
        sheet->cells.StoreCell(a, model::CellRecord::Number(real::Real::FromInt(n)).data());
      }
    }
  }
  return sheet;
}

void InsertColumnAtA(benchmark::State& state) {
  auto sheet = FullPage(static_cast<int>(state.range(0)));
  formula::BlockOperations ops(*sheet);
  formula::StructureOperations structure(*sheet, ops);
  for (auto _ : state) {
    structure.InsertColumns(0, 1);
    state.PauseTiming();
    structure.DeleteColumns(0, 1);  // back to the starting page
    state.ResumeTiming();
  }
  const double cells = double(kColumns) * kRows;
  state.counters["cells"] = cells;
  state.counters["per_cell"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(InsertColumnAtA)->Arg(0)->Arg(10)->ArgName("formula_every")->Unit(benchmark::kMillisecond);

void CopyFormulaBlock(benchmark::State& state) {
  constexpr int kSide = 100;
  constexpr int kCopies = 100;
  model::Worksheet sheet;
  formula::ModelSheet formulas(sheet);
  for (int column = 0; column < kSide; ++column) {
    for (int row = 0; row < kSide; ++row) {
      const model::CellAddress a{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0};
      const std::string left = column == 0 ? "SR" : model::ColumnLetters(column - 1);
      EnterFormula(sheet, formulas, a, "=" + left + std::to_string(row + 1) + "+@SUM(A1..B2)");
    }
  }
  formula::BlockOperations ops(sheet);
  const model::Block block{{0, 0, 0}, {kSide - 1, kSide - 1, 0}};
  for (auto _ : state) {
    // As the block copy command does: one dense copy per target origin.
    for (int copy = 1; copy <= kCopies; ++copy) {
      ops.targetOrigin = {0, 0, static_cast<std::int16_t>(copy)};
      ops.DenseWalk(block, formula::Request(formula::BlockOperation::Copy));
    }
  }
  const double cells = double(kSide) * kSide * kCopies;
  state.counters["cells"] = cells;
  state.counters["per_cell"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(CopyFormulaBlock)->Unit(benchmark::kMillisecond);

}  // namespace
