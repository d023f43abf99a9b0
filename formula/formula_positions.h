// The positions of the formula cells of the worksheet, gathered once per
// recalculation pass from the formula chain, so that a pass can find the
// formula cells of a referenced block without visiting its empty or
// constant positions.
//
// Positions are grouped in bricks of 8 x 8 x 8 cells, and bricks in
// clusters of 8 x 8 x 8 bricks; an occupancy bit per brick and per cluster
// lets a query skip the empty parts of a block in large steps. A query costs
// the clusters and occupied bricks the block touches, plus the formula
// cells in those bricks.
#pragma once

#include <cstdint>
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
  // corners inside the worksheet), in block-scan order.
  void Find(const model::Block& block, std::vector<PackedAddress>& out) const;

  std::size_t size() const { return positions_.size(); }

 private:
  static constexpr int kBrickShift = 3;    // 8 cells per axis
  static constexpr int kClusterShift = 6;  // 8 bricks per axis
  static constexpr int kBricksPerAxis = model::kAxisSize >> kBrickShift;
  static constexpr int kClustersPerAxis = model::kAxisSize >> kClusterShift;
  static constexpr int kBrickCount = kBricksPerAxis * kBricksPerAxis * kBricksPerAxis;
  static constexpr int kClusterCount = kClustersPerAxis * kClustersPerAxis * kClustersPerAxis;

  static int BrickOf(int a1, int a2, int a3) {
    return ((a3 >> kBrickShift) * kBricksPerAxis + (a2 >> kBrickShift)) * kBricksPerAxis + (a1 >> kBrickShift);
  }
  static int ClusterOf(int a1, int a2, int a3) {
    return ((a3 >> kClusterShift) * kClustersPerAxis + (a2 >> kClusterShift)) * kClustersPerAxis +
           (a1 >> kClusterShift);
  }
  static bool Test(const std::vector<std::uint64_t>& bits, int n) { return (bits[n >> 6] >> (n & 63)) & 1; }
  static void Set(std::vector<std::uint64_t>& bits, int n) { bits[n >> 6] |= std::uint64_t{1} << (n & 63); }

  void FindInBrick(int brick, const model::Block& block, std::vector<PackedAddress>& out) const;

  std::vector<PackedAddress> added_;      // in the order added
  std::vector<PackedAddress> positions_;  // grouped by brick after Seal
  std::vector<int> occupied_;             // bricks holding at least one position
  std::vector<std::uint32_t> brickCount_; // per brick; zero outside occupied_
  std::vector<std::uint32_t> brickStart_; // per occupied brick: first index in positions_
  std::vector<std::uint64_t> brickBits_;
  std::vector<std::uint64_t> clusterBits_;
};

}  // namespace formula
