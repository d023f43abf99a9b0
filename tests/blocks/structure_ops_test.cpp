// Row, column and page commands: insert and delete with their erases,
// moves, reference adjustment and width entries; copies and moves of whole
// columns, rows and pages; refusal under protection; other views.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "formula/structure_ops.h"
#include "formula/token_check.h"
#include "formula_fixture.h"
#include "model/width_shifts.h"

namespace blocks::testing {
namespace {

using model::ColumnWidthEntry;

// Page and column count from 0, so Width(0, 1, 12) is for column B of page 1. Entries with page -1
// belong to no single page, and the shifts tested below leave them where they are.
ColumnWidthEntry Width(int page, int column, int width) {
  return {static_cast<std::int16_t>(page), static_cast<std::int16_t>(column), static_cast<std::uint8_t>(width)};
}

// Runs the structure commands on the formula worksheet and records the two things they report
// through callbacks: pages to show, in shown, and error numbers, in errors.
class StructureTest : public FormulaSheetTest {
 protected:
  void SetUp() override {
    FormulaSheetTest::SetUp();
    structure.SetShowPage([this](int page) { shown.push_back(page); });
    structure.SetErrorReport([this](int error) { errors.push_back(error); });
  }
  // This is a reference into the current view's settings, so a test assigns to it to set up
  // entries and reads the command's result from the same place.
  std::vector<ColumnWidthEntry>& Widths() { return sheet.settings.CurrentView().widths; }

  // Must stay declared before structure, which is constructed from it.
  formula::BlockOperations ops{sheet};
  formula::StructureOperations structure{sheet, ops};
  std::vector<int> shown;
};

TEST_F(StructureTest, InsertColumnsErasesTheLastColumnsAndShiftsTheRest) {
  PutNumber("B1", 2);
  PutNumber("SO1", 3);   // moves to SR
  PutNumber("SP1", 4);   // pushed past the last column: erased
  PutNumber("B1;2", 5);  // another page
  // With three columns inserted at column 1, the entry at 1 moves to 4 and the one at 510 would
  // land on 513, past the last column 511, so it is dropped. The entries for page -1 and page 1
  // stay.
  Widths() = {Width(-1, 1, 4), Width(0, 1, 12), Width(0, 510, 3), Width(1, 1, 7)};
  // The command takes no page argument. With the current cell on page 1, that page's columns shift
  // and B1;2 stays put.
  sheet.settings.currentCell = At("B1");
  EXPECT_EQ(structure.InsertColumns(1, 3), formula::StructureResult::Done);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"B1;2", "E1;1", "SR1;1"}));
  EXPECT_EQ(Number("E1"), 2);
  EXPECT_EQ(Number("SR1"), 3);
  EXPECT_EQ(Widths(), (std::vector<ColumnWidthEntry>{Width(-1, 1, 4), Width(0, 4, 12), Width(1, 1, 7)}));
  EXPECT_EQ(shown, std::vector<int>{0});
  EXPECT_TRUE(sheet.modified);
}

TEST_F(StructureTest, InsertReachingTheEndErasesOnlyFromTheInsertionPoint) {
  PutNumber("SE1", 1);  // column 498, left of the insertion point
  PutNumber("SG1", 2);  // column 500
  // Just 12 columns remain from 500 to 511, so everything there is erased and nothing is left to
  // shift. Counting 100 columns back from the end would start at 412 and wrongly take SE1 as well.
  structure.InsertColumns(500, 100);
  EXPECT_EQ(Cells(), std::vector<std::string>{"SE1;1"});
}

