#include "formula/block_walk.h"

#include <algorithm>
#include <array>

namespace formula {
namespace {

using model::CellAddress;
using model::RecordHandle;

// The index levels: the lowest coordinate bit each level uses and how many
// values each coordinate's bit group takes there. A node's slot for the
// groups (g1, g2, g3) is (g1 * values + g2) * values + g3.
struct Level {
  int shift;
  int values;
};
constexpr std::array<Level, 4> kLevels{{{5, 16}, {3, 4}, {1, 4}, {0, 2}}};
static_assert(kLevels[0].values * kLevels[0].values * kLevels[0].values == model::kLevel1Slots);
static_assert(kLevels[1].values * kLevels[1].values * kLevels[1].values == model::kBranchSlots);
static_assert(kLevels[3].values * kLevels[3].values * kLevels[3].values == model::kLeafSlots);

constexpr int kLeafLevel = 3;

// The range of group values of one axis at one level that overlap the
// block, below a node whose subtree starts at `base` on that axis.
struct GroupRange {
  int low;
  int high;
};

GroupRange Groups(const Level& level, int base, int first, int last) {
  GroupRange r;
  r.low = first > base ? (first - base) >> level.shift : 0;
  r.high = std::min(level.values - 1, (last - base) >> level.shift);
  return r;
}

class Walker {
 public:
  Walker(model::CellStore& store, const model::Block& block, WalkDirection direction,
         const StoreCellVisitor& visit)
      : store_(store), block_(block), descending_(direction == WalkDirection::Descending), visit_(visit) {}

  bool Run() {
    const std::array<int, 3> base{0, 0, 0};
    return VisitNode(0, base, model::kNoRecord);
  }

 private:
  struct Child {
    RecordHandle handle;
    std::array<int, 3> base;
  };

  // Visits the children of one node at `level` whose subtree starts at
  // `base` (`node` is unused at level 0, whose entries come from the
  // store's fixed table, which never goes away). A heap node's slots that
  // lie inside the block are read before anything below it is visited, so
  // a visitor that frees the node does not pull it from under the walk.
  bool VisitNode(int level, const std::array<int, 3>& base, RecordHandle node) {
    const Level& lv = kLevels[static_cast<std::size_t>(level)];
    std::array<GroupRange, 3> range;
    for (int axis = 0; axis < 3; ++axis) {
      range[static_cast<std::size_t>(axis)] =
          Groups(lv, base[static_cast<std::size_t>(axis)], block_.first.Get(axis), block_.last.Get(axis));
    }
    const std::uint8_t* bytes = level == 0 ? nullptr : store_.Heap().Address(node);
    const int span = 1 << lv.shift;
    const int count1 = range[0].high - range[0].low + 1;
    const int count2 = range[1].high - range[1].low + 1;
    const int count3 = range[2].high - range[2].low + 1;
    std::array<Child, model::kBranchSlots> children;
    std::size_t found = 0;
    for (int i1 = 0; i1 < count1; ++i1) {
      const int g1 = descending_ ? range[0].high - i1 : range[0].low + i1;
      for (int i2 = 0; i2 < count2; ++i2) {
        const int g2 = descending_ ? range[1].high - i2 : range[1].low + i2;
        for (int i3 = 0; i3 < count3; ++i3) {
          const int g3 = descending_ ? range[2].high - i3 : range[2].low + i3;
          const int slot = (g1 * lv.values + g2) * lv.values + g3;
          const std::array<int, 3> below{base[0] + g1 * span, base[1] + g2 * span, base[2] + g3 * span};
          if (level == 0) {
            const RecordHandle child = store_.Level1Entry(slot);
            if (child != model::kNoRecord && !VisitNode(1, below, child)) return false;
            continue;
          }
          const RecordHandle child = model::ReadU32(bytes + 1 + 4 * static_cast<std::size_t>(slot));
          if (child != model::kNoRecord) children[found++] = {child, below};
        }
      }
    }
    for (std::size_t i = 0; i < found; ++i) {
      const Child& c = children[i];
      if (level == kLeafLevel) {
        CellAddress a;
        for (int axis = 0; axis < 3; ++axis) a.Set(axis, c.base[static_cast<std::size_t>(axis)]);
        if (!visit_(a, c.handle)) return false;
      } else if (!VisitNode(level + 1, c.base, c.handle)) {
        return false;
      }
    }
    return true;
  }

  model::CellStore& store_;
  const model::Block block_;
  const bool descending_;
  const StoreCellVisitor& visit_;
};

// A block wholly outside the worksheet has no positions (clamping would
// make it an edge of the worksheet instead).
bool OutsideWorksheet(const model::Block& block) {
  const model::Block ordered = model::Normalised(block);
  for (int axis = 0; axis < 3; ++axis) {
    if (ordered.last.Get(axis) < 0 || ordered.first.Get(axis) > model::kMaxCoordinate) return true;
  }
  return false;
}

}  // namespace

model::Block ClampedBlock(model::Block block) {
  model::Normalise(block);
  for (int axis = 0; axis < 3; ++axis) {
    block.first.Set(axis, std::clamp<int>(block.first.Get(axis), 0, model::kMaxCoordinate));
    block.last.Set(axis, std::clamp<int>(block.last.Get(axis), 0, model::kMaxCoordinate));
  }
  return block;
}

bool SparseWalk(model::CellStore& store, const model::Block& block, WalkDirection direction,
                const StoreCellVisitor& visit) {
  if (OutsideWorksheet(block)) return true;
  return Walker(store, ClampedBlock(block), direction, visit).Run();
}

bool DenseWalk(const model::Block& block, const PositionVisitor& visit) {
  if (OutsideWorksheet(block)) return true;
  const model::Block b = ClampedBlock(block);
  for (int a3 = b.first.axis3; a3 <= b.last.axis3; ++a3) {
    for (int a1 = b.first.axis1; a1 <= b.last.axis1; ++a1) {
      for (int a2 = b.first.axis2; a2 <= b.last.axis2; ++a2) {
        CellAddress a;
        a.Set(0, a1);
        a.Set(1, a2);
        a.Set(2, a3);
        if (!visit(a)) return false;
      }
    }
  }
  return true;
}

}  // namespace formula
