// Cost of the data commands on 100,000 records: sorting them by two keys
// (reading the block, ordering it and writing it back; no recalculation),
// a query of a label wildcard and a formula criterion over them, a fill of
// 100,000 positions, and the distribution of the first column into 20
// bins. The records are 200 pages of 500 rows in three columns: a number, a
// label of twelve departments and a second number.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/model_sheet.h"
#include "frame/modules/data/block_fill.h"
#include "frame/modules/data/block_sort.h"
#include "frame/modules/data/distribution.h"
#include "frame/modules/data/query.h"
#include "model/cell_record.h"
#include "model/worksheet.h"

namespace {

constexpr int kPages = 200;
constexpr int kRecordsPerPage = 500;
constexpr int kRecords = kPages * kRecordsPerPage;

model::CellAddress At(int column, int row, int page) {
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), static_cast<std::int16_t>(page)};
}

// Rows from `first_row` on every page: a random number, a department, a
// number; row first_row - 1 holds the field names when first_row is 1.
std::unique_ptr<model::Worksheet> Records(int first_row) {
  auto sheet = std::make_unique<model::Worksheet>();
  std::mt19937 random(17);
  const char* departments[] = {"Sales", "Parts", "Admin", "Stock", "Field", "Legal",
                               "Press", "Hire",  "Shop",  "Store", "Audit", "Plant"};
  for (int page = 0; page < kPages; ++page) {
    if (first_row == 1) {
      sheet->cells.StoreCell(At(0, 0, page), model::CellRecord::Label("'Pay").data());
      sheet->cells.StoreCell(At(1, 0, page), model::CellRecord::Label("'Dept").data());
      sheet->cells.StoreCell(At(2, 0, page), model::CellRecord::Label("'Id").data());
    }
    for (int row = first_row; row < first_row + kRecordsPerPage; ++row) {
      sheet->cells.StoreCell(At(0, row, page),
                             model::CellRecord::Number(real::Real::FromInt(random() % 1000)).data());
      sheet->cells.StoreCell(At(1, row, page), model::CellRecord::Label(std::string("'") + departments[random() % 12]).data());
      sheet->cells.StoreCell(At(2, row, page), model::CellRecord::Number(real::Real::FromInt(row)).data());
    }
  }
  return sheet;
}

void SortTwoKeys(benchmark::State& state) {
  auto sheet = Records(0);
  data::DataSettings settings;
  settings.sort_block_set = true;
  settings.sort_block = {At(0, 0, 0), At(2, kRecordsPerPage - 1, kPages - 1)};
  bool descending = false;
  for (auto _ : state) {
    // Each run turns the order round, so every run moves nearly every row.
    settings.keys[0] = data::SortKey{true, At(1, 0, 0), descending, false};
    settings.keys[1] = data::SortKey{true, At(0, 0, 0), descending, false};
    descending = !descending;
    const data::DataResult result = data::SortBlock(*sheet, settings, model::View::Front, {});
    benchmark::DoNotOptimize(result);
  }
  state.counters["records"] = kRecords;
  state.counters["ns_per_record"] =
      benchmark::Counter(static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(SortTwoKeys)->Unit(benchmark::kMillisecond);

void QueryWildcardAndFormula(benchmark::State& state) {
  auto sheet = Records(1);
  formula::ModelSheet formulas(*sheet);
  formula::Evaluator evaluator(formulas);
  // Criteria in E1..F2 of the first page: Dept S* and a formula on Pay.
  sheet->cells.StoreCell(At(4, 0, 0), model::CellRecord::Label("'Dept").data());
  sheet->cells.StoreCell(At(5, 0, 0), model::CellRecord::Label("'Pay").data());
  sheet->cells.StoreCell(At(4, 1, 0), model::CellRecord::Label("'S*").data());
  model::CellRecord criterion;
  formula::CellEntryContext context;
  context.compile.references = formulas.References();
  formula::EnterCellText("=+A2>500", criterion.data(), At(5, 1, 0), context);
  sheet->cells.StoreCell(At(5, 1, 0), criterion.data());
  data::DataSettings settings;
  settings.input_set = true;
  settings.input = {At(0, 0, 0), At(2, kRecordsPerPage, kPages - 1)};
  settings.criteria_set = true;
  settings.criteria = {At(4, 0, 0), At(5, 1, 0)};
  std::size_t found = 0;
  for (auto _ : state) {
    data::Query query(*sheet, evaluator, model::View::Front);
    query.Run(settings, {});
    found = query.Matches().size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["records"] = kRecords;
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(QueryWildcardAndFormula)->Unit(benchmark::kMillisecond);

// Each run fills over the numbers of the run before (stores replacing cells).
void Fill(benchmark::State& state) {
  auto sheet = Records(0);
  const model::Block block{At(0, 0, 0), At(0, kRecordsPerPage - 1, kPages - 1)};
  double start = 0;
  for (auto _ : state) {
    const data::DataResult result = data::FillBlock(*sheet, block, {start, 0.5, false, 0}, model::View::Front, {});
    start += 1;
    benchmark::DoNotOptimize(result);
  }
  state.counters["positions"] = kRecords;
}
BENCHMARK(Fill)->Unit(benchmark::kMillisecond);

void Distribution(benchmark::State& state) {
  auto sheet = Records(0);
  // Bins 50, 100, ... 1000 in column E of the first page.
  for (int bin = 0; bin < 20; ++bin) {
    sheet->cells.StoreCell(At(4, bin, 0), model::CellRecord::Number(real::Real::FromInt(50 * (bin + 1))).data());
  }
  const model::Block values{At(0, 0, 0), At(0, kRecordsPerPage - 1, kPages - 1)};
  const model::Block bins{At(4, 0, 0), At(4, 19, 0)};
  for (auto _ : state) {
    const data::DataResult result = data::Distribute(*sheet, values, bins, model::View::Front, {});
    benchmark::DoNotOptimize(result);
  }
  state.counters["values"] = kRecords;
}
BENCHMARK(Distribution)->Unit(benchmark::kMillisecond);

}  // namespace
