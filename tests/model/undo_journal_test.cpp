// The undo journal on the cell store alone, in conventional and expanded
// memory: records put back byte for byte (work fields included), the formula
// chain rebuilt, cells changed several times in one step, the budget.
#include "model/undo_journal.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "model/cell_record.h"
#include "model/worksheet.h"
#include "platform/ems_driver.h"
#include "tests/model/store_fixture.h"

namespace model {
namespace {

using Cells = std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>>;

// A record of `kind` with a value and, for a formula kind, a header and a
// few token bytes; `tag` makes records tell apart.
CellRecord MakeRecord(CellKind kind, std::uint8_t tag) {
  CellRecord record;
  SetRecordKind(record.data(), kind);
  SetRecordFormat(record.data(), tag);
  SetRecordSetupIndex(record.data(), 1);
  record.data()[kValueOffset] = tag;
  if (IsFormulaKind(static_cast<std::uint8_t>(kind))) {
    std::vector<std::uint8_t> area(kFormulaHeaderSize + 3, 0);
    area[kFormulaHeaderSize] = tag;
    area[kScanPositionOffset - kFormulaAreaOffset] = static_cast<std::uint8_t>(tag + 1);
    area[kRecalcStateOffset - kFormulaAreaOffset] = 8;
    record.SetFormulaArea({area.data(), area.size()});
  }
  return record;
}

class UndoJournalTest : public ::testing::TestWithParam<testing::Memory> {
 protected:
  void SetUp() override {
    if (GetParam() == testing::Memory::Expanded) {
      ASSERT_TRUE(platform::InstallEmsDevice(64));
      ASSERT_TRUE(sheet.pool.Setup(32));
    }
  }
  void TearDown() override {
    journal.reset();
    sheet.cells.EraseAll();
    sheet.pool.Release();
    platform::RemoveEmsDevice();
  }

  // Every cell's record, the formula chain's links and own address left
  // out (handles differ from one store of the same cells to the next).
  Cells Contents() {
    Cells cells;
    sheet.cells.ForEachCell([&](CellAddress a, RecordHandle h) {
      const std::uint8_t* record = sheet.cells.MapRecord(h);
      std::vector<std::uint8_t> bytes(record, record + RecordSize(record));
      if (IsFormulaKind(RecordKindByte(record))) {
        std::fill(bytes.begin() + kNextLinkOffset, bytes.begin() + kOwnAddressOffset, 0);
        EXPECT_EQ(OwnAddress(record), a);
      }
      cells[{a.axis1, a.axis2, a.axis3}] = bytes;
    });
    return cells;
  }

  std::size_t ChainLength() {
    std::size_t n = 0;
    RecordHandle previous = kChainHead;
    for (RecordHandle h = sheet.cells.ChainHead(); h != kNoRecord && n < 100000; ++n) {
      const std::uint8_t* record = sheet.cells.MapRecord(h);
      EXPECT_EQ(PreviousLink(record), previous);
      previous = h;
      h = NextLink(record);
    }
    return n;
  }

  void Store(CellAddress a, CellKind kind, std::uint8_t tag) {
    ASSERT_TRUE(sheet.cells.StoreCell(a, MakeRecord(kind, tag).data()));
  }

