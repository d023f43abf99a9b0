/*
 * Resolves the set keys to field offsets, copies the block, works out an order for each page and
 * writes the result back. SortBlock drives these steps: the key cells are checked before the wait
 * sign goes up, then OrderPage fills its page's part of one shared source_of table. WriteLines
 * takes that table together with the copy, so the sheet is not written until the last page is
 * ordered.
 */
#include "frame/modules/data/block_sort.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "frame/modules/data/block_lines.h"
#include "frame/modules/data/sort_order.h"

namespace data {
namespace {

struct ResolvedKey {
  int field;
  KeyOrder order;
};

// The keys that are set, in key order; false (with the error shown) when
// there is none or one names a field outside the block.
bool ResolveKeys(const DataSettings& settings, const BlockLines& lines, const RunHooks& hooks,
                 std::vector<ResolvedKey>& keys) {
  for (const SortKey& key : settings.keys) {
    if (!key.set) continue;
    // The field is the key cell's distance from the block's edge: a block starting at column 3
    // with a key in column 5 gives field 2. The cell's other coordinates are not looked at.
    const int field = key.cell.Get(lines.field_axis) - lines.First(lines.field_axis);
    if (field < 0 || field >= lines.FieldCount()) {
      hooks.Report(kErrorKeyOutsideBlock);
      return false;
    }
    keys.push_back(ResolvedKey{field, KeyOrder{key.descending, key.text_first}});
  }
  if (keys.empty()) {
    hooks.Report(kErrorNoSortKey);
    return false;
  }
  return true;
}

// The new order of one page: source_of[first + i] is the line index whose
// cells go to line i of the page.
void OrderPage(const LineCopy& copy, const std::vector<ResolvedKey>& keys, int first, int count,
               std::vector<SortValue>& values, std::vector<int>& source_of) {
  const std::size_t key_count = keys.size();
  values.resize(static_cast<std::size_t>(count) * key_count);
  for (int line = 0; line < count; ++line) {
    for (std::size_t k = 0; k < key_count; ++k) {
      values[static_cast<std::size_t>(line) * key_count + k] = ValueOf(copy.Cell(first + line, keys[k].field));
    }
  }
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const SortValue* va = &values[static_cast<std::size_t>(a) * key_count];
    const SortValue* vb = &values[static_cast<std::size_t>(b) * key_count];
    for (std::size_t k = 0; k < key_count; ++k) {
      // The first key that differs decides; later keys count only after ties.
      if (const int c = CompareValues(va[k], vb[k], keys[k].order); c != 0) return c < 0;
    }
    return false;
  });
  for (int line = 0; line < count; ++line) {
    // order counts from the page's start, source_of from the block's: with first = 20, order[0] =
    // 4 gives source_of[20] = 24.
    source_of[static_cast<std::size_t>(first + line)] = first + order[static_cast<std::size_t>(line)];
  }
}

}  // namespace

DataResult SortBlock(model::Worksheet& sheet, const DataSettings& settings, model::View view, const RunHooks& hooks) {
  if (!settings.sort_block_set) {
    hooks.Report(kErrorNoSortBlock);
    return DataResult::kRefused;
  }
  const BlockLines lines = LinesOf(settings.sort_block, view, settings.by_columns);
  std::vector<ResolvedKey> keys;
  if (!ResolveKeys(settings, lines, hooks, keys)) return DataResult::kRefused;

  if (hooks.wait) hooks.wait(true);
  // Each return after the wait sign is shown goes through here, so that it is taken down again.
  const auto finish = [&hooks](DataResult result) {
    if (hooks.wait) hooks.wait(false);
    return result;
  };
  LineCopy copy;
  if (!copy.Read(sheet.cells, lines, hooks.stop)) return finish(DataResult::kStopped);
  std::vector<int> source_of(static_cast<std::size_t>(lines.TotalLines()));
  std::vector<SortValue> values;
  const int count = lines.LineCount();
  for (int page = 0; page < lines.PageCount(); ++page) {
    if (hooks.Stopped()) return finish(DataResult::kStopped);
    OrderPage(copy, keys, page * count, count, values, source_of);
  }
  if (hooks.Stopped()) return finish(DataResult::kStopped);
  // The stop hook is not handed on, so a stop is last looked for just above.
  const WriteHooks write{hooks.report};
  const bool written = WriteLines(sheet, lines, copy, source_of, write);
  return finish(written ? DataResult::kDone : DataResult::kRefused);
}

}  // namespace data
