// The block walks: the sparse walk that visits only the cells that exist, in
// the order of the cell index, skipping every subtree whose coordinate range
// lies outside the block; the same walk in descending order (for moves
// towards higher coordinates); and the dense walk over every position.
//
// Index-key order compares, from left to right: axis 1, 2, 3 bits 5-8, then
// bits 3-4, then bits 1-2, then bit 0. Raising one coordinate while the other
// two stay raises the key, so along a single row, column or page run the
// order is plain ascending order, and a move by a shift whose coordinates are
// all of one sign never lands on a cell the walk has still to visit when the
// walk runs in the direction of the shift's opposite.
//
// The walks read each index node's slots before descending into it, so a
// visitor may clear, store or move the cell it is given (and so free the
// nodes on that cell's path) without the walk touching freed memory. A
// visitor that creates cells inside the part of the block not yet visited
// sees them only when they fall into a node not yet read.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "model/cell_types.h"

namespace formula {

// Called with each existing cell's address and record handle; returns false
// to end the walk. The handle is the one the index held when the walk read
// the cell's leaf node; a visitor that changes cells reads them again
// through FindCell.
using StoreCellVisitor = std::function<bool(model::CellAddress, model::RecordHandle)>;
// Called with each position of a dense walk; returns false to end it.
using PositionVisitor = std::function<bool(model::CellAddress)>;

enum class WalkDirection { Ascending, Descending };

// The block with its corners ordered and every coordinate limited to the
// worksheet (0..511).
model::Block ClampedBlock(model::Block block);

// Visits every existing cell of `block` in index-key order (ascending or
// descending). Returns false when a visitor ended the walk.
bool SparseWalk(model::CellStore& store, const model::Block& block, WalkDirection direction,
                const StoreCellVisitor& visit);

// The sparse walk for visitors that only read: the same cells in the same
// ascending index-key order as SparseWalk, with the visitor called inline
// as visit(address, handle). `block` must be ordered and lie within the
// worksheet (ClampedBlock). The visitor must not change the store.
template <typename Visit>
void ReadingSparseWalk(model::CellStore& store, const model::Block& block, Visit&& visit);

// Visits every position of `block`: axis 3 outermost, then axis 1, then
// axis 2 innermost, each ascending. Returns false when a visitor ended it.
bool DenseWalk(const model::Block& block, const PositionVisitor& visit);

namespace detail {

// One level of the index for the walk that reads: the lowest coordinate bit
// it uses and how many values each coordinate's bit group takes there.
template <int kLevel>
struct IndexLevel;
template <>
struct IndexLevel<0> {
  static constexpr int kShift = 5, kValues = 16;
};
template <>
struct IndexLevel<1> {
  static constexpr int kShift = 3, kValues = 4;
};
template <>
struct IndexLevel<2> {
  static constexpr int kShift = 1, kValues = 4;
};
template <>
struct IndexLevel<3> {
  static constexpr int kShift = 0, kValues = 2;
};

// Bits low..high (inclusive) of a word; empty when low > high.
constexpr std::uint64_t BitRange(int low, int high) {
  return low > high ? 0 : (~std::uint64_t{0} >> (63 - (high - low))) << low;
}

// `pattern` (of `width` bits) repeated `times` times side by side.
constexpr std::uint64_t Repeated(std::uint64_t pattern, int width, int times) {
  std::uint64_t word = 0;
  for (int i = 0; i < times; ++i) word |= pattern << (width * i);
  return word;
}

// The children of the node at `kLevel` whose subtree starts at (b1, b2, b3),
// in slot order, restricted to the block; `bytes` is the node (unused at
// level 0, whose entries are the store's fixed table). Below level 0 a node
// has at most 64 slots, and the slots inside the block are the set bits of
// one word, the product of each axis's range of groups: they are taken in
// ascending order, the order of the nested loops over the three groups, with
// no loop bound to guess at every node. Always inlined, down to the
// visitor: a visitor's running totals then stay in registers instead of
// being read and written through its captures at every cell.
template <int kLevel, typename Visit>
[[gnu::always_inline]] inline void ReadLevel(model::CellStore& store, const model::Block& block,
                                             const std::uint8_t* bytes, int b1, int b2, int b3, Visit& visit) {
  using L = IndexLevel<kLevel>;
  constexpr int span = 1 << L::kShift;
  constexpr int values = L::kValues;
  const auto low = [](int base, int first) { return first > base ? (first - base) >> L::kShift : 0; };
  const auto high = [](int base, int last) { return std::min(values - 1, (last - base) >> L::kShift); };
  const int low1 = low(b1, block.first.axis1), high1 = high(b1, block.last.axis1);
  const int low2 = low(b2, block.first.axis2), high2 = high(b2, block.last.axis2);
  const int low3 = low(b3, block.first.axis3), high3 = high(b3, block.last.axis3);
  const auto child_at = [&](int slot, model::RecordHandle child) {
    const int g1 = slot / (values * values), g2 = slot / values % values, g3 = slot % values;
    const int c1 = b1 + g1 * span, c2 = b2 + g2 * span, c3 = b3 + g3 * span;
    if constexpr (kLevel == 3) {
      visit(model::CellAddress{static_cast<std::int16_t>(c1), static_cast<std::int16_t>(c2),
                               static_cast<std::int16_t>(c3)},
            child);
    } else {
      ReadLevel<kLevel + 1>(store, block, store.Heap().Address(child), c1, c2, c3, visit);
    }
  };
  if constexpr (kLevel == 0) {
    for (int g1 = low1; g1 <= high1; ++g1) {
      for (int g2 = low2; g2 <= high2; ++g2) {
        for (int g3 = low3; g3 <= high3; ++g3) {
          const int slot = (g1 * values + g2) * values + g3;
          const model::RecordHandle child = store.Level1Entry(slot);
          if (child != model::kNoRecord) child_at(slot, child);
        }
      }
    }
  } else {
    std::uint64_t inside;
    if constexpr (kLevel == 3) {
      // Each coordinate takes the two values base and base + 1 here: the
      // slots inside the block are those of the values inside on every
      // axis, each axis's two values standing for fixed halves of the eight
      // slots (the set the range product below gives, in fewer steps for
      // the level visited most).
      const auto half = [](int base, int first, int last, std::uint64_t low_half, std::uint64_t high_half) {
        return (first <= base && base <= last ? low_half : 0) |
               (first <= base + 1 && base + 1 <= last ? high_half : 0);
      };
      inside = half(b1, block.first.axis1, block.last.axis1, 0x0F, 0xF0) &
               half(b2, block.first.axis2, block.last.axis2, 0x33, 0xCC) &
               half(b3, block.first.axis3, block.last.axis3, 0x55, 0xAA);
    } else {
      static_assert(values * values * values <= 64);
      constexpr int plane = values * values;
      inside = BitRange(plane * low1, plane * (high1 + 1) - 1) &
               (BitRange(values * low2, values * (high2 + 1) - 1) * Repeated(1, plane, values)) &
               (BitRange(low3, high3) * Repeated(1, values, plane));
    }
    while (inside != 0) {
      const int slot = std::countr_zero(inside);
      inside &= inside - 1;
      const model::RecordHandle child = model::ReadU32(bytes + 1 + 4 * static_cast<std::size_t>(slot));
      if (child != model::kNoRecord) child_at(slot, child);
    }
  }
}

}  // namespace detail

template <typename Visit>
[[gnu::always_inline]] inline void ReadingSparseWalk(model::CellStore& store, const model::Block& block,
                                                     Visit&& visit) {
  detail::ReadLevel<0>(store, block, nullptr, 0, 0, 0, visit);
}

}  // namespace formula
