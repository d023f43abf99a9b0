#include "frame/modules/exchange/saved_cells.h"

#include <algorithm>
#include <limits>

namespace exchange {
namespace {

// A table is made when the block holds at most this many positions per
// cell (four bytes each), and always for a block of this many positions.
constexpr std::size_t kPositionsPerCell = 2;
constexpr std::size_t kSmallBlock = 4096;
// The records are in the file's order, not in rows: the one this many
// positions ahead of the one asked for is fetched meanwhile, as a walk
// through the rows will ask for it next.
constexpr std::size_t kFetchAhead = 24;

}  // namespace

bool SavedCells::Visit(model::CellAddress address, std::size_t offset) {
  if (offset > std::numeric_limits<std::uint32_t>::max()) {
    too_large_ = true;
    return true;
  }
  offsets_.push_back(static_cast<std::uint32_t>(offset));
  for (int axis = 0; axis < model::kAxisCount; ++axis) {
    low_.Set(axis, std::min<int>(low_.Get(axis), address.Get(axis)));
    high_.Set(axis, std::max<int>(high_.Get(axis), address.Get(axis)));
  }
  return true;
}

SavedCells::Indexed SavedCells::Index(modules::WorksheetFileContents& contents) {
  bytes_ = contents.bytes.data();
  model::SetRecordSetupIndex(empty_.data(), contents.settings.defaultSetupIndex);
  count_ = offsets_.size();
  if (too_large_) return Indexed::kNoTable;
  if (count_ == 0) return Indexed::kYes;
  size1_ = high_.axis1 - low_.axis1 + 1;
  size2_ = high_.axis2 - low_.axis2 + 1;
  const std::size_t positions =
      static_cast<std::size_t>(size1_) * static_cast<std::size_t>(size2_) * static_cast<std::size_t>(high_.axis3 - low_.axis3 + 1);
  if (positions > kPositionsPerCell * count_ + kSmallBlock) return Indexed::kNoTable;
  // Zeroed memory fresh from the system: no pass to clear it.
  table_.reset(static_cast<std::uint32_t*>(std::calloc(positions, sizeof(std::uint32_t))));
  if (!table_) return Indexed::kNoTable;
  positions_ = positions;
  for (const std::uint32_t offset : offsets_) {
    std::uint8_t* record = bytes_ + offset;
    const model::CellAddress address = model::ReadAddressBytes(record - model::kAddressBytes);
    std::uint32_t& slot = table_.get()[Slot(address)];
    if (slot != 0) return Indexed::kTwice;
    slot = offset;
    if (model::IsFormulaKind(model::RecordKindByte(record))) model::SetOwnAddress(record, address);
  }
  offsets_ = {};
  return Indexed::kYes;
}

std::size_t SavedCells::Slot(model::CellAddress a) const {
  return (static_cast<std::size_t>(a.axis3 - low_.axis3) * static_cast<std::size_t>(size2_) +
          static_cast<std::size_t>(a.axis2 - low_.axis2)) *
             static_cast<std::size_t>(size1_) +
         static_cast<std::size_t>(a.axis1 - low_.axis1);
}

const std::uint8_t* SavedCells::Find(model::CellAddress a) {
  if (!table_ || a.axis1 < low_.axis1 || a.axis1 > high_.axis1 || a.axis2 < low_.axis2 || a.axis2 > high_.axis2 ||
      a.axis3 < low_.axis3 || a.axis3 > high_.axis3)
    return empty_.data();
  const std::size_t slot = Slot(a);
  if (slot + kFetchAhead < positions_) __builtin_prefetch(bytes_ + table_.get()[slot + kFetchAhead]);
  const std::uint32_t offset = table_.get()[slot];
  return offset == 0 ? empty_.data() : bytes_ + offset;
}

void SavedCells::FindLine(model::CellAddress first, int axis, int count, const std::uint8_t** records) {
  // Along axis 1 the table holds the line in order; the records are asked
  // of memory at once, in the order they will be read.
  const bool inside = table_ && axis == 0 && first.axis2 >= low_.axis2 && first.axis2 <= high_.axis2 &&
                      first.axis3 >= low_.axis3 && first.axis3 <= high_.axis3;
  if (!inside) return SourceCells::FindLine(first, axis, count, records);
  for (int i = 0; i < count; ++i) {
    const int axis1 = first.axis1 + i;
    const std::uint32_t offset =
        axis1 < low_.axis1 || axis1 > high_.axis1
            ? 0
            : table_.get()[Slot(model::CellAddress{static_cast<std::int16_t>(axis1), first.axis2, first.axis3})];
    if (offset != 0) __builtin_prefetch(bytes_ + offset);
    records[i] = offset == 0 ? empty_.data() : bytes_ + offset;
  }
}

void SavedCells::ForEach(const std::function<void(model::CellAddress)>& visit) const {
  std::size_t slot = 0;
  for (int axis3 = low_.axis3; axis3 <= high_.axis3 && table_; ++axis3)
    for (int axis2 = low_.axis2; axis2 <= high_.axis2; ++axis2)
      for (int axis1 = low_.axis1; axis1 <= high_.axis1; ++axis1, ++slot)
        if (table_.get()[slot] != 0)
          visit(model::CellAddress{static_cast<std::int16_t>(axis1), static_cast<std::int16_t>(axis2),
                                   static_cast<std::int16_t>(axis3)});
}

bool SavedCells::Bounds(int page, model::Block& block) const {
  if (count_ == 0) return false;
  if (page < 0) {
    block = model::Block{low_, high_};
    return true;
  }
  if (page < low_.axis3 || page > high_.axis3) return false;
  // The rows and columns of that page that hold a cell.
  bool any = false;
  const std::uint32_t* slot =
      table_.get() + static_cast<std::size_t>(page - low_.axis3) * static_cast<std::size_t>(size1_) * static_cast<std::size_t>(size2_);
  for (int axis2 = low_.axis2; axis2 <= high_.axis2; ++axis2) {
    for (int axis1 = low_.axis1; axis1 <= high_.axis1; ++axis1, ++slot) {
      if (*slot == 0) continue;
      const model::CellAddress a{static_cast<std::int16_t>(axis1), static_cast<std::int16_t>(axis2),
                                 static_cast<std::int16_t>(page)};
      if (!any) block = model::Block{a, a};
      any = true;
      block.first.axis1 = std::min(block.first.axis1, a.axis1);
      block.last.axis1 = std::max(block.last.axis1, a.axis1);
      block.last.axis2 = a.axis2;
    }
  }
  return any;
}

}  // namespace exchange