TEST_F(StructureTest, DeleteRowsAdjustsReferencesIntoTheMovedRows) {
  PutNumber("A5", 5);
  PutNumber("A6", 6);
  PutNumber("A7", 7);
  PutNumber("A512", 512);
  Enter("C1", "=A7;1+A512;1");
  Enter("C9", "=A1;1+C10;1");  // moves to C7, keeps pointing at A1, follows C10 to C8
  sheet.settings.currentCell = At("A5");
  // The first argument counts from 0, so rows 5 and 6 go, row 7 becomes row 5 and row 512 becomes
  // row 510.
  structure.DeleteRows(4, 2);
  EXPECT_EQ(Number("A5"), 7);
  EXPECT_EQ(Number("A510"), 512);
  EXPECT_EQ(Kind("A512"), model::CellKind::Blank);
  EXPECT_EQ(Contents("C1"), "=A5;1+A510;1");
  EXPECT_EQ(Contents("C7"), "=A1;1+C8;1");
}

TEST_F(StructureTest, InsertPagesMovesEveryPageAndDropsWidthsPastTheEnd) {
  PutNumber("A1;1", 1);
  PutNumber("A1;511", 511);  // pushed past the last page: erased first
  PutNumber("A1;512", 512);
  Enter("B1;1", "=A1;1");
  // Two pages further on, 509 becomes 511, the last page, and is kept; 510 would become 512 and is
  // dropped.
  Widths() = {Width(-1, 0, 5), Width(0, 0, 6), Width(509, 0, 7), Width(510, 2, 8)};
  structure.InsertPages(0, 2);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A1;3", "B1;3"}));
  EXPECT_EQ(Contents("B1;3"), "=A1;3");
  EXPECT_EQ(Widths(), (std::vector<ColumnWidthEntry>{Width(-1, 0, 5), Width(2, 0, 6), Width(511, 0, 7)}));
}

TEST_F(StructureTest, DeletePagesStartsAtTheGivenPageWhereverTheCurrentCellIs) {
  PutNumber("A1;1", 1);
  PutNumber("A1;2", 2);
  PutNumber("A1;4", 4);
  Widths() = {Width(1, 0, 6), Width(3, 0, 7)};
  sheet.settings.currentCell = At("C3;4");
  // Pages 2 and 3 go and page 4 becomes page 2. The width entry at index 1 goes with its page, and
  // the one at index 3 takes that index.
  structure.DeletePages(1, 2);
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A1;1", "A1;2"}));
  EXPECT_EQ(Number("A1;2"), 4);
  EXPECT_EQ(Widths(), (std::vector<ColumnWidthEntry>{Width(1, 0, 7)}));
}

// Formulas whose cells are deleted: each case enters formulas at page 1,
// runs one delete and expects each formula's contents at its new place.
struct DeletionCase {
  // Printed when an expectation fails, to tell which case it was.
  const char* name;
  std::vector<std::pair<const char*, const char*>> formulas;  // address, entry
  // Takes the operations as a parameter, so the table's lambdas need no capture.
  std::function<void(formula::StructureOperations&)> remove;
  std::vector<std::pair<const char*, const char*>> after;     // address, contents
};

