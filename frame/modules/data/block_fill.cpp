/*
 * Fills a block with an evenly stepped run of numbers in three stages: count the positions that
 * fill, check that each may be written, then write them. FillOrder turns a sequence index into a
 * cell and FillNumber turns the same index into a number, so the checking and writing loops visit
 * the same cells with nothing carried from one step to the next. Refusals for size or protection
 * come before the first write, while a failed write leaves the earlier ones in place.
 */
#include "frame/modules/data/block_fill.h"

#include <cmath>

#include "frame/modules/data/number_cells.h"
#include "model/cell_store.h"
#include "model/number_entry.h"

namespace data {
namespace {

// Blocks of more positions than this show "WAIT" while they fill.
constexpr std::int64_t kWaitPositions = 20000;

// The n-th position of the fill order: down the column, then the next
// column, then the next page.
struct FillOrder {
  model::Block block;
  model::ViewAxes axes;
  int Count(int axis) const { return block.last.Get(axis) - block.first.Get(axis) + 1; }
  // The leading 64-bit factor widens the whole product, which would otherwise be computed in int.
  std::int64_t Total() const {
    return std::int64_t{Count(axes.row)} * Count(axes.column) * Count(axes.page);
  }
  // With 3 rows and 2 columns a page holds 6 positions, so n = 10 lands on page 10 / 6 = 1, column
  // 10 % 6 / 3 = 1 and row 10 % 3 = 1, counted from the first corner.
  model::CellAddress At(std::int64_t n) const {
    const std::int64_t rows = Count(axes.row);
    const std::int64_t per_page = rows * Count(axes.column);
    model::CellAddress a;
    a.Set(axes.page, block.first.Get(axes.page) + static_cast<int>(n / per_page));
    a.Set(axes.column, block.first.Get(axes.column) + static_cast<int>(n % per_page / rows));
    a.Set(axes.row, block.first.Get(axes.row) + static_cast<int>(n % rows));
    return a;
  }
};

// NaN compares false with every limit, so the finite test has to catch it.
bool TooLarge(double number) {
  return !std::isfinite(number) || std::fabs(number) > model::kLargestEntryNumber.ToDouble();
}

}  // namespace

bool FillNumber(const FillValues& values, std::int64_t n, std::int64_t count, double& number) {
  if (n < 0 || n >= count) return false;
  number = values.start + static_cast<double>(n) * values.step;
  if (!values.has_stop) return true;
  // Start 0, step 0.1 and stop 0.3 give 0.30000000000000004 at n = 3, which the slack of 1e-10
  // still admits.
  const double slack = std::fabs(values.step) * 1e-9;
  return values.step >= 0 ? number <= values.stop + slack : number >= values.stop - slack;
}

DataResult FillBlock(model::Worksheet& sheet, const model::Block& block, const FillValues& values, model::View view,
                     const RunHooks& hooks) {
  const FillOrder order{model::Normalised(block), model::AxesOf(view)};
  const std::int64_t total = order.Total();
  // The numbers run straight from the start, so the first and the last
  // are the largest in size.
  std::int64_t count = 0;
  double number = 0;
  if (FillNumber(values, 0, total, number)) {
    std::int64_t low = 0, high = total - 1;  // the last position that fills lies in [low, high]
    while (low < high) {
      // Rounding up keeps the search moving: with low 0 and high 1 the middle is 1, so either
      // branch shrinks the range.
      const std::int64_t middle = low + (high - low + 1) / 2;
      if (FillNumber(values, middle, total, number)) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    count = low + 1;
  }
  // A start already past the stop fills nothing and counts as success.
  if (count == 0) return DataResult::kDone;
  double first = 0, last = 0;
  FillNumber(values, 0, total, first);
  FillNumber(values, count - 1, total, last);
  if (TooLarge(first) || TooLarge(last)) {
    hooks.Report(kErrorFillTooLarge);
    return DataResult::kRefused;
  }
  // Every return below that follows wait(true) must also call wait(false).
  const bool wait = count > kWaitPositions && hooks.wait;
  if (wait) hooks.wait(true);
  for (std::int64_t n = 0; n < count; ++n) {
    if (MayWriteNumber(sheet, order.At(n))) continue;
    if (wait) hooks.wait(false);
    hooks.Report(model::kErrorProtected);
    return DataResult::kRefused;
  }
  DataResult result = DataResult::kDone;
  for (std::int64_t n = 0; n < count; ++n) {
    FillNumber(values, n, total, number);
    if (!WriteNumber(sheet, order.At(n), number)) {
      result = DataResult::kRefused;
      break;
    }
  }
  if (wait) hooks.wait(false);
  return result;
}

}  // namespace data
