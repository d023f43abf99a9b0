#include "formula/reference_adjust.h"

#include <algorithm>
#include <utility>

#include "formula/tokens.h"
#include "model/cell_record.h"

namespace formula {
namespace {

using model::CellAddress;

constexpr int kCornerBytes = 1 + model::kAddressBytes;  // flags, address

// One reference (a cell reference or a block corner) inside a token stream:
// its flags byte, then three 16-bit coordinates.
struct StoredReference {
  std::uint8_t* bytes;
  std::uint8_t Flags() const { return bytes[0]; }
  int Stored(int axis) const { return ReadInt16(bytes + 1 + 2 * axis); }
  void SetStored(int axis, int value) { WriteInt16(bytes + 1 + 2 * axis, value); }
  bool Absolute(int axis) const { return (Flags() & model::AbsoluteBit(axis)) != 0; }
  CellAddress Resolved(CellAddress own) const {
    return model::ResolveAddress(model::ReadAddressBytes(bytes + 1), own, Flags());
  }
};

// Applies the move to one reference of a formula at `own`; true when the
// stored bytes changed.
bool AdjustReference(StoredReference ref, CellAddress own, bool moved, const model::Block& block,
                     CellAddress shift) {
  const bool hits = model::BlockContains(block, ref.Resolved(own));
  bool changed = false;
  for (int axis = 0; axis < 3; ++axis) {
    const int d = shift.Get(axis);
    if (d == 0) continue;
    int delta = 0;
    if (ref.Absolute(axis)) {
      delta = hits ? d : 0;
    } else if (moved != hits) {
      delta = hits ? d : -d;
    }
    if (delta == 0) continue;
    ref.SetStored(axis, ref.Stored(axis) + delta);
    changed = true;
  }
  return changed;
}

// Keeps a block token's corners ordered after one of them moved: on each
// axis where the first resolves beyond the second, the two corners swap
// that axis's coordinate and absolute bit.
void OrderBlockCorners(StoredReference first, StoredReference second, CellAddress own) {
  const CellAddress a = first.Resolved(own);
  const CellAddress b = second.Resolved(own);
  for (int axis = 0; axis < 3; ++axis) {
    if (a.Get(axis) <= b.Get(axis)) continue;
    const int stored = first.Stored(axis);
    first.SetStored(axis, second.Stored(axis));
    second.SetStored(axis, stored);
    const auto bit = model::AbsoluteBit(axis);
    const bool firstAbsolute = first.Absolute(axis);
    first.bytes[0] = static_cast<std::uint8_t>((first.Flags() & ~bit) | (second.Absolute(axis) ? bit : 0));
    second.bytes[0] = static_cast<std::uint8_t>((second.Flags() & ~bit) | (firstAbsolute ? bit : 0));
  }
}

CellAddress Moved(CellAddress a, CellAddress shift) {
  for (int axis = 0; axis < 3; ++axis) {
    a.Set(axis, std::clamp(a.Get(axis) + shift.Get(axis), 0, model::kMaxCoordinate));
  }
  return a;
}

void AdjustCorner(CellAddress& corner, const model::Block& block, CellAddress shift) {
  if (model::BlockContains(block, corner)) corner = Moved(corner, shift);
}

void AdjustPair(CellAddress& first, CellAddress& last, const model::Block& block, CellAddress shift) {
  AdjustCorner(first, block, shift);
  AdjustCorner(last, block, shift);
  model::Block ordered = model::Normalised({first, last});
  first = ordered.first;
  last = ordered.last;
}

}  // namespace

bool AdjustFormulaReferences(std::uint8_t* record, CellAddress own, const model::Block& block,
                             CellAddress shift) {
  const bool moved = model::BlockContains(block, own);
  // A moved formula's relative references are read against its new place
  // when the corners are ordered again.
  const CellAddress newOwn = moved ? Moved(own, shift) : own;
  std::uint8_t* stream = model::TokenArea(record);
  const int length = static_cast<int>(model::TokenLength(record));
  bool changed = false;
  for (int at = 0; at < length;) {
    const int size = TokenSize(stream + at, length - at);
    if (size == 0) break;  // a damaged stream: leave the rest alone
    std::uint8_t* token = stream + at;
    if (token[0] == kCellToken) {
      changed |= AdjustReference({token + 1}, own, moved, block, shift);
    } else if (token[0] == kBlockToken) {
      StoredReference first{token + 1};
      StoredReference second{token + 1 + kCornerBytes};
      const bool a = AdjustReference(first, own, moved, block, shift);
      const bool b = AdjustReference(second, own, moved, block, shift);
      if (a || b) {
        OrderBlockCorners(first, second, newOwn);
        changed = true;
      }
    }
    at += size;
  }
  return changed;
}

void AdjustReferences(model::Worksheet& sheet, const model::Block& block, CellAddress target,
                      const StoredAddresses* stored) {
  const model::Block b = model::Normalised(block);
  CellAddress shift;
  for (int axis = 0; axis < 3; ++axis) shift.Set(axis, target.Get(axis) - b.first.Get(axis));
  if (shift == CellAddress{}) return;

  model::CellStore& cells = sheet.cells;
  for (model::RecordHandle h = cells.ChainHead(); h != model::kNoRecord && h != model::kChainHead;) {
    std::uint8_t* record = cells.MapRecord(h);
    const model::RecordHandle next = model::NextLink(record);
    if (AdjustFormulaReferences(record, model::OwnAddress(record), b, shift)) sheet.modified = true;
    h = next;
  }

  if (stored != nullptr) {
    for (model::Block* stored_block : stored->blocks) AdjustPair(stored_block->first, stored_block->last, b, shift);
    for (CellAddress* address : stored->addresses) AdjustCorner(*address, b, shift);
  }
  const int selected = sheet.names.SelectedList();
  sheet.names.SelectList(0);
  for (model::RangeName* name = sheet.names.First(); name != nullptr; name = name->next.get()) {
    AdjustPair(name->first, name->last, b, shift);
  }
  sheet.names.SelectList(selected);
}

}  // namespace formula