TEST_F(StructureTest, ReferencesToDeletedCellsShrinkOrBecomeErrors) {
  using S = formula::StructureOperations&;
  // A corner on a deleted row, column or page is pulled back into the surviving part of the block,
  // and then the move is applied. For B2..B4 with row 2 deleted, the first corner goes to B3, and
  // the move up makes the block B2..B3. In the insert case rows 511 and 512 fall off the end, so
  // B510..B512 shrinks to B510, which then moves to B512.
  const DeletionCase cases[] = {
      {"the last corner's row deleted: the block ends one row up",
       {{"B4", "=@SUM(B1..B3)"}}, [](S s) { s.DeleteRows(2, 1); }, {{"B3", "=@SUM(B1;1..B2;1)"}}},
      {"the first corner's row deleted: the block starts at the next row, which moves up",
       {{"D1", "=@SUM(B2..B4)"}}, [](S s) { s.DeleteRows(1, 1); }, {{"D1", "=@SUM(B2;1..B3;1)"}}},
      {"rows inside the block: it shrinks by the move alone",
       {{"D1", "=@SUM(B1..B5)"}}, [](S s) { s.DeleteRows(1, 2); }, {{"D1", "=@SUM(B1;1..B3;1)"}}},
      {"a deleted cell, relative and absolute: ERROR; the others follow",
       {{"D6", "=B3*2+$B$3+B7"}}, [](S s) { s.DeleteRows(2, 1); }, {{"D5", "=@ERROR*2+@ERROR+B6;1"}}},
      {"every cell of a block deleted",
       {{"D9", "=@SUM(B2..B3)+@COLS(A2..C2)+1"}}, [](S s) { s.DeleteRows(1, 2); },
       {{"D7", "=@SUM(@ERROR)+@COLS(@ERROR)+1"}}},
      {"a column deleted under the last corner",
       {{"A3", "=@SUM(A1..C1)+C2"}}, [](S s) { s.DeleteColumns(2, 1); }, {{"A3", "=@SUM(A1;1..B1;1)+@ERROR"}}},
      {"pages deleted under the last corner",
       {{"B1;5", "=@SUM(A1;1..A1;3)+A1;2"}}, [](S s) { s.DeletePages(1, 2); }, {{"B1;3", "=@SUM(A1;1..A1;1)+@ERROR"}}},
      {"a row deleted on page 1 leaves page 2's cells alone",
       {{"D1;2", "=B3;2+@SUM(B2;2..B3;2)"}}, [](S s) { s.DeleteRows(2, 1); }, {{"D1;2", "=B3;2+@SUM(B2;2..B3;2)"}}},
      {"cells pushed past the last row by an insert",
       {{"A1", "=@SUM(B510..B512)+B512"}}, [](S s) { s.InsertRows(5, 2); },
       {{"A1", "=@SUM(B512;1..B512;1)+@ERROR"}}},
  };
  for (const DeletionCase& c : cases) {
    // Cells of one case must not leak into the next, and the current cell has to be on page 1,
    // where the row and column deletions take place.
    sheet.cells.EraseAll();
    sheet.settings.currentCell = At("A1");
    for (const auto& [at, text] : c.formulas) Enter(at, text);
    c.remove(structure);
    for (const auto& [at, contents] : c.after) {
      EXPECT_EQ(Contents(at), contents) << c.name;
      // The contents text compiles back to the very tokens stored.
      const std::uint8_t* stored = Cell(at);
      // The tokens are copied out because Enter stores this cell again, after which the old record
      // pointer can't be relied on.
      const std::vector<std::uint8_t> tokens(model::TokenArea(stored),
                                             model::TokenArea(stored) + model::TokenLength(stored));
      Enter(at, Contents(at));
      // Looked up again, since the cell has been stored anew.
      const std::uint8_t* again = Cell(at);
      EXPECT_EQ(std::vector<std::uint8_t>(model::TokenArea(again), model::TokenArea(again) + model::TokenLength(again)),
                tokens)
          << c.name;
    }
  }
}

// A formula whose reference resolves round the last row (made by storing
// the record of C1's "=C3" at C511: two rows down from row 511 is row 1),
// then a move of the referenced cell down by 511 rows: the reference follows
// to C512 and is stored as one within the worksheet, so that it compiles
// back to the same tokens and a saved worksheet reads it back.
TEST_F(StructureTest, AReferenceRoundTheEdgeFollowsAMoveAndStaysWithinTheWorksheet) {
  Enter("C1", "=C3");
  // The copy is taken before C1 is overwritten with a number below, and it carries the reference
  // as an offset of two rows down.
  const model::CellRecord formula = model::CellRecord::Copy(Cell("C1"));
  // Counting from 0, C511 is row 510; 510 + 2 = 512 wraps round to 0, so the reference means C1.
  ASSERT_TRUE(sheet.cells.StoreCell(At("C511"), formula.data()));
  PutNumber("C1", 7);
  EXPECT_EQ(Contents("C511"), "=C1;1");
  // Adding the move of 511 to the old offset of 2 would give 513. The expected reference is one
  // row down, from row 511 to row 512, with no wrapping.
  ASSERT_TRUE(structure.Move(Range("C1", "C1"), At("C512")));
  EXPECT_EQ(Contents("C511"), "=C512;1");
  const std::uint8_t* stored = Cell("C511");
  const std::vector<std::uint8_t> tokens(model::TokenArea(stored), model::TokenArea(stored) + model::TokenLength(stored));
  EXPECT_TRUE(formula::CheckFormulaTokens(tokens));
  Enter("C511", Contents("C511"));
  const std::uint8_t* again = Cell("C511");
  EXPECT_EQ(std::vector<std::uint8_t>(model::TokenArea(again), model::TokenArea(again) + model::TokenLength(again)),
            tokens);
}

