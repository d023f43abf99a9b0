// Random sequences of stores, clears, moves and format changes, checked
// against a plain map of cells and a list for the formula chain, on both
// memories.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "real/real.h"
#include "store_fixture.h"

namespace model::testing {
namespace {

// What the test expects of one cell. Kind 0 stands for no cell, and kind 1 for one that holds only
// a format.
struct Cell {
  std::uint8_t kind = 0;
  std::uint8_t format = 0;
  std::uint8_t decimals = 0;
  double value = 0;
  std::string text;
};

using Key = std::tuple<int, int, int>;
Key KeyOf(CellAddress a) { return {a.axis1, a.axis2, a.axis3}; }

// A plain model of the store: a map from address to cell, and the formula addresses in chain
// order, with a newly stored formula at the front. Each random change to the real store is
// repeated here, and the two are then compared.
class Reference {
 public:
  void Store(CellAddress a, const Cell& cell) {
    if (cell.kind == 0) return Clear(a);
    // A formula stored again loses its old place and goes to the front: storing B into the chain
    // A, B gives B, A. Without this the address would be listed twice.
    Unchain(a);
    cells_[KeyOf(a)] = cell;
    if (IsFormulaKind(cell.kind)) chain_.push_front(a);
  }
  void Clear(CellAddress a) {
    auto it = cells_.find(KeyOf(a));
    if (it == cells_.end() || it->second.kind == 1) return;
    Unchain(a);
    // Clearing keeps the format: a cell with a nonzero format becomes kind 1 with no value or
    // text, and only an unformatted one is erased.
    if (it->second.format != 0) {
      it->second = Cell{1, it->second.format, it->second.decimals, 0, ""};
    } else {
      cells_.erase(it);
    }
  }
  void Move(CellAddress from, CellAddress to) {
    auto it = cells_.find(KeyOf(from));
    if (it == cells_.end()) return Clear(to);
    // Without this return, moving a formula onto itself would drop it from the chain, as
    // Unchain(to) would remove the very entry that the replace below looks for.
    if (from == to) return;
    Cell moved = it->second;
    cells_.erase(it);
    Unchain(to);
    cells_[KeyOf(to)] = moved;
    // A moved formula keeps its place in the chain; only its address changes. The target's own
    // entry was removed above, so the new address cannot appear twice.
    std::replace(chain_.begin(), chain_.end(), from, to);
  }
  void SetFormat(CellAddress a, std::uint8_t format, std::uint8_t decimals) {
    auto it = cells_.find(KeyOf(a));
    if (it == cells_.end()) {
      if (format != 0) cells_[KeyOf(a)] = Cell{1, format, decimals, 0, ""};
      return;
    }
    if (format == 0 && it->second.kind == 1) {
      cells_.erase(it);
      return;
    }
    it->second.format = format;
    it->second.decimals = decimals;
  }
  const std::map<Key, Cell>& Cells() const { return cells_; }
  const std::list<CellAddress>& Chain() const { return chain_; }

