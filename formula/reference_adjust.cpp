#include "formula/reference_adjust.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
  // A relative coordinate is kept within one axis's length either way of
  // the formula's cell: a reference resolves round the axis, so 512 more or
  // less names the same cell, and an adjustment of a reference that resolves
  // round the edge can step past the range a stored formula holds (which a
  // saved worksheet would then not read back).
  void SetStored(int axis, int value) {
    if (!Absolute(axis)) {
      if (value > model::kMaxCoordinate) value -= model::kAxisSize;
      if (value < -model::kMaxCoordinate) value += model::kAxisSize;
    }
    WriteInt16(bytes + 1 + 2 * axis, value);
  }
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

// The no-argument function that evaluates to ERR: a reference to cells that
// are gone is replaced by it.
constexpr std::uint8_t kErrorFunction = 46;

// The surviving position next to the deleted range on `axis` on the side of
// `other` (the opposite corner's coordinate), or -1 when `other` lies inside
// the range as well and nothing survives on that axis.
int SurvivingCoordinate(int other, const model::Block& deleted, int axis) {
  if (other > deleted.last.Get(axis)) return deleted.last.Get(axis) + 1;
  if (other < deleted.first.Get(axis)) return deleted.first.Get(axis) - 1;
  return -1;
}

// Moves a deleted corner of a reference inward along `axis`; the stored
// coordinate changes by as much as the resolved one, relative or absolute.
void ShrinkCorner(StoredReference corner, CellAddress own, CellAddress other, const model::Block& deleted,
                  int axis) {
  const int to = SurvivingCoordinate(other.Get(axis), deleted, axis);
  if (to < 0) return;
  corner.SetStored(axis, corner.Stored(axis) + to - corner.Resolved(own).Get(axis));
}

// A stored pair of corners after the deletion of a slab: a corner inside it
// goes to the nearest surviving position on the side of the other corner.
// False when both corners lie in the slab: every cell of the pair is gone.
bool ShrinkPair(CellAddress& first, CellAddress& last, const CellsChange& change) {
  const bool firstGone = model::BlockContains(change.block, first);
  const bool lastGone = model::BlockContains(change.block, last);
  if (firstGone && lastGone) return false;
  if (!firstGone && !lastGone) return true;
  CellAddress& corner = firstGone ? first : last;
  const CellAddress other = firstGone ? last : first;
  const int to = SurvivingCoordinate(other.Get(change.axis), change.block, change.axis);
  if (to >= 0) corner.Set(change.axis, to);
  return true;
}

}  // namespace

bool FollowChange(model::Block& block, const CellsChange& change) {
  if (change.kind == CellsChange::Kind::kMove) {
    AdjustPair(block.first, block.last, change.block, change.shift);
    return true;
  }
  return ShrinkPair(block.first, block.last, change);
}

bool FollowChange(CellAddress& address, const CellsChange& change) {
  if (change.kind == CellsChange::Kind::kMove) {
    AdjustCorner(address, change.block, change.shift);
    return true;
  }
  if (!model::BlockContains(change.block, address)) return true;
  const int after = change.block.last.Get(change.axis) + 1;
  const int before = change.block.first.Get(change.axis) - 1;
  if (after <= model::kMaxCoordinate) {
    address.Set(change.axis, after);
  } else if (before >= 0) {
    address.Set(change.axis, before);
  } else {
    return false;
  }
  return true;
}