TEST_F(StructureTest, DeletedCellsEvaluateToErrAndTheSumOfTheRestStays) {
  PutNumber("B1", 1200);
  PutNumber("B2", 400);
  PutNumber("B3", 90);
  Enter("B4", "=@SUM(B1..B3)");
  Enter("C4", "=B3+1");
  sheet.settings.currentCell = At("A1");
  // Row 3 with the 90 goes, and both formulas move up from row 4 to row 3.
  structure.DeleteRows(2, 1);
  formula::Evaluator evaluator(formulas);
  for (const char* at : {"B3", "C3"}) {
    // Evaluation writes its result into the record it is given, so it works on a copy that is then
    // stored. This way the check doesn't depend on whether the delete recalculates.
    model::CellRecord record = model::CellRecord::Copy(Cell(at));
    evaluator.Evaluate(record.data(), At(at), formula::EvaluationMode::kInBuffer);
    ASSERT_TRUE(sheet.cells.StoreCell(At(at), record.data()));
  }
  // 1200 + 400, without the deleted 90.
  EXPECT_EQ(Number("B3"), 1600);
  EXPECT_EQ(Kind("C3"), model::CellKind::Error);
}

TEST_F(StructureTest, RangeNamesShrinkAndNamesOfDeletedCellsGo) {
  // With row 3 of page 1 deleted, TOTAL loses its last row. POWER lies wholly in that row and
  // disappears. LATER starts at the next row, which moves up, so B3..B6 becomes B3..B5. OTHER is
  // on page 2 and stays.
  sheet.names.DefineRangeName("TOTAL", true, At("B1"), At("B3"));
  sheet.names.DefineRangeName("POWER", true, At("B3"), At("C3"));
  sheet.names.DefineRangeName("LATER", true, At("B3"), At("B6"));
  sheet.names.DefineRangeName("OTHER", true, At("B3;2"), At("B3;2"));
  sheet.settings.currentCell = At("A1");
  structure.DeleteRows(2, 1);
  std::vector<std::string> names;
  // The names form a linked list, and the expected order is alphabetical rather than the order of
  // definition.
  for (const model::RangeName* n = sheet.names.First(); n != nullptr; n = n->next.get()) {
    names.push_back(n->name + " " + Text(n->first) + ".." + Text(n->last));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"LATER B3;1..B5;1", "OTHER B3;2..B3;2", "TOTAL B1;1..B2;1"}));
}

TEST_F(StructureTest, ProtectionRefusesInsertAndDeleteAndChangesNothing) {
  PutNumber("A1", 1);
  Widths() = {Width(0, 0, 6)};
  sheet.settings.protection = true;
  // Cleared after the cells and widths are set up, so that the flag checked at the end can only
  // come from the refused commands.
  sheet.modified = false;
  using Command = formula::StructureResult (formula::StructureOperations::*)(int, int);
  for (Command command : {&formula::StructureOperations::InsertColumns, &formula::StructureOperations::DeleteColumns,
                          &formula::StructureOperations::InsertRows, &formula::StructureOperations::DeleteRows,
                          &formula::StructureOperations::InsertPages}) {
    EXPECT_EQ((structure.*command)(0, 1), formula::StructureResult::Refused);
  }
  EXPECT_EQ(structure.DeletePages(0, 1), formula::StructureResult::Refused);
  // Five commands from the loop and DeletePages make six refusals, each reporting error 0 once.
  EXPECT_EQ(errors, std::vector<int>(6, 0));
  EXPECT_EQ(Cells(), std::vector<std::string>{"A1;1"});
  EXPECT_EQ(Widths().size(), 1u);
  EXPECT_FALSE(sheet.modified);
}

