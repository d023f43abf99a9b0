#include "formula/formula_positions.h"

#include <algorithm>

namespace formula {

void FormulaPositions::Clear() {
  for (int brick : occupied_) {
    brickCount_[static_cast<std::size_t>(brick)] = 0;
  }
  occupied_.clear();
  added_.clear();
  positions_.clear();
  std::fill(brickBits_.begin(), brickBits_.end(), 0);
  std::fill(clusterBits_.begin(), clusterBits_.end(), 0);
}

void FormulaPositions::Add(const model::CellAddress& address) { added_.push_back(PackAddress(address)); }

void FormulaPositions::Seal() {
  if (brickCount_.empty()) {
    brickCount_.assign(kBrickCount, 0);
    brickStart_.assign(kBrickCount, 0);
    brickBits_.assign(kBrickCount / 64, 0);
    clusterBits_.assign(kClusterCount / 64, 0);
  }
  // Counting sort by brick: count, give each occupied brick its start, place.
  for (PackedAddress p : added_) {
    const model::CellAddress a = UnpackAddress(p);
    const int brick = BrickOf(a.axis1, a.axis2, a.axis3);
    if (brickCount_[static_cast<std::size_t>(brick)]++ == 0) {
      occupied_.push_back(brick);
      Set(brickBits_, brick);
      Set(clusterBits_, ClusterOf(a.axis1, a.axis2, a.axis3));
    }
  }
  std::uint32_t next = 0;
  for (int brick : occupied_) {
    brickStart_[static_cast<std::size_t>(brick)] = next;
    next += brickCount_[static_cast<std::size_t>(brick)];
  }
  positions_.resize(added_.size());
  for (PackedAddress p : added_) {
    const model::CellAddress a = UnpackAddress(p);
    positions_[brickStart_[static_cast<std::size_t>(BrickOf(a.axis1, a.axis2, a.axis3))]++] = p;
  }
  // Placing advanced each start to the brick's end; step back.
  for (int brick : occupied_) {
    brickStart_[static_cast<std::size_t>(brick)] -= brickCount_[static_cast<std::size_t>(brick)];
  }
}

void FormulaPositions::FindInBrick(int brick, const model::Block& block, std::vector<PackedAddress>& out) const {
  const std::uint32_t start = brickStart_[static_cast<std::size_t>(brick)];
  const std::uint32_t end = start + brickCount_[static_cast<std::size_t>(brick)];
  for (std::uint32_t i = start; i < end; ++i) {
    if (model::BlockContains(block, UnpackAddress(positions_[i]))) {
      out.push_back(positions_[i]);
    }
  }
}

void FormulaPositions::Find(const model::Block& block, std::vector<PackedAddress>& out) const {
  if (positions_.empty()) {
    return;
  }
  const std::size_t begin = out.size();
  const model::CellAddress& f = block.first;
  const model::CellAddress& l = block.last;
  for (int c3 = f.axis3 >> kClusterShift; c3 <= l.axis3 >> kClusterShift; ++c3) {
    for (int c2 = f.axis2 >> kClusterShift; c2 <= l.axis2 >> kClusterShift; ++c2) {
      for (int c1 = f.axis1 >> kClusterShift; c1 <= l.axis1 >> kClusterShift; ++c1) {
        if (!Test(clusterBits_, (c3 * kClustersPerAxis + c2) * kClustersPerAxis + c1)) {
          continue;
        }
        // The bricks of this cluster that the block touches.
        constexpr int kPer = 1 << (kClusterShift - kBrickShift);
        const int b3from = std::max(c3 * kPer, f.axis3 >> kBrickShift);
        const int b3to = std::min(c3 * kPer + kPer - 1, l.axis3 >> kBrickShift);
        const int b2from = std::max(c2 * kPer, f.axis2 >> kBrickShift);
        const int b2to = std::min(c2 * kPer + kPer - 1, l.axis2 >> kBrickShift);
        const int b1from = std::max(c1 * kPer, f.axis1 >> kBrickShift);
        const int b1to = std::min(c1 * kPer + kPer - 1, l.axis1 >> kBrickShift);
        for (int b3 = b3from; b3 <= b3to; ++b3) {
          for (int b2 = b2from; b2 <= b2to; ++b2) {
            for (int b1 = b1from; b1 <= b1to; ++b1) {
              const int brick = (b3 * kBricksPerAxis + b2) * kBricksPerAxis + b1;
              if (Test(brickBits_, brick)) {
                FindInBrick(brick, block, out);
              }
            }
          }
        }
      }
    }
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
}

}  // namespace formula
