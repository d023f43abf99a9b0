/*
 * Runs the cell store through storing, finding, clearing, moving and restoring cells, once in
 * conventional and once in expanded memory. A cell is reached through a four-level index whose
 * nodes appear with the first cell below them and go with the last, so the tests compare node
 * counts and heap use as well as contents. Formula cells are also linked in a chain that storing,
 * moving and clearing must keep whole. The fixture supplies the store together with the settings,
 * error list and modified flag that the tests set or read around the calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "real/real.h"
#include "store_fixture.h"

namespace model::testing {
namespace {

using real::Real;

constexpr CellAddress kA1{0, 0, 0};
constexpr CellAddress kB1{1, 0, 0};
// All nine bits are set on every axis, so this cell uses the highest slot at each index level,
// including level 1 entry 4095.
constexpr CellAddress kLast{511, 511, 511};
constexpr std::uint8_t kCurrency2 = 5;  // any format code; decimals travel separately

CellRecord Number(double v, std::uint8_t format = 0, std::uint8_t decimals = 0) {
  return CellRecord::Number(Real::FromDouble(v), format, decimals);
}

// The own address is not set here; storing the record has to fill it in, and the chain tests rely
// on that.
CellRecord Formula(CellKind kind = CellKind::Formula) {
  const std::array<std::uint8_t, 3> tokens{1, 2, 3};
  return CellRecord::Formula(kind, tokens);
}

// The chain from its head, as the own addresses of its cells, checking
// every back link on the way.
std::vector<CellAddress> Chain(CellStore& store) {
  std::vector<CellAddress> cells;
  RecordHandle previous = kChainHead;
  for (RecordHandle h = store.ChainHead(); h != kNoRecord;) {
    // The record is read completely before the next one is mapped, because in expanded memory
    // mapping another page may change what this pointer shows.
    const std::uint8_t* r = store.MapRecord(h);
    EXPECT_EQ(PreviousLink(r), previous);
    cells.push_back(OwnAddress(r));
    previous = h;
    h = NextLink(r);
    // Stops the walk if broken links form a circle, so that the test fails on the comparison
    // instead of hanging.
    if (cells.size() > 100000) break;
  }
  return cells;
}

// An empty cell is recognised by the address of one shared record, not just by its contents. The
// node counts show that looking up a cell builds no part of the index.
TEST_P(StoreTest, EmptyWorksheetFindsTheEmptyRecord) {
  for (CellAddress a : {kA1, kLast, CellAddress{100, 200, 300}}) {
    const std::uint8_t* r = store->FindCell(a);
    EXPECT_EQ(r, store->EmptyRecord());
    EXPECT_EQ(RecordKind(r), CellKind::Blank);
    EXPECT_EQ(RecordSize(r), kBlankRecordSize);
    EXPECT_EQ(store->LastFoundHandle(), kNoRecord);
  }
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, AddressOutsideTheWorksheetIsNoCell) {
  CellRecord n = Number(1);
  EXPECT_EQ(store->FindCell({512, 0, 0}), store->EmptyRecord());
  EXPECT_EQ(store->FindCell({0, -1, 0}), store->EmptyRecord());
  EXPECT_FALSE(store->StoreCell({0, 0, 512}, n.data()));
  // The source is an empty cell inside the worksheet, so the refusal can come from the destination
  // alone.
  EXPECT_FALSE(store->MoveCell({0, 0, 0}, {-1, 0, 0}));
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, StoresAndFindsANumber) {
  // The setup index is left at 0 on purpose; format 3 and decimals 2 differ, so swapped fields
  // would show.
  CellRecord number = Number(42.5, 3, 2);
  ASSERT_TRUE(store->StoreCell({5, 6, 7}, number.data()));
  const std::uint8_t* r = store->FindCell({5, 6, 7});
  EXPECT_NE(store->LastFoundHandle(), kNoRecord);
  EXPECT_EQ(RecordKind(r), CellKind::Number);
  EXPECT_EQ(RecordValue(r).ToDouble(), 42.5);
  EXPECT_EQ(RecordFormat(r), 3);
  EXPECT_EQ(RecordDecimals(r), 2);
  EXPECT_EQ(RecordSetupIndex(r), 1) << "setup index 0 becomes 1";
  EXPECT_TRUE(modified);
  EXPECT_TRUE(errors.empty());
}

TEST_P(StoreTest, KeepsANonZeroSetupIndex) {
  CellRecord number = Number(1);
  SetRecordSetupIndex(number.data(), 9);
  ASSERT_TRUE(store->StoreCell(kA1, number.data()));
  EXPECT_EQ(RecordSetupIndex(store->FindCell(kA1)), 9);
}

TEST_P(StoreTest, LongLabelAtTheLastCell) {
  // The apostrophe and 254 letters make 255 characters, the longest text a record can hold; with
  // the 12 fixed bytes that is 267.
  std::string label = "'" + std::string(254, 'x');
  CellRecord text = CellRecord::Label(label);
  ASSERT_EQ(text.size(), 267u);
  ASSERT_TRUE(store->StoreCell(kLast, text.data()));
  const std::uint8_t* r = store->FindCell(kLast);
  EXPECT_EQ(RecordText(r), label);
  EXPECT_EQ(RecordSize(r), 267u);
}

TEST_P(StoreTest, StoringAFoundRecordBackIntoItsOwnCell) {
  // The temporary record lives until the end of the full expression, so its data pointer stays
  // valid throughout the call.
  ASSERT_TRUE(store->StoreCell(kA1, CellRecord::Label("'abc").data()));
  // The argument points at the very record that is being replaced, so its bytes must be taken over
  // before the old record is released or overwritten.
  ASSERT_TRUE(store->StoreCell(kA1, store->FindCell(kA1)));
  EXPECT_EQ(RecordText(store->FindCell(kA1)), "'abc");
  EXPECT_EQ(store->NodeCounts().records, 1u);
}

TEST_P(StoreTest, RefusesRecordsThatAreNoCellKind) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(7).data()));
  // The first store has set the flag; it is reset so that the check at the end speaks for the
  // refused stores alone.
  modified = false;
  // Kind 8 is missing from the list because it is the valid Error kind.
  for (int kind : {6, 7, 9, 200, 255}) {
    CellRecord bad = Number(1);
    bad.data()[kKindOffset] = static_cast<std::uint8_t>(kind);
    errors.clear();
    EXPECT_FALSE(store->StoreCell(kA1, bad.data()));
    EXPECT_EQ(errors, std::vector<int>{kErrorBadKind}) << kind;
  }
  EXPECT_EQ(RecordValue(store->FindCell(kA1)).ToDouble(), 7);
  EXPECT_FALSE(modified);
}

TEST_P(StoreTest, RefusesAFormulaWithoutRoomForItsHeader) {
  CellRecord bad;
  SetRecordKind(bad.data(), CellKind::Formula);
  // One byte short of the 16-byte formula header. Accepting it would let the links and the own
  // address be written past the area.
  const std::array<std::uint8_t, 15> area{};
  bad.SetFormulaArea(area);
  EXPECT_FALSE(store->StoreCell(kA1, bad.data()));
  EXPECT_EQ(errors, std::vector<int>{kErrorBadKind});
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, StoringABlankRecordClearsTheCell) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(7).data()));
  // A blank record acts as a clear. The number had no format, so no Format cell stays behind and
  // the index empties.
  EXPECT_TRUE(store->StoreCell(kA1, CellRecord().data()));
  EXPECT_EQ(store->FindCell(kA1), store->EmptyRecord());
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, NumberIntoAFormatCellTakesTheNewFormat) {
  // The current record is passed along with the address, so each call looks the cell up first.
  store->SetCellFormat(kA1, store->FindCell(kA1), kCurrency2, 2);
  ASSERT_EQ(RecordKind(store->FindCell(kA1)), CellKind::Format);
  // The new record's format 0 replaces the currency format; nothing is inherited from the Format
  // cell that was there.
  ASSERT_TRUE(store->StoreCell(kA1, Number(3, 0, 0).data()));
  const std::uint8_t* r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Number);
  EXPECT_EQ(RecordFormat(r), 0);
  EXPECT_EQ(RecordDecimals(r), 0);
}

TEST_P(StoreTest, ClearingAFormattedCellKeepsAFormatCell) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(3, kCurrency2, 2).data()));
  store->ClearCell(kA1);
  const std::uint8_t* r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Format);
  EXPECT_EQ(RecordFormat(r), kCurrency2);
  EXPECT_EQ(RecordDecimals(r), 2);
  // The value and any variable parts are gone, and the record has shrunk to the smallest size.
  EXPECT_EQ(RecordSize(r), kBlankRecordSize);

  store->ClearCell(kA1);  // nothing more to clear
  r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Format);
  EXPECT_EQ(RecordFormat(r), kCurrency2);

  // Format 0 on a Format cell leaves nothing worth keeping, so the cell goes, and the index nodes
  // above it with it.
  store->SetCellFormat(kA1, r, 0, 0);
  EXPECT_EQ(store->FindCell(kA1), store->EmptyRecord());
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

TEST_P(StoreTest, FormatCellTakesTheDefaultSetupIndex) {
  // The number itself was stored with setup index 1, so the 4 found after clearing comes from this
  // default and not from the old record.
  store->SetDefaultSetupIndex(4);
  ASSERT_TRUE(store->StoreCell(kA1, Number(3, kCurrency2, 2).data()));
  store->ClearCell(kA1);
  EXPECT_EQ(RecordSetupIndex(store->FindCell(kA1)), 4);
}

// Every way a FORMAT cell comes about gives it a setup index of 1..16, even
// while the default setup index is 0 (not set): a cleared cell with a
// format, and a format given to an empty cell.
TEST_P(StoreTest, FormatCellsNeverTakeSetupIndexZero) {
  store->SetDefaultSetupIndex(0);
  ASSERT_TRUE(store->StoreCell(kA1, Number(3, kCurrency2, 2).data()));
  store->ClearCell(kA1);
  ASSERT_EQ(RecordKind(store->FindCell(kA1)), CellKind::Format);
  EXPECT_EQ(RecordSetupIndex(store->FindCell(kA1)), 1);
  store->SetCellFormat(kB1, store->FindCell(kB1), kCurrency2, 2);
  ASSERT_EQ(RecordKind(store->FindCell(kB1)), CellKind::Format);
  EXPECT_EQ(RecordSetupIndex(store->FindCell(kB1)), 1);
}

TEST_P(StoreTest, ClearingAnUnprotectedOnlyCellKeepsTheMark) {
  // The format code is 0 here, but the format byte as a whole is not, and it is the whole byte
  // that decides whether a Format cell remains.
  ASSERT_TRUE(store->StoreCell(kA1, Number(3, kUnprotectedBit, 0).data()));
  store->ClearCell(kA1);
  const std::uint8_t* r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Format);
  EXPECT_EQ(RecordFormat(r), kUnprotectedBit);
}

TEST_P(StoreTest, ClearingAPlainCellLeavesItEmpty) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(3).data()));
  store->ClearCell(kA1);
  EXPECT_EQ(store->FindCell(kA1), store->EmptyRecord());
  store->ClearCell(kA1);  // an empty cell: nothing happens
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

// One expected result covers both storing and clearing, since the two must follow the same
// protection rule.
struct ProtectionCase {
  const char* name;
  std::uint8_t format;
  bool override;
  bool allowed;
};

TEST_P(StoreTest, ProtectionRefusesProtectedCells) {
  const ProtectionCase cases[] = {
      {"protected", 0, false, false},
      {"protected with format", kCurrency2, false, false},
      {"unprotected", kUnprotectedBit, false, true},
      {"override", 0, true, true},
  };
  for (const ProtectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Protection and override are both off while the cell is prepared, so the first store succeeds
    // whatever the case is about.
    settings.protection = false;
    store->SetProtectionOverride(false);
    ASSERT_TRUE(store->StoreCell(kA1, Number(1, c.format).data()));
    // The store sees this change without being told, as it consults the shared settings at the
    // time of the call.
    settings.protection = true;
    store->SetProtectionOverride(c.override);
    errors.clear();
    modified = false;

    bool stored = store->StoreCell(kA1, Number(2, c.format).data());
    EXPECT_EQ(stored, c.allowed);
    EXPECT_EQ(RecordValue(store->FindCell(kA1)).ToDouble(), c.allowed ? 2 : 1);
    store->ClearCell(kA1);
    // A cleared cell may be empty or a Format cell, depending on its format, so the test asks
    // whether the number is gone.
    bool cleared = RecordKind(store->FindCell(kA1)) != CellKind::Number;
    EXPECT_EQ(cleared, c.allowed);
    EXPECT_EQ(modified, c.allowed);
    std::vector<int> expected;
    // One error comes from the store and one from the clear.
    if (!c.allowed) expected = {kErrorProtected, kErrorProtected};
    EXPECT_EQ(errors, expected);
    // Clearing and then removing the format leaves the cell empty for the next case; without the
    // second step the unprotected case would leave a Format cell behind.
    settings.protection = false;
    store->ClearCell(kA1);
    store->SetCellFormat(kA1, store->FindCell(kA1), 0, 0);
  }
  store->SetProtectionOverride(false);
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, ProtectionRefusesTheRemovalOfAFormatCell) {
  // The format is given before protection is switched on, as a protected Format cell could not be
  // created afterwards.
  store->SetCellFormat(kA1, store->FindCell(kA1), kCurrency2, 2);
  settings.protection = true;
  store->SetCellFormat(kA1, store->FindCell(kA1), 0, 0);
  EXPECT_EQ(errors, std::vector<int>{kErrorProtected});
  const std::uint8_t* r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Format) << "stays a blank cell";
  EXPECT_EQ(RecordFormat(r), kCurrency2);
}

TEST_P(StoreTest, SetCellFormatInPlace) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(3, kCurrency2, 2).data()));
  modified = false;
  // The record stays where it is and keeps its kind; only its format and decimals change, yet this
  // still counts as a modification.
  store->SetCellFormat(kA1, store->FindCell(kA1), kCurrency2 | kUnprotectedBit, 4);
  const std::uint8_t* r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Number);
  EXPECT_EQ(RecordFormat(r), kCurrency2 | kUnprotectedBit);
  EXPECT_EQ(RecordDecimals(r), 4);
  EXPECT_TRUE(modified);
  store->SetCellFormat(kA1, r, 0, 1);
  r = store->FindCell(kA1);
  EXPECT_EQ(RecordKind(r), CellKind::Number) << "format 0 on a number keeps the number";
  EXPECT_EQ(RecordFormat(r), 0);
  EXPECT_EQ(RecordDecimals(r), 1);
  EXPECT_FALSE(store->FormatStoreFailed());
}

TEST_P(StoreTest, SetCellFormatZeroOnAnEmptyCellLeavesTheEmptyRecordAlone) {
  // The record passed in is the one shared by all empty cells. Writing the 7 into it would change
  // the decimals of each of them.
  store->SetCellFormat(kA1, store->FindCell(kA1), 0, 7);
  EXPECT_EQ(RecordDecimals(store->EmptyRecord()), 0);
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
}

TEST_P(StoreTest, SetCellFormatFailureIsFlagged) {
  settings.protection = true;  // the new FORMAT cell is protected: refused
  store->SetCellFormat(kA1, store->FindCell(kA1), kCurrency2, 2);
  EXPECT_TRUE(store->FormatStoreFailed());
  EXPECT_EQ(store->FindCell(kA1), store->EmptyRecord());
  settings.protection = false;
  store->SetCellFormat(kA1, store->FindCell(kA1), kCurrency2, 2);
  // The flag describes the latest attempt, so a success takes back the earlier failure.
  EXPECT_FALSE(store->FormatStoreFailed());
}

TEST_P(StoreTest, FormulaChainNewestFirst) {
  const CellAddress a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0};
  // New formulas are linked in at the head, so storing a, b and c gives the chain c, b, a.
  for (CellAddress at : {a, b, c}) ASSERT_TRUE(store->StoreCell(at, Formula().data()));
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{c, b, a}));

  store->SetKeepChainPosition(true);
  // Replacing a formula normally unlinks it and links it in at the front. With the setting on, the
  // new record takes over the old one's neighbours, even though its kind differs.
  ASSERT_TRUE(store->StoreCell(b, Formula(CellKind::TxtForm).data()));
  store->SetKeepChainPosition(false);
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{c, b, a})) << "rewrite keeps its place";

  // Removing the head makes b the first cell, and its back link must change from c's handle to the
  // head mark.
  store->ClearCell(c);
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{b, a}));
  EXPECT_EQ(PreviousLink(store->MapRecord(store->ChainHead())), kChainHead);
}

TEST_P(StoreTest, ReplacingAFormulaWithoutKeepingMovesItToTheFront) {
  const CellAddress a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0};
  for (CellAddress at : {a, b, c}) ASSERT_TRUE(store->StoreCell(at, Formula().data()));
  // Error records belong to the chain too. The old a is unlinked from the end and the new one
  // enters at the front, so c, b, a becomes a, c, b.
  ASSERT_TRUE(store->StoreCell(a, Formula(CellKind::Error).data()));
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{a, c, b}));
  // A number has no links, so storing it must first take the old formula out and join its
  // neighbours a and b.
  ASSERT_TRUE(store->StoreCell(c, Number(1).data()));
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{a, b}));
  store->ClearCell(b);
  store->ClearCell(a);
  EXPECT_EQ(store->ChainHead(), kNoRecord);
}

TEST_P(StoreTest, FormulaHeaderHoldsTheOwnAddress) {
  // The three axes differ and two exceed 255, so a swapped axis or a lost high byte would show.
  const CellAddress at{300, 2, 511};
  ASSERT_TRUE(store->StoreCell(at, Formula().data()));
  const std::uint8_t* r = store->FindCell(at);
  EXPECT_EQ(OwnAddress(r), at);
  EXPECT_EQ(TokenLength(r), 3u);
  EXPECT_EQ(TokenArea(r)[2], 3);
}

TEST_P(StoreTest, MovingAFormulaKeepsItsChainPlace) {
  const CellAddress a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0}, to{400, 400, 400};
  for (CellAddress at : {a, b, c}) ASSERT_TRUE(store->StoreCell(at, Formula().data()));
  // The cell is moved from the middle of the chain, so both neighbours must still lead to it, and
  // its header must take the new address.
  ASSERT_TRUE(store->MoveCell(b, to));
  EXPECT_EQ(store->FindCell(b), store->EmptyRecord());
  EXPECT_EQ(OwnAddress(store->FindCell(to)), to);
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{c, to, a}));
}

TEST_P(StoreTest, MovingOntoAFormulaUnlinksIt) {
  const CellAddress a{1, 0, 0}, b{2, 0, 0};
  ASSERT_TRUE(store->StoreCell(a, Formula().data()));
  ASSERT_TRUE(store->StoreCell(b, Formula().data()));
  // The chain starts as b, a. The formula at the destination is unlinked, and the one left is the
  // former a, now with b's address.
  ASSERT_TRUE(store->MoveCell(a, b));
  EXPECT_EQ(Chain(*store), (std::vector<CellAddress>{b}));
  EXPECT_EQ(store->NodeCounts().records, 1u);
}

TEST_P(StoreTest, MovingFromAnEmptyCellClearsTheDestination) {
  ASSERT_TRUE(store->StoreCell(kLast, Number(5, kCurrency2, 2).data()));
  // Moving nothing is the same as clearing the destination, so its currency format survives in a
  // Format cell.
  EXPECT_TRUE(store->MoveCell(kA1, kLast));
  EXPECT_EQ(RecordKind(store->FindCell(kLast)), CellKind::Format);
}

TEST_P(StoreTest, MovingACellOntoItselfKeepsIt) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(5).data()));
  // Clearing the destination first would destroy the source here, as both are the same cell.
  EXPECT_TRUE(store->MoveCell(kA1, kA1));
  EXPECT_EQ(RecordValue(store->FindCell(kA1)).ToDouble(), 5);
  EXPECT_EQ(store->NodeCounts(), (IndexNodeCounts{1, 1, 1, 1}));
}

TEST_P(StoreTest, MovingWithinOneLeafNode) {
  // Both cells share the level-4 node; the source's node must survive.
  ASSERT_TRUE(store->StoreCell({0, 0, 0}, Number(5).data()));
  // If the source were removed before the destination is filled, the shared node would reach count
  // 0 and be freed while still needed.
  ASSERT_TRUE(store->MoveCell({0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(RecordValue(store->FindCell({1, 1, 1})).ToDouble(), 5);
  EXPECT_EQ(store->NodeCounts(), (IndexNodeCounts{1, 1, 1, 1}));
  EXPECT_EQ(store->NodeCount({1, 1, 1}, 4), 1);
}

TEST_P(StoreTest, NodesAreSharedAndCounted) {
  // An 8 x 8 x 8 cube at the origin: one node at levels 2 and 3, 64 leaves.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < 8; ++k) ASSERT_TRUE(store->StoreCell({static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), static_cast<std::int16_t>(k)}, Number(i).data()));
  // A level 4 node covers 2 x 2 x 2 cells and a level 3 node 8 x 8 x 8, so 512 cells fill 64
  // leaves under a single level 3 node.
  EXPECT_EQ(store->NodeCounts(), (IndexNodeCounts{1, 4 * 4 * 4 / 64 * 1, 64, 512}));
  EXPECT_EQ(store->NodeCount(kA1, 2), 1);
  EXPECT_EQ(store->NodeCount(kA1, 3), 64);
  EXPECT_EQ(store->NodeCount(kA1, 4), 8);
  // A count of -1 means there is no such node: axis 1 = 8 lies just outside the cube's level 3
  // node.
  EXPECT_EQ(store->NodeCount({8, 0, 0}, 3), -1);
  store->ClearCell({7, 7, 7});
  EXPECT_EQ(store->NodeCount({7, 7, 7}, 4), 7);
  EXPECT_EQ(store->NodeCounts().records, 511u);
}

// A block across node edges on every level (axis 1 from 28 to 37 crosses
// bits 3 and 5, axis 2 from 6 to 9 bit 3, axis 3 bit 1) stored in index
// order, backwards, column by column and shuffled, through StoreCell and
// through RestoreCell: every order makes the same index, and clearing in
// another order gives every node back.
TEST_P(StoreTest, CellsStoredInAnyOrderMakeTheSameIndex) {
  std::vector<CellAddress> columns;
  for (std::int16_t a3 = 0; a3 <= 2; ++a3)
    for (std::int16_t a1 = 28; a1 <= 37; ++a1)
      for (std::int16_t a2 = 6; a2 <= 9; ++a2) columns.push_back({a1, a2, a3});
  auto record_of = [](CellAddress a) {
    // The value encodes the address, so a misplaced cell is noticed: {28, 6, 1} holds 28061. {28,
    // 7, 0} sums to 35 and becomes a formula; 18 of the 120 cells do.
    return (a.axis1 + a.axis2) % 7 == 0 ? Formula() : Number(a.axis1 * 1000 + a.axis2 * 10 + a.axis3);
  };
  for (CellAddress a : columns) ASSERT_TRUE(store->StoreCell(a, record_of(a).data()));
  std::vector<CellAddress> index_order;
  store->ForEachCell([&](CellAddress a, RecordHandle) { index_order.push_back(a); });
  // The counts from this first filling are the reference for all later orders, so they are taken
  // before everything is erased.
  const IndexNodeCounts counts = store->NodeCounts();
  std::vector<std::array<int, 3>> node_counts;
  for (CellAddress a : columns) node_counts.push_back({store->NodeCount(a, 2), store->NodeCount(a, 3), store->NodeCount(a, 4)});
  const std::size_t formulas = Chain(*store).size();
  store->EraseAll();

  std::vector<CellAddress> backwards(index_order.rbegin(), index_order.rend());
  std::vector<CellAddress> shuffled = index_order;
  // A fixed formula instead of a random source gives the same shuffle on each run; the remainder
  // keeps the partner within 0 to i.
  for (std::size_t i = shuffled.size() - 1; i > 0; --i) std::swap(shuffled[i], shuffled[(i * 7919 + 13) % (i + 1)]);
  const std::vector<CellAddress>* orders[] = {&index_order, &backwards, &columns, &shuffled};
  for (bool restoring : {false, true}) {
    for (std::size_t n = 0; n < std::size(orders); ++n) {
      const std::vector<CellAddress>* order = orders[n];
      SCOPED_TRACE(std::string(restoring ? "restored" : "stored") + " in order " + std::to_string(n));
      for (CellAddress a : *order) {
        const CellRecord record = record_of(a);
        ASSERT_TRUE(restoring ? store->RestoreCell(a, record.data()) : store->StoreCell(a, record.data()));
      }
      EXPECT_EQ(store->NodeCounts(), counts);
      EXPECT_EQ(Chain(*store).size(), formulas);
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const CellAddress a = columns[i];
        EXPECT_EQ(RecordKind(store->FindCell(a)), RecordKind(record_of(a).data()));
        if (RecordKind(store->FindCell(a)) == CellKind::Number) {
          EXPECT_EQ(RecordValue(store->FindCell(a)).ToDouble(), a.axis1 * 1000 + a.axis2 * 10 + a.axis3);
        }
        EXPECT_EQ((std::array<int, 3>{store->NodeCount(a, 2), store->NodeCount(a, 3), store->NodeCount(a, 4)}),
                  node_counts[i]);
      }
      // The clearing order is chosen to differ from the storing order, so nodes are not simply
      // given back in reverse.
      const std::vector<CellAddress>& clearing = order == &shuffled ? index_order : shuffled;
      for (CellAddress a : clearing) {
        if (restoring) {
          // A null record empties the cell.
          ASSERT_TRUE(store->RestoreCell(a, nullptr));
        } else {
          store->ClearCell(a);
        }
      }
      EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
      EXPECT_EQ(store->ChainHead(), kNoRecord);
      EXPECT_EQ(heap.BytesInUse(), 0u);
    }
  }
}

// What RestoreCell replaces is shown to the caller before it goes: the
// record as it was, or the shared empty record for an empty cell.
TEST_P(StoreTest, RestoreCellShowsWhatItReplaces) {
  struct Shown final : CellChangeObserver {
    void BeforeCellChange(CellAddress a, const std::uint8_t* before) override {
      // The bytes are copied because the record is about to be replaced. A blank record is cut to
      // its kind byte, so an empty cell appears as a single 0.
      seen.emplace_back(a, std::vector<std::uint8_t>(before, before + (RecordKindByte(before) == 0 ? 1 : RecordSize(before))));
    }
    void StoreErased() override {}
    std::vector<std::pair<CellAddress, std::vector<std::uint8_t>>> seen;
  } shown;
  CellRecord seven = Number(7);
  // Storing would turn setup index 0 into 1; setting it beforehand lets the bytes shown later be
  // compared with this record as a whole.
  SetRecordSetupIndex(seven.data(), 1);
  const CellRecord formula = Formula();
  ASSERT_TRUE(store->StoreCell(kA1, seven.data()));
  ASSERT_TRUE(store->RestoreCell(kA1, formula.data(), &shown));
  ASSERT_TRUE(store->RestoreCell(kB1, seven.data(), &shown));
  ASSERT_TRUE(store->RestoreCell(kA1, nullptr, &shown));
  ASSERT_TRUE(store->RestoreCell(kLast, nullptr, &shown));
  ASSERT_EQ(shown.seen.size(), 4u);
  EXPECT_EQ(shown.seen[0].first, kA1);
  EXPECT_EQ(shown.seen[0].second, std::vector<std::uint8_t>(seven.data(), seven.data() + RecordSize(seven.data())));
  EXPECT_EQ(shown.seen[1].first, kB1);
  EXPECT_EQ(shown.seen[1].second, std::vector<std::uint8_t>{0});
  EXPECT_EQ(shown.seen[2].second.size(), RecordSize(formula.data()));
  // The formula was put there by a restore, so restoring fills in the own address just as storing
  // does.
  EXPECT_EQ(OwnAddress(shown.seen[2].second.data()), kA1);
  // A restore that changes nothing, null onto an empty cell, is still reported.
  EXPECT_EQ(shown.seen[3].first, kLast);
  EXPECT_EQ(shown.seen[3].second, std::vector<std::uint8_t>{0});
  EXPECT_TRUE(Chain(*store).empty());
  EXPECT_EQ(store->NodeCounts().records, 1u);
}

TEST_P(StoreTest, ClearingTheLastCellUnderALevel1EntryFreesEveryNode) {
  // Coordinates from 480 to 511 share their top four bits, all set, so both cells hang under level
  // 1 entry 4095. They differ in the next bits and need separate level 3 nodes.
  const CellAddress near{480, 481, 482};
  ASSERT_TRUE(store->StoreCell(kLast, Number(1).data()));
  ASSERT_TRUE(store->StoreCell(near, Number(2).data()));
  EXPECT_EQ(store->NodeCounts(), (IndexNodeCounts{1, 2, 2, 2}));
  store->ClearCell(kLast);
  // The other cell still needs the entry, so it must outlive the first clear.
  EXPECT_NE(store->Level1Entry(4095), kNoRecord);
  store->ClearCell(near);
  EXPECT_EQ(store->Level1Entry(4095), kNoRecord);
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

TEST_P(StoreTest, IndexNodesHaveTheirByteSizes) {
  ASSERT_TRUE(store->StoreCell(kA1, Number(1).data()));
  // 257 and 33 bytes, rounded to the arena's 4-byte granule; the record
  // itself is in the heap only without the pool.
  std::size_t nodes = 260 + 260 + 36;
  EXPECT_EQ(heap.BytesInUse(), nodes + (Expanded() ? 0 : 12));
}

TEST_P(StoreTest, EraseAllReturnsEverything) {
  for (int i = 0; i < 300; ++i) {
    CellAddress at{static_cast<std::int16_t>(i), static_cast<std::int16_t>(i * 7 % 512), static_cast<std::int16_t>(i * 13 % 512)};
    // Formulas and labels are mixed, so both the chain and records of different sizes have to be
    // released.
    ASSERT_TRUE(store->StoreCell(at, i % 3 == 0 ? Formula().data() : CellRecord::Label("'cell").data()));
  }
  store->EraseAll();
  EXPECT_EQ(store->NodeCounts(), IndexNodeCounts{});
  EXPECT_EQ(store->ChainHead(), kNoRecord);
  EXPECT_EQ(heap.BytesInUse(), 0u);
  if (Expanded()) {
    EXPECT_EQ(pool.FreeBytes(), pool.TotalBytes());
  }
  EXPECT_EQ(store->FindCell(kA1), store->EmptyRecord());
}

TEST_P(StoreTest, ForEachCellVisitsEveryCellWithItsAddress) {
  // Index order: the high bits of all three axes first.
  const std::vector<CellAddress> cells{{0, 0, 0}, {1, 2, 3}, {33, 97, 511}, {511, 0, 17}, {511, 511, 511}};
  for (CellAddress at : cells) ASSERT_TRUE(store->StoreCell(at, Number(at.axis1).data()));
  std::vector<CellAddress> seen;
  store->ForEachCell([&](CellAddress at, RecordHandle h) {
    seen.push_back(at);
    EXPECT_EQ(RecordValue(store->MapRecord(h)).ToDouble(), at.axis1);
  });
  EXPECT_EQ(seen, cells);
}

TEST_P(StoreTest, MapFetchAndWriteBack) {
  // Neither marker value refers to a record, so both map to null instead of to some place in
  // memory.
  EXPECT_EQ(store->MapRecord(kNoRecord), nullptr);
  EXPECT_EQ(store->MapRecord(kChainHead), nullptr);
  ASSERT_TRUE(store->StoreCell(kA1, Number(1).data()));
  // Called for its side effect: it sets the handle that is read next.
  store->FindCell(kA1);
  RecordHandle h = store->LastFoundHandle();
  std::uint8_t* copy = store->FetchRecord(h);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy == store->MapRecord(h), !Expanded()) << "a heap copy only in expanded memory";
  SetRecordValue(copy, Real::FromDouble(9));
  // In expanded memory this carries the change into the pool and frees the copy, so the pointer
  // must not be used afterwards. In conventional memory the change was already made in the record
  // itself.
  store->WriteBackRecord(copy, h);
  EXPECT_EQ(RecordValue(store->FindCell(kA1)).ToDouble(), 9);
  EXPECT_EQ(heap.BytesInUse(), 260u + 260 + 36 + (Expanded() ? 0 : 12)) << "the copy was freed";
}

TEST_P(StoreTest, AllocateAndFreeRecord) {
  RecordHandle h = kNoRecord;
  ASSERT_TRUE(store->AllocateRecord(40, h));
  EXPECT_NE(h, kNoRecord);
  // The size is passed again, and the handle is reset through the reference so that it cannot be
  // freed twice by accident.
  store->FreeRecord(h, 40);
  EXPECT_EQ(h, kNoRecord);
  EXPECT_EQ(heap.BytesInUse(), 0u);
}

// Enough cells to spread over many pool pages, so that every operation runs
// with pages being remapped under it.
TEST_P(StoreTest, ManyCellsAndFormulasSurviveRemapping) {
  constexpr int kCells = 3000;
  // Axis 1 and axis 3 together give back i, so no two cells share an address. Axis 2 only scatters
  // them over the index.
  auto at = [](int i) {
    return CellAddress{static_cast<std::int16_t>(i % 512), static_cast<std::int16_t>(i * 31 % 512),
                       static_cast<std::int16_t>(i / 512)};
  };
  for (int i = 0; i < kCells; ++i) {
    // The dots vary the record length, so records do not line up evenly in the pool pages.
    std::string label = "'" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), '.');
    ASSERT_TRUE(store->StoreCell(at(i), i % 2 ? CellRecord::Label(label).data() : Formula().data()));
  }
  auto movedTo = [&](int i) {
    CellAddress a = at(i);
    // Pages 500 to 505 are far from the original 0 to 5, so a move cannot land on a cell still in
    // use.
    a.axis3 = static_cast<std::int16_t>(500 + i / 512);
    return a;
  };
  // Odd cells are labels and even ones formulas. The moves touch only labels and the clears only
  // formulas, so the two groups can be checked separately.
  for (int i = 1; i < kCells; i += 4) ASSERT_TRUE(store->MoveCell(at(i), movedTo(i)));
  for (int i = 0; i < kCells; i += 6) store->ClearCell(at(i));
  std::size_t formulas = Chain(*store).size();
  std::size_t expected = 0;
  // 1500 formulas less the 500 at multiples of 6 leaves 1000.
  for (int i = 0; i < kCells; i += 2) expected += (i % 6 != 0);
  EXPECT_EQ(formulas, expected);
  for (int i = 1; i < kCells; i += 2) {
    std::string label = "'" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 90), '.');
    EXPECT_EQ(RecordText(store->FindCell(i % 4 == 1 ? movedTo(i) : at(i))), label);
  }
  // Chain has collected the addresses before the lookups begin, so remapping during FindCell
  // cannot disturb the walk.
  for (CellAddress own : Chain(*store)) EXPECT_EQ(OwnAddress(store->FindCell(own)), own);
  if (Expanded()) {
    EXPECT_GT(pool.NextPage(), 3) << "the test must use more pages than the window";
  }
}

INSTANTIATE_TEST_SUITE_P(Memories, StoreTest, ::testing::Values(Memory::Conventional, Memory::Expanded), MemoryName);

}  // namespace
}  // namespace model::testing
