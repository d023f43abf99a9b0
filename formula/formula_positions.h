// The positions of the formula cells of the worksheet, gathered once per
// recalculation pass from the formula chain, so that a pass can find the
// formula cells of a referenced block without visiting its empty or
// constant positions.
//
// Positions are grouped by line (the cells along axis 1 at one axis 2 and
// axis 3), each line in ascending order, with an occupancy bit per line. A
// query reads the bits of the block's lines 64 at a time and, in each
// occupied line, only the formula cells that lie in the block's span of
// axis 1, so the result comes out in scan order without sorting.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/cell_types.h"

namespace formula {

// An address packed into 30 bits, 10 bits per axis, axis 3 highest: packed
// values ascend in the order a block scan visits positions (axis 1 fastest,
// then axis 2, then axis 3).
using PackedAddress = std::uint32_t;
inline constexpr int kPackedAxisBits = 10;
inline constexpr PackedAddress kPackedAxisMask = (1u << kPackedAxisBits) - 1;

constexpr PackedAddress PackAddress(const model::CellAddress& a) {
  return (static_cast<PackedAddress>(a.axis3) << (2 * kPackedAxisBits)) |
         (static_cast<PackedAddress>(a.axis2) << kPackedAxisBits) | static_cast<PackedAddress>(a.axis1);
}
constexpr model::CellAddress UnpackAddress(PackedAddress p) {
  model::CellAddress a;
  a.axis1 = static_cast<std::int16_t>(p & kPackedAxisMask);
  a.axis2 = static_cast<std::int16_t>((p >> kPackedAxisBits) & kPackedAxisMask);
  a.axis3 = static_cast<std::int16_t>(p >> (2 * kPackedAxisBits));
  return a;
}

class FormulaPositions {
 public:
  FormulaPositions() = default;

  // Forgets every position; the next Add calls start a new set.
  void Clear();
  // Adds the position of one formula cell (inside the worksheet).
  void Add(const model::CellAddress& address);
  // Groups the added positions; call once after the last Add, before Find.
  void Seal();

  // Appends to `out` the formula positions inside the block (ordered
  // corners inside the worksheet), in block-scan order. The answer for a
  // block of many lines is kept until the positions change, since the
  // formulas of a worksheet often refer to the same block (a lookup table,
  // a total) again and again.
  void Find(const model::Block& block, std::vector<PackedAddress>& out);

  // Blocks of at least this many lines have their answers kept, up to
  // kMostKeptPositions positions in all.
  static constexpr int kKeptBlockLines = 16;
  static constexpr std::size_t kMostKeptPositions = std::size_t{1} << 22;

  std::size_t size() const { return positions_.size(); }

 private:
  // A line is the run of cells along axis 1 at one (axis 2, axis 3).
  static constexpr int kLineCount = model::kAxisSize * model::kAxisSize;
  static int LineOf(int a2, int a3) { return a3 * model::kAxisSize + a2; }
  static int LineOf(PackedAddress p) {
    return LineOf(static_cast<int>((p >> kPackedAxisBits) & kPackedAxisMask), static_cast<int>(p >> (2 * kPackedAxisBits)));
  }
  // The packed address of the line's cell at axis 1 = 0.
  static PackedAddress LineBase(int line) {
    return PackAddress({0, static_cast<std::int16_t>(line % model::kAxisSize),
                        static_cast<std::int16_t>(line / model::kAxisSize)});
  }

  void FindInLine(int line, int first1, int last1, std::vector<PackedAddress>& out) const;
  void Search(const model::Block& block, std::vector<PackedAddress>& out) const;

  std::vector<PackedAddress> added_;       // in the order added
  std::vector<PackedAddress> positions_;   // by line, each line ascending, after Seal
  std::vector<int> occupied_;              // lines holding at least one position
  std::vector<std::uint32_t> lineCount_;   // per line; zero outside occupied_
  std::vector<std::uint32_t> lineStart_;   // per occupied line: first index in positions_
  std::vector<std::uint64_t> lineBits_;    // one bit per occupied line
  // Kept answers: the block's packed corners → where its positions lie in
  // keptPositions_ (first index, count).
  std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> kept_;
  std::vector<PackedAddress> keptPositions_;
};

}  // namespace formula