TEST_F(StructureTest, CopyColumnAIntoEveryTargetColumn) {
  PutNumber("A1", 1);
  PutLabel("A300", "'x");
  // A1 merely names the column: A300 is copied too, into each of C, D and E, and the source column
  // stays as it was.
  structure.CopyColumns(Range("A1", "A1"), Range("C1", "E1"));
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A1;1", "A300;1", "C1;1", "C300;1", "D1;1", "D300;1", "E1;1",
                                               "E300;1"}));
}

TEST_F(StructureTest, CopyPagesCopiesTheirWidthEntries) {
  PutNumber("B2;1", 1);
  Widths() = {Width(0, 1, 11)};
  // Page 1 is index 0 and the targets are 2 and 3, so its width entry appears once more for each
  // of them.
  structure.CopyPages(Range("A1;1", "A1;1"), Range("A1;3", "A1;4"));
  EXPECT_EQ(Cells(), (std::vector<std::string>{"B2;1", "B2;3", "B2;4"}));
  EXPECT_EQ(Widths(), (std::vector<ColumnWidthEntry>{Width(0, 1, 11), Width(2, 1, 11), Width(3, 1, 11)}));
}

TEST_F(StructureTest, MoveColumnsOntoThemselvesShifted) {
  PutNumber("A1", 1);
  PutNumber("B1", 2);
  Enter("D1", "=A1;1+B1;1");
  // Source A..B and target B..C overlap in column B, so the old B has to be carried on to C before
  // A's cells replace it. The formula outside follows both.
  structure.MoveColumns(Range("A1", "B1"), Range("B1", "B1"));
  EXPECT_EQ(Number("B1"), 1);
  EXPECT_EQ(Number("C1"), 2);
  EXPECT_EQ(Kind("A1"), model::CellKind::Blank);
  EXPECT_EQ(Contents("D1"), "=B1;1+C1;1");
}

TEST_F(StructureTest, MovePagesMovesTheirWidthEntries) {
  PutNumber("A1;1", 1);
  PutNumber("A1;2", 2);
  Widths() = {Width(0, 0, 6), Width(1, 0, 7)};
  // The ranges overlap on page 2, so the entry at index 1 must move to 2 before the one from index
  // 0 takes its place; otherwise the width 7 would be lost.
  structure.MovePages(Range("A1;1", "A1;2"), Range("A1;2", "A1;2"));
  EXPECT_EQ(Number("A1;2"), 1);
  EXPECT_EQ(Number("A1;3"), 2);
  EXPECT_EQ(Widths(), (std::vector<ColumnWidthEntry>{Width(1, 0, 6), Width(2, 0, 7)}));
}

TEST_F(StructureTest, CommandsWorkInTheAxesOfTheView) {
  sheet.settings.view = model::View::Right;  // columns are axis 3, pages axis 1
  const model::CellAddress a{0, 0, 1};         // column B of page A in this view
  ASSERT_TRUE(sheet.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromInt(1)).data()));
  // Two columns inserted at 0 move the cell along axis 3 from 1 to 3, while axes 1 and 2 stay as
  // they were.
  structure.InsertColumns(0, 2);
  EXPECT_EQ(model::RecordValue(sheet.cells.FindCell({0, 0, 3})).ToDouble(), 1);
  structure.EraseColumn();  // the current cell's column: axis 3 = 0
  EXPECT_EQ(model::RecordKind(sheet.cells.FindCell({0, 0, 3})), model::CellKind::Number);
  // The current cell shares the column, axis 3 = 3, but sits on another row, so the erase has to
  // cover the whole column and not just the current cell.
  sheet.settings.currentCell = {0, 5, 3};
  structure.EraseColumn();
  EXPECT_EQ(model::RecordKind(sheet.cells.FindCell({0, 0, 3})), model::CellKind::Blank);
}