 private:
  void Unchain(CellAddress a) { chain_.remove(a); }
  std::map<Key, Cell> cells_;
  std::list<CellAddress> chain_;
};

CellRecord Build(const Cell& cell) {
  CellRecord r;
  // The formula record has to be made first, since the assignment replaces the whole record and
  // would wipe fields set before it.
  if (IsFormulaKind(cell.kind)) {
    const std::array<std::uint8_t, 5> tokens{1, 2, 3, 4, 5};
    r = CellRecord::Formula(static_cast<CellKind>(cell.kind), tokens);
  }
  r.data()[kKindOffset] = cell.kind;
  SetRecordFormat(r.data(), cell.format);
  SetRecordDecimals(r.data(), cell.decimals);
  SetRecordValue(r.data(), real::Real::FromDouble(cell.value));
  r.SetTextPart(cell.text);
  return r;
}

// Compares both ways: each record visited must be in the reference, and equal counts then rule out
// a missing cell. The chain is walked separately so that its order and back links are checked too.
void ExpectSame(CellStore& store, const Reference& reference) {
  std::size_t records = 0;
  store.ForEachCell([&](CellAddress a, RecordHandle h) {
    ++records;
    auto it = reference.Cells().find(KeyOf(a));
    ASSERT_NE(it, reference.Cells().end()) << "extra cell";
    const std::uint8_t* r = store.MapRecord(h);
    const Cell& cell = it->second;
    EXPECT_EQ(RecordKindByte(r), cell.kind);
    EXPECT_EQ(RecordFormat(r), cell.format);
    EXPECT_EQ(RecordDecimals(r), cell.decimals);
    EXPECT_EQ(RecordValue(r).ToDouble(), cell.value);
    EXPECT_EQ(RecordText(r), cell.text);
    if (IsFormulaKind(cell.kind)) {
      EXPECT_EQ(OwnAddress(r), a);
    }
  });
  EXPECT_EQ(records, reference.Cells().size());
  EXPECT_EQ(store.NodeCounts().records, records);
  std::list<CellAddress> chain;
  RecordHandle previous = kChainHead;
  // The size limit ends the walk after at most records + 1 entries, so links that form a loop make
  // the comparison fail instead of hanging the test.
  for (RecordHandle h = store.ChainHead(); h != kNoRecord && chain.size() <= records;) {
    const std::uint8_t* r = store.MapRecord(h);
    EXPECT_EQ(PreviousLink(r), previous);
    chain.push_back(OwnAddress(r));
    previous = h;
    h = NextLink(r);
  }
  EXPECT_EQ(chain, reference.Chain());
}

TEST_P(StoreTest, RandomOperationsMatchAPlainMap) {
  std::mt19937 random(12345);
  Reference reference;
  // Mostly a small corner, so cells collide and share nodes; some spread.
  auto address = [&] {
    // About one address in eight is drawn from 0 to 511 on each axis, the rest from 6 * 40 * 3 =
    // 720 addresses. Values in braces are evaluated left to right, so the fixed seed gives the
    // same addresses on each run.
    if (random() % 8 == 0) {
      return CellAddress{static_cast<std::int16_t>(random() % 512), static_cast<std::int16_t>(random() % 512),
                         static_cast<std::int16_t>(random() % 512)};
    }
    return CellAddress{static_cast<std::int16_t>(random() % 6), static_cast<std::int16_t>(random() % 40),
                       static_cast<std::int16_t>(random() % 3)};
  };
  const std::array<std::uint8_t, 6> kinds{0, 1, 2, 3, 4, 5};
  // FindCell after every step, on the cells just changed and on cells
  // nearby (sharing their level-4 node), so found nodes that the step freed
  // or created would show.
  auto expectFound = [&](CellAddress at) {
    for (int d : {0, 1, -1}) {
      // Flipping the lowest bit picks a neighbour without leaving 0 to 511. For axis1 4 and axis2
      // 7 the three lookups are (4, 7), (4, 6) and (5, 6).
      CellAddress n = at;
      n.axis2 = static_cast<std::int16_t>(n.axis2 ^ (d == 0 ? 0 : 1));
      n.axis1 = static_cast<std::int16_t>(d < 0 ? n.axis1 ^ 1 : n.axis1);
      const std::uint8_t* r = store->FindCell(n);
      auto it = reference.Cells().find(KeyOf(n));
      if (it == reference.Cells().end()) {
        // A miss still returns a readable record, of kind 0, so absence shows in the kind and in
        // the last found handle.
        ASSERT_EQ(RecordKindByte(r), 0) << "step finds a cell that is gone";
        ASSERT_EQ(store->LastFoundHandle(), kNoRecord);
      } else {
        ASSERT_EQ(RecordKindByte(r), it->second.kind);
        ASSERT_EQ(RecordValue(r).ToDouble(), it->second.value);
        ASSERT_EQ(store->MapRecord(store->LastFoundHandle()), r);
      }
    }
  };
  for (int step = 0; step < 4000; ++step) {
    CellAddress a = address();
    CellAddress moved_to = a;
    switch (random() % 5) {
      case 0:
      case 1: {
        Cell cell;
        cell.kind = random() % 7 == 6 ? 8 : kinds[random() % kinds.size()];
        cell.format = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 256 : 0);
        cell.decimals = static_cast<std::uint8_t>(random() % 16);
        // The step number as value tells stores apart, so a stale record left by an earlier step
        // shows up.
        cell.value = static_cast<double>(step);
        if (cell.kind == 3 || cell.kind == 4) cell.text = std::string(random() % 200, 'a' + static_cast<char>(step % 26));
        ASSERT_TRUE(store->StoreCell(a, Build(cell).data()));
        reference.Store(a, cell);
        break;
      }
      case 2:
        store->ClearCell(a);
        reference.Clear(a);
        break;
      case 3: {
        CellAddress to = address();
        ASSERT_TRUE(store->MoveCell(a, to));
        reference.Move(a, to);
        moved_to = to;
        break;
      }
      default: {
        auto format = static_cast<std::uint8_t>(random() % 2 == 0 ? 0 : 1 + random() % 255);
        auto decimals = static_cast<std::uint8_t>(random() % 16);
        store->SetCellFormat(a, store->FindCell(a), format, decimals);
        EXPECT_FALSE(store->FormatStoreFailed());
        reference.SetFormat(a, format, decimals);
      }
    }
    expectFound(a);
    expectFound(moved_to);
    if (step % 500 == 0) ExpectSame(*store, reference);
  }
  ExpectSame(*store, reference);
  EXPECT_TRUE(errors.empty());
  // Clearing everything, FORMAT cells included, leaves nothing behind.
  for (const auto& [key, cell] : reference.Cells()) {
    CellAddress a{static_cast<std::int16_t>(std::get<0>(key)), static_cast<std::int16_t>(std::get<1>(key)),
                  static_cast<std::int16_t>(std::get<2>(key))};
    store->ClearCell(a);
    // ClearCell leaves a formatted cell behind as kind 1, and setting format 0 then removes it.
    // The reference is left alone, as this loop is iterating over it and the finds below need its
    // addresses.
    store->SetCellFormat(a, store->FindCell(a), 0, 0);
  }
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
  EXPECT_EQ(heap.BytesInUse(), 0u);
  for (const auto& [key, cell] : reference.Cells()) {
    CellAddress a{static_cast<std::int16_t>(std::get<0>(key)), static_cast<std::int16_t>(std::get<1>(key)),
                  static_cast<std::int16_t>(std::get<2>(key))};
    EXPECT_EQ(RecordKindByte(store->FindCell(a)), 0);
  }
  EXPECT_EQ(store->ChainHead(), kNoRecord);
}

// Erasing frees every node; finds made before must not see the nodes that
// new cells get afterwards (the heap reuses the freed blocks).
TEST_P(StoreTest, FindAfterEraseAllSeesOnlyNewCells) {
  const CellAddress a{3, 4, 0};
  const CellAddress b{201, 6, 8};  // the same slot in its level-4 node as a
  ASSERT_TRUE(store->StoreCell(a, CellRecord::Number(real::Real::FromInt(5)).data()));
  // These finds run before the erase, so anything the store remembered from them would refer to
  // freed nodes afterwards.
  ASSERT_EQ(RecordKindByte(store->FindCell(a)), 2);
  EXPECT_EQ(RecordKindByte(store->FindCell(b)), 0);
  store->EraseAll();
  ASSERT_TRUE(store->StoreCell(b, CellRecord::Number(real::Real::FromInt(6)).data()));
  EXPECT_EQ(RecordKindByte(store->FindCell(a)), 0);
  EXPECT_EQ(store->LastFoundHandle(), kNoRecord);
  EXPECT_EQ(RecordValue(store->FindCell(b)).ToDouble(), 6);
  const CellAddress c{2, 5, 1};  // a's level-4 node position on another page
  ASSERT_TRUE(store->StoreCell(c, CellRecord::Number(real::Real::FromInt(7)).data()));
  // Cell c is stored but a is not, so a hit here would mean that c's node was taken for a's.
  EXPECT_EQ(RecordKindByte(store->FindCell(a)), 0);
  EXPECT_EQ(RecordValue(store->FindCell(c)).ToDouble(), 7);
}

}  // namespace
}  // namespace model::testing
