#include "frame/modules/exchange/cell_list.h"

#include <cstring>

#include "model/conventional_heap.h"

namespace exchange {
namespace {

// Each piece holds whole entries: an address, then a record.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kLargestEntry = model::kAddressBytes + model::kMaxRecordSize;
// No more than the cell store would hold.
constexpr std::size_t kMostBytes = model::ConventionalHeap::kDefaultLimit;

// Page, row, column: the order of a text file.
std::int64_t OrderKey(model::CellAddress a) {
  return (std::int64_t{a.axis3} << 18) | (std::int64_t{a.axis2} << 9) | std::int64_t{a.axis1};
}

}  // namespace

CellList::CellList(std::uint8_t default_setup_index) { model::SetRecordSetupIndex(empty_.data(), default_setup_index); }

const std::uint8_t* CellList::Find(model::CellAddress) { return empty_.data(); }

bool CellList::Store(model::CellAddress address, const std::uint8_t* record) {
  const std::uint8_t kind = model::RecordKindByte(record);
  const std::int64_t key = OrderKey(address);
  const std::size_t size = model::RecordSize(record);
  if (refused_ || !address.IsValid() || key <= last_key_ || !model::IsCellKind(kind) || model::IsFormulaKind(kind) ||
      held_ + size > kMostBytes) {
    refused_ = true;
    return false;
  }
  last_key_ = key;
  if (kind == static_cast<std::uint8_t>(model::CellKind::Blank)) return true;  // a new cell left empty
  if (pieces_.empty() || pieces_.back().used + kLargestEntry > kPieceBytes) {
    pieces_.push_back(Piece{std::make_unique_for_overwrite<std::uint8_t[]>(kPieceBytes), 0});
  }
  Piece& piece = pieces_.back();
  std::uint8_t* at = piece.bytes.get() + piece.used;
  model::WriteAddressBytes(at, address);
  std::memcpy(at + model::kAddressBytes, record, size);
  // The store reads a setup index 0 as 1 and keeps it so.
  if (model::RecordSetupIndex(at + model::kAddressBytes) == 0) model::SetRecordSetupIndex(at + model::kAddressBytes, 1);
  piece.used += model::kAddressBytes + size;
  held_ += size;
  return true;
}

void CellList::ForEach(const std::function<void(model::CellAddress, const std::uint8_t*)>& put) const {
  for (const Piece& piece : pieces_) {
    for (std::size_t at = 0; at < piece.used;) {
      const std::uint8_t* entry = piece.bytes.get() + at;
      const std::uint8_t* record = entry + model::kAddressBytes;
      put(model::ReadAddressBytes(entry), record);
      at += model::kAddressBytes + model::RecordSize(record);
    }
  }
}

}  // namespace exchange
