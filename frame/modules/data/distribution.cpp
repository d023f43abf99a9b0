/*
 * Sorts a set of bins, tallies each number under the lowest bin that can hold it, and writes the
 * tallies one column to the right of the bins. Distribute reads the bins first, then checks the
 * count cells against the sheet's limits, both blocks and protection, so that these refusals come
 * before any write. CountInBins works on plain numbers without the sheet, and its result has one
 * entry more than the bins, which fixes the height of the written column.
 */
#include "frame/modules/data/distribution.h"

#include <algorithm>
#include <numeric>

#include "formula/block_ops.h"
#include "formula/block_walk.h"
#include "frame/modules/data/number_cells.h"
#include "model/cell_record.h"
#include "model/cell_store.h"

namespace data {
namespace {

// Values blocks of more positions than this show "WAIT" while they are read.
constexpr std::int64_t kWaitPositions = 100000;

// Both corners count, so a block of one cell gives 1. The corners must be in order, or an axis
// would contribute a wrong factor.
std::int64_t Positions(const model::Block& b) {
  std::int64_t n = 1;
  for (int axis = 0; axis < model::kAxisCount; ++axis) n *= b.last.Get(axis) - b.first.Get(axis) + 1;
  return n;
}

// The number a cell holds: a number, or a formula's numeric value.
bool NumberOf(const std::uint8_t* record, double& value) {
  const model::CellKind kind = model::RecordKind(record);
  if (kind != model::CellKind::Number && kind != model::CellKind::Formula) return false;
  value = model::RecordValue(record).ToDouble();
  return true;
}

}  // namespace

// Bins {10, 5, 5} sort to {5, 5, 10} with order {1, 2, 0}. The values 3, 5, 7 and 12 then give {1,
// 2, 0, 1}: 3 and 5 go to the first 5, 7 to the 10, and 12 to the extra entry.
std::vector<std::int64_t> CountInBins(std::span<const double> values, std::span<const double> bins) {
  // The bins in rising order; equal bins keep their order, so the first of
  // them in that order is the one a value finds.
  std::vector<std::size_t> order(bins.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bins[a] < bins[b]; });
  std::vector<double> sorted(bins.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = bins[order[i]];
  std::vector<std::int64_t> counts(bins.size() + 1, 0);
  for (const double v : values) {
    const auto at = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), v) - sorted.begin());
    // A value above every bin has no place in order, so it goes to the last entry; with no bins
    // that is the only entry.
    ++counts[at == sorted.size() ? bins.size() : order[at]];
  }
  return counts;
}

DataResult Distribute(model::Worksheet& sheet, const model::Block& values_block, const model::Block& bins_block,
                      model::View view, const RunHooks& hooks) {
  const model::ViewAxes& axes = model::AxesOf(view);
  const model::Block values_b = model::Normalised(values_block);
  const model::Block bins_b = model::Normalised(bins_block);
  model::CellStore& cells = sheet.cells;
  // The bins: the block's first column on its first page.
  model::Block bin_cells = bins_b;
  bin_cells.last.Set(axes.column, bins_b.first.Get(axes.column));
  bin_cells.last.Set(axes.page, bins_b.first.Get(axes.page));
  const int first_row = bin_cells.first.Get(axes.row);
  const int last_row = bin_cells.last.Get(axes.row);
  std::vector<double> bins;
  for (int row = first_row; row <= last_row; ++row) {
    model::CellAddress a = bin_cells.first;
    a.Set(axes.row, row);
    double bin = 0;
    if (!NumberOf(cells.FindCell(a), bin)) {
      hooks.Report(kErrorBinNotNumber);
      return DataResult::kRefused;
    }
    bins.push_back(bin);
  }
  const int count_column = bin_cells.first.Get(axes.column) + 1;
  if (count_column > model::kMaxCoordinate || last_row + 1 > model::kMaxCoordinate) {
    hooks.Report(kErrorNoRoomForCounts);
    return DataResult::kRefused;
  }
  model::Block counts_b = bin_cells;
  counts_b.first.Set(axes.column, count_column);
  counts_b.last.Set(axes.column, count_column);
  counts_b.last.Set(axes.row, last_row + 1);
  // The whole bins block is tested, not just its first column, so a bins block two or more columns
  // wide is refused here.
  if (formula::BlocksOverlap(counts_b, values_b) || formula::BlocksOverlap(counts_b, bins_b)) {
    hooks.Report(kErrorCountsOverlap);
    return DataResult::kRefused;
  }
  auto count_cell = [&](int i) {
    model::CellAddress a = counts_b.first;
    a.Set(axes.row, first_row + i);
    return a;
  };
  // Bins in rows 3 to 5 need four cells, rows 3 to 6, matching the size CountInBins returns.
  const int count_cells = last_row - first_row + 2;
  for (int i = 0; i < count_cells; ++i) {
    if (MayWriteNumber(sheet, count_cell(i))) continue;
    hooks.Report(model::kErrorProtected);
    return DataResult::kRefused;
  }

  const bool wait = Positions(values_b) > kWaitPositions && hooks.wait;
  if (wait) hooks.wait(true);
  std::vector<double> values;
  formula::ReadingSparseWalk(cells, formula::ClampedBlock(values_b), [&](model::CellAddress, model::RecordHandle h) {
    double v = 0;
    if (NumberOf(cells.MapRecord(h), v)) values.push_back(v);
  });
  const std::vector<std::int64_t> counts = CountInBins(values, bins);
  DataResult result = DataResult::kDone;
  for (int i = 0; i < count_cells; ++i) {
    if (WriteNumber(sheet, count_cell(i), static_cast<double>(counts[static_cast<std::size_t>(i)]))) continue;
    result = DataResult::kRefused;
    break;
  }
  // A failed write breaks out of the loop instead of returning, so "WAIT" is taken away on that
  // path too.
  if (wait) hooks.wait(false);
  return result;
}

}  // namespace data