  Worksheet sheet;
  std::unique_ptr<UndoJournal> journal = std::make_unique<UndoJournal>(sheet);
};

TEST_P(UndoJournalTest, EveryWayTheStoreChangesCellsIsTakenBackAndMadeAgain) {
  for (std::int16_t n = 0; n < 20; ++n) {
    Store({n, static_cast<std::int16_t>(n % 3), 0}, n % 2 ? CellKind::Formula : CellKind::Number,
          static_cast<std::uint8_t>(n + 1));
  }
  sheet.cells.SetCellFormat({5, 5, 5}, sheet.cells.FindCell({5, 5, 5}), 3, 2);  // a FORMAT cell
  const Cells before = Contents();
  const std::size_t formulas = ChainLength();

  journal->BeginStep("everything");
  Store({1, 1, 0}, CellKind::Text, 99);                                  // over a formula
  Store({1, 1, 0}, CellKind::Formula, 98);                               // and again
  sheet.cells.ClearCell({2, 2, 0});                                      // a number
  sheet.cells.ClearCell({5, 5, 5});                                      // a FORMAT cell stays
  sheet.cells.SetCellFormat({5, 5, 5}, sheet.cells.FindCell({5, 5, 5}), 0, 0);  // and goes
  ASSERT_TRUE(sheet.cells.MoveCell({3, 0, 0}, {4, 1, 0}));               // a formula over a number
  ASSERT_TRUE(sheet.cells.MoveCell({4, 1, 0}, {300, 300, 300}));          // and on into nothing
  sheet.cells.SetCellFormat({9, 9, 9}, sheet.cells.FindCell({9, 9, 9}), 4, 1);
  sheet.cells.NoteInPlaceChange({6, 0, 0});
  SetRecordSetupIndex(sheet.cells.FindCell({6, 0, 0}), 7);
  EXPECT_EQ(journal->EndStep(), StepOutcome::kKept);
  const Cells after = Contents();
  ASSERT_NE(after, before);

  ReplayedStep step;
  ASSERT_TRUE(journal->Undo(step));
  EXPECT_EQ(step.label, "everything");
  EXPECT_EQ(Contents(), before);
  EXPECT_EQ(ChainLength(), formulas);
  ASSERT_TRUE(journal->Redo(step));
  EXPECT_EQ(Contents(), after);
  ASSERT_TRUE(journal->Undo(step));
  EXPECT_EQ(Contents(), before);
  EXPECT_FALSE(journal->Undo(step)) << "one step only";
}

TEST_P(UndoJournalTest, ProtectionDoesNotStopUndo) {
  Store({0, 0, 0}, CellKind::Number, 1);
  journal->BeginStep("erase");
  sheet.cells.ClearCell({0, 0, 0});
  journal->EndStep();
  sheet.settings.protection = true;  // as a later command might leave it
  journal->BeginStep("protect");
  journal->EndStep();
  ReplayedStep step;
  ASSERT_TRUE(journal->Undo(step));
  EXPECT_EQ(step.label, "erase");
  EXPECT_EQ(RecordKind(sheet.cells.FindCell({0, 0, 0})), CellKind::Number);
}

TEST_P(UndoJournalTest, SettingsAndNamesComeBackWithTheCells) {
  sheet.names.DefineRangeName("KEEP", true, {0, 0, 0}, {1, 1, 0});
  journal->BeginStep("settings");
  sheet.settings.defaultColumnWidth = 20;
  sheet.settings.views[0].widths.push_back(ColumnWidthEntry{-1, 3, 30});
  sheet.settings.currentCell = {7, 7, 7};
  sheet.names.DeleteAllRangeNames();
  sheet.names.DefineRangeName("NEW", true, {2, 2, 2}, {3, 3, 3});
  EXPECT_EQ(journal->EndStep(), StepOutcome::kKept);
  ReplayedStep step;
  ASSERT_TRUE(journal->Undo(step));
  EXPECT_EQ(sheet.settings, WorksheetSettings{});
  ASSERT_NE(sheet.names.Find("KEEP"), nullptr);
  EXPECT_EQ(sheet.names.Find("NEW"), nullptr);
  ASSERT_TRUE(journal->Redo(step));
  EXPECT_EQ(sheet.settings.defaultColumnWidth, 20);
  EXPECT_EQ(sheet.settings.currentCell, (CellAddress{7, 7, 7}));
  EXPECT_NE(sheet.names.Find("NEW"), nullptr);
}

TEST_P(UndoJournalTest, StepsThatChangeNothingOrOnlyMoveThePointerAreDropped) {
  journal->BeginStep("nothing");
  sheet.settings.currentCell = {4, 4, 4};
  sheet.settings.firstRow = 3;
  EXPECT_EQ(journal->EndStep(), StepOutcome::kEmpty);
  journal->BeginStep("outer");
  journal->BeginStep("inner");
  Store({0, 0, 0}, CellKind::Number, 1);
  EXPECT_EQ(journal->EndStep(), StepOutcome::kJoined);
  Store({1, 0, 0}, CellKind::Number, 2);
  EXPECT_EQ(journal->EndStep(), StepOutcome::kKept);
  EXPECT_EQ(journal->StepCount(), 1u);
  EXPECT_EQ(journal->UndoLabel(), "outer");
}

TEST_P(UndoJournalTest, ErasingTheWholeStoreClearsTheHistory) {
  journal->BeginStep("one");
  Store({0, 0, 0}, CellKind::Number, 1);
  journal->EndStep();
  journal->BeginStep("new worksheet");
  sheet.cells.EraseAll();
  EXPECT_EQ(journal->EndStep(), StepOutcome::kCleared);
  EXPECT_FALSE(journal->CanUndo());
}

TEST_P(UndoJournalTest, TheBudgetKeepsTheNewestStepsAndRefusesAStepLargerThanItAll) {
  journal->SetBudget(UndoBudget{2000, 100});
  for (std::uint8_t n = 0; n < 30; ++n) {
    journal->BeginStep("step " + std::to_string(n));
    Store({n, 0, 0}, CellKind::Number, static_cast<std::uint8_t>(n + 1));
    journal->EndStep();
  }
  EXPECT_LE(journal->BytesUsed(), 2000u);
  ASSERT_TRUE(journal->CanUndo());
  EXPECT_EQ(journal->UndoLabel(), "step 29");
  const std::size_t kept = journal->StepCount();
  EXPECT_LT(kept, 30u);

  // Too large while it runs: it runs whole, the history goes.
  journal->BeginStep("too large");
  for (std::int16_t n = 0; n < 400; ++n) Store({n, 5, 0}, CellKind::Number, 1);  // 7 bytes each
  EXPECT_EQ(journal->EndStep(), StepOutcome::kTooLarge);
  EXPECT_EQ(journal->StepCount(), 0u);
  for (std::int16_t n = 0; n < 400; ++n) ASSERT_EQ(RecordKind(sheet.cells.FindCell({n, 5, 0})), CellKind::Number);

  // Refused before it runs.
  journal->BeginStep("refused");
  EXPECT_FALSE(journal->Reserve(5000));
  Store({0, 9, 0}, CellKind::Number, 1);
  EXPECT_EQ(journal->EndStep(), StepOutcome::kTooLargeSaid);
  EXPECT_FALSE(journal->CanUndo());

  // Refused and then nothing changed (the command was cancelled): the
  // history stays; a cell changed before the refusal clears it.
  journal->BeginStep("kept");
  Store({1, 9, 0}, CellKind::Number, 1);
  journal->EndStep();
  journal->BeginStep("cancelled");
  EXPECT_FALSE(journal->Reserve(5000));
  EXPECT_EQ(journal->EndStep(), StepOutcome::kRefusedUnchanged);
  ASSERT_TRUE(journal->CanUndo());
  EXPECT_EQ(journal->UndoLabel(), "kept");
  journal->BeginStep("changed first");
  Store({2, 9, 0}, CellKind::Number, 1);
  EXPECT_FALSE(journal->Reserve(5000));
  EXPECT_EQ(journal->EndStep(), StepOutcome::kTooLargeSaid);
  EXPECT_FALSE(journal->CanUndo());

  // A count of steps.
  journal->SetBudget(UndoBudget{std::size_t{1} << 20, 4});
  for (std::uint8_t n = 0; n < 10; ++n) {
    journal->BeginStep("counted");
    Store({n, 7, 0}, CellKind::Number, 1);
    journal->EndStep();
  }
  EXPECT_EQ(journal->StepCount(), 4u);
}

// Every way the store changes cells can be the change that outgrows the
// budget, even the first of the two cells a move tells of: the change is
// made whole and the history goes.
TEST_P(UndoJournalTest, AChangeOutgrowingTheBudgetIsMadeWhole) {
  struct Change {
    const char* name;
    std::function<void(Worksheet&)> make;
  };
  const Change changes[] = {
      {"store", [](Worksheet& w) { w.cells.StoreCell({0, 0, 0}, MakeRecord(CellKind::Text, 4).data()); }},
      {"clear", [](Worksheet& w) { w.cells.ClearCell({0, 0, 0}); }},
      {"move", [](Worksheet& w) { w.cells.MoveCell({0, 0, 0}, {1, 0, 0}); }},
      {"move onto a cell", [](Worksheet& w) { w.cells.MoveCell({0, 0, 0}, {2, 0, 0}); }},
      {"format", [](Worksheet& w) { w.cells.SetCellFormat({0, 0, 0}, w.cells.FindCell({0, 0, 0}), 3, 1); }},
      {"in place", [](Worksheet& w) { w.cells.NoteInPlaceChange({0, 0, 0}); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    sheet.cells.EraseAll();
    Store({0, 0, 0}, CellKind::Formula, 1);
    Store({2, 0, 0}, CellKind::Number, 2);
    // Smaller than any cell's image.
    journal->SetBudget(UndoBudget{kUndoEntryFixed, 100});
    journal->BeginStep(change.name);
    change.make(sheet);
    EXPECT_EQ(journal->EndStep(), StepOutcome::kTooLarge);
    EXPECT_FALSE(journal->CanUndo());
    EXPECT_FALSE(sheet.cells.Observed());
  }
  EXPECT_EQ(RecordKind(sheet.cells.FindCell({0, 0, 0})), CellKind::Formula);
}

TEST_P(UndoJournalTest, OffRecordsNothing) {
  journal->SetEnabled(false);
  journal->BeginStep("off");
  Store({0, 0, 0}, CellKind::Number, 1);
  EXPECT_EQ(journal->EndStep(), StepOutcome::kEmpty);
  EXPECT_FALSE(sheet.cells.Observed());
  EXPECT_FALSE(journal->CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Memories, UndoJournalTest,
                         ::testing::Values(testing::Memory::Conventional, testing::Memory::Expanded),
                         testing::MemoryName);

}  // namespace
}  // namespace model