int AdjustTokensForDeletion(const std::uint8_t* tokens, int length, CellAddress own, const model::Block& deleted,
                            int axis, std::uint8_t* out) {
  int written = 0;
  for (int at = 0; at < length;) {
    int size = TokenSize(tokens + at, length - at);
    if (size == 0) size = length - at;  // a damaged stream: keep the rest as it is
    std::uint8_t* copy = out + written;
    std::memcpy(copy, tokens + at, static_cast<std::size_t>(size));
    at += size;
    written += size;
    if (copy[0] == kCellToken && size == kCellTokenSize) {
      if (!model::BlockContains(deleted, StoredReference{copy + 1}.Resolved(own))) continue;
    } else if (copy[0] == kBlockToken && size == kBlockTokenSize) {
      StoredReference first{copy + 1};
      StoredReference second{copy + 1 + kCornerBytes};
      const CellAddress a = first.Resolved(own);
      const CellAddress b = second.Resolved(own);
      const bool firstGone = model::BlockContains(deleted, a);
      const bool secondGone = model::BlockContains(deleted, b);
      if (!firstGone || !secondGone) {
        if (firstGone) ShrinkCorner(first, own, b, deleted, axis);
        if (secondGone) ShrinkCorner(second, own, a, deleted, axis);
        continue;
      }
    } else {
      continue;
    }
    written -= size - 1;
    copy[0] = kErrorFunction;
  }
  return written;
}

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
    // The references change in place: an observer of the store keeps the
    // record as it was before.
    model::CellRecord before;
    if (cells.Observed()) before = model::CellRecord::Copy(record);
    if (AdjustFormulaReferences(record, model::OwnAddress(record), b, shift)) {
      sheet.modified = true;
      if (cells.Observed()) cells.NoteInPlaceChange(model::OwnAddress(record), before.data());
    }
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
  if (stored != nullptr && stored->follow) stored->follow(CellsChange{CellsChange::Kind::kMove, b, shift, 0});
}

void AdjustForDeletion(model::Worksheet& sheet, const model::Block& deleted, int axis,
                       const StoredAddresses* stored) {
  const model::Block d = model::Normalised(deleted);
  model::CellStore& cells = sheet.cells;
  std::array<std::uint8_t, model::kMaxPartLength> tokens{};
  // A formula stored again shorter keeps its place on the chain, so the walk
  // goes on from the next link taken before.
  const bool keepPosition = cells.KeepChainPosition();
  cells.SetKeepChainPosition(true);
  for (model::RecordHandle h = cells.ChainHead(); h != model::kNoRecord && h != model::kChainHead;) {
    std::uint8_t* record = cells.MapRecord(h);
    h = model::NextLink(record);
    const int length = static_cast<int>(model::TokenLength(record));
    const CellAddress own = model::OwnAddress(record);
    const int adjusted = AdjustTokensForDeletion(model::TokenArea(record), length, own, d, axis, tokens.data());
    const auto bytes = static_cast<std::size_t>(adjusted);
    if (adjusted == length) {
      if (std::memcmp(model::TokenArea(record), tokens.data(), bytes) == 0) continue;
      cells.NoteInPlaceChange(own, record);
      std::memcpy(model::TokenArea(record), tokens.data(), bytes);
      sheet.modified = true;
      continue;
    }
    model::CellRecord shorter = model::CellRecord::Copy(record);
    std::array<std::uint8_t, model::kMaxPartLength> area{};
    std::memcpy(area.data(), model::FormulaArea(record), model::kFormulaHeaderSize);
    std::memcpy(area.data() + model::kFormulaHeaderSize, tokens.data(), bytes);
    shorter.SetFormulaArea({area.data(), model::kFormulaHeaderSize + bytes});
    cells.StoreCell(own, shorter.data());
  }
  cells.SetKeepChainPosition(keepPosition);

  const CellsChange change{CellsChange::Kind::kDelete, d, {}, axis};
  const int selected = sheet.names.SelectedList();
  sheet.names.SelectList(0);
  std::vector<std::string> gone;
  for (model::RangeName* name = sheet.names.First(); name != nullptr; name = name->next.get()) {
    if (!ShrinkPair(name->first, name->last, change)) gone.push_back(name->name);
  }
  for (const std::string& name : gone) sheet.names.DefineRangeName(name, false, {}, {});
  sheet.names.SelectList(selected);
  if (stored != nullptr && stored->follow) stored->follow(change);
}

}  // namespace formula