TEST_F(StructureTest, EraseRowKeepsProtectedCellsAndFormats) {
  PutNumber("A3", 1, 0x02);
  PutNumber("B3", 2);
  PutNumber("C3", 3, 0x80);
  // Z3 itself is empty; it just selects row 3.
  sheet.settings.currentCell = At("Z3");
  sheet.settings.protection = true;
  structure.EraseRow();
  EXPECT_EQ(Kind("A3"), model::CellKind::Number);
  EXPECT_EQ(Kind("B3"), model::CellKind::Number);
  // C3 loses its number but keeps a record, which now holds a format alone.
  EXPECT_EQ(Kind("C3"), model::CellKind::Format);
  // Two protected cells stay; the walk reports the error once.
  EXPECT_EQ(errors, (std::vector<int>{0}));
}

// One row of the table: change runs on a copy of before, must turn it into after, and must set the
// flag it is given.
struct WidthCase {
  const char* name;
  std::vector<ColumnWidthEntry> before;
  std::function<void(std::vector<ColumnWidthEntry>&, bool&)> change;
  std::vector<ColumnWidthEntry> after;
};

TEST(WidthShifts, Table) {
  // The shift functions take the count before the first position, the reverse of InsertColumns and
  // DeleteRows. Deleting with 2, 3 removes columns 3 and 4 and moves 9 to 7. CopyWidthPage takes
  // the source page and then the first and last target page; an entry already there for the same
  // column is changed, not doubled, and a move also removes the source's entries.
  const WidthCase cases[] = {
      {"insert columns",
       {Width(-1, 3, 1), Width(0, 2, 2), Width(0, 3, 3), Width(0, 509, 4), Width(1, 3, 5)},
       [](auto& list, bool& m) { model::ShiftWidthColumns(list, 0, 3, 3, false, m); },
       {Width(-1, 3, 1), Width(0, 2, 2), Width(0, 6, 3), Width(1, 3, 5)}},
      {"delete columns",
       {Width(0, 2, 2), Width(0, 3, 3), Width(0, 4, 4), Width(0, 9, 5)},
       [](auto& list, bool& m) { model::ShiftWidthColumns(list, 0, 2, 3, true, m); },
       {Width(0, 2, 2), Width(0, 7, 5)}},
      {"delete pages",
       {Width(-1, 0, 1), Width(0, 0, 2), Width(1, 0, 3), Width(2, 0, 4), Width(5, 0, 5)},
       [](auto& list, bool& m) { model::ShiftWidthPages(list, 2, 1, true, m); },
       {Width(-1, 0, 1), Width(0, 0, 2), Width(3, 0, 5)}},
      {"copy a page's entries, changing existing ones",
       {Width(0, 1, 9), Width(0, 2, 8), Width(3, 1, 1)},
       [](auto& list, bool& m) { model::CopyWidthPage(list, 0, 2, 3, false, m); },
       {Width(0, 1, 9), Width(0, 2, 8), Width(2, 1, 9), Width(2, 2, 8), Width(3, 1, 9), Width(3, 2, 8)}},
      {"move a page's entries",
       {Width(0, 1, 9), Width(4, 1, 1)},
       [](auto& list, bool& m) { model::CopyWidthPage(list, 0, 2, 2, true, m); },
       {Width(2, 1, 9), Width(4, 1, 1)}},
  };
  for (const WidthCase& c : cases) {
    std::vector<ColumnWidthEntry> list = c.before;
    bool modified = false;
    c.change(list, modified);
    // The comparison covers order too: the entries must come out sorted by page and then by
    // column.
    EXPECT_EQ(list, c.after) << c.name;
    // The flag starts false for each case, so a function that changes the list without setting it
    // fails here.
    EXPECT_TRUE(modified) << c.name;
  }
}

}  // namespace
}  // namespace blocks::testing
