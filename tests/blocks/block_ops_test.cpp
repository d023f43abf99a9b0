// The numbered block operations that need only the cell store: erase,
// alignment, copy, move, setup index, erase numbers, format, fill with the
// current cell, protect, and the reverse and slice moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_fixture.h"
#include "formula/block_ops.h"

namespace blocks::testing {
namespace {

using formula::BlockOperation;
using formula::Request;

class BlockOpsTest : public SheetTest {
 protected:
  formula::BlockOperations ops{sheet};
};

TEST_F(BlockOpsTest, EraseKeepsFormatsAndProtectedCells) {
  PutNumber("A1", 1);
  PutNumber("A2", 2, 0x02);     // formatted: a FORMAT cell stays
  PutNumber("A3", 3, 0x80);     // unprotected
  PutNumber("A4", 4);           // protected once protection is on
  PutNumber("B1", 5);           // outside the block
  sheet.settings.protection = true;
  ops.SparseWalk(Range("A2", "A4"), Request(BlockOperation::Erase));
  EXPECT_EQ(Kind("A2"), model::CellKind::Number);  // protected
  EXPECT_EQ(Kind("A3"), model::CellKind::Format);
  EXPECT_EQ(Format("A3"), 0x80);
  EXPECT_EQ(Kind("A4"), model::CellKind::Number);
  // Two protected cells stay; the walk reports the error once.
  EXPECT_EQ(errors, (std::vector<int>{0}));
  // The next walk reports again, and so does the store on its own.
  ops.SparseWalk(Range("A2", "A4"), Request(BlockOperation::Erase));
  EXPECT_EQ(errors, (std::vector<int>{0, 0}));
  sheet.cells.ClearCell(At("A4"));
  EXPECT_EQ(errors, (std::vector<int>{0, 0, 0}));
  sheet.settings.protection = false;
  ops.SparseWalk(Range("A1", "A4"), Request(BlockOperation::EraseCells));
  EXPECT_EQ(Kind("A1"), model::CellKind::Blank);
  EXPECT_EQ(Kind("A2"), model::CellKind::Format);
  EXPECT_EQ(Format("A2"), 0x02);
  EXPECT_EQ(Kind("B1"), model::CellKind::Number);
}

TEST_F(BlockOpsTest, AlignmentChangesOnlyTheLabelsPrefix) {
  struct Case {
    std::uint8_t parameter;
    std::string expected;
  };
  for (const Case& c : {Case{0, "'abc"}, Case{1, "\"abc"}, Case{2, "^abc"}, Case{3, "\\abc"}}) {
    PutLabel("A1", "\\abc");
    PutNumber("A2", 7);
    ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::Alignment, c.parameter));
    EXPECT_EQ(Label("A1"), c.expected) << int{c.parameter};
    EXPECT_EQ(Number("A2"), 7);
  }
}

TEST_F(BlockOpsTest, SparseCopyAndMoveShiftByTargetMinusFirstCorner) {
  PutNumber("A1", 1);
  PutLabel("A3", "'x");
  ops.targetOrigin = At("C2;2");
  ops.SparseWalk(Range("A1", "A3"), Request(BlockOperation::Copy));
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A1;1", "A3;1", "C2;2", "C4;2"}));
  EXPECT_EQ(Number("C2;2"), 1);
  EXPECT_EQ(Label("C4;2"), "'x");
  ops.targetOrigin = At("D1");
  ops.SparseWalk(Range("A1", "A3"), Request(BlockOperation::Move));
  EXPECT_EQ(Kind("A1"), model::CellKind::Blank);
  EXPECT_EQ(Number("D1"), 1);
  EXPECT_EQ(Label("D3"), "'x");
}

TEST_F(BlockOpsTest, ACopyOntoItsOwnBlockTakesTheBlockAsItWas) {
  for (int i = 1; i <= 4; ++i) PutNumber("A" + std::to_string(i), i);
  ops.targetOrigin = At("A2");
  ops.SparseWalk(Range("A1", "A4"), Request(BlockOperation::Copy));
  EXPECT_EQ(std::vector<double>({Number("A1"), Number("A2"), Number("A3"), Number("A4"), Number("A5")}),
            std::vector<double>({1, 1, 2, 3, 4}));
  ops.targetOrigin = At("B1");
  ops.DenseWalk(Range("A1", "A5"), Request(BlockOperation::Copy));  // no overlap
  ops.targetOrigin = At("B2");
  ops.DenseWalk(Range("B1", "B5"), Request(BlockOperation::Move));
  EXPECT_EQ(Kind("B1"), model::CellKind::Blank);
  EXPECT_EQ(std::vector<double>({Number("B2"), Number("B3"), Number("B4"), Number("B5"), Number("B6")}),
            std::vector<double>({1, 1, 2, 3, 4}));
}

TEST_F(BlockOpsTest, ACopiedStoreFailureSetsErrorStop) {
  PutNumber("A1", 1);
  PutNumber("A2", 2);
  PutNumber("C1", 9);  // protected target
  sheet.settings.protection = true;
  ops.targetOrigin = At("C1");
  EXPECT_FALSE(ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::Copy)));
  EXPECT_TRUE(ops.ErrorStop());
  EXPECT_EQ(Kind("C2"), model::CellKind::Blank);  // the walk stopped at C1
  sheet.settings.protection = false;
  EXPECT_TRUE(ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::Copy)));
  EXPECT_FALSE(ops.ErrorStop());  // cleared when a walk starts
}

TEST_F(BlockOpsTest, DenseCopyOfAnEmptyPositionClearsTheTarget) {
  PutNumber("A1", 1);
  PutNumber("B2", 5);
  PutNumber("B3", 6, 0x03);
  ops.targetOrigin = At("B1");
  ops.DenseWalk(Range("A1", "A3"), Request(BlockOperation::Copy));
  EXPECT_EQ(Number("B1"), 1);
  EXPECT_EQ(Kind("B2"), model::CellKind::Blank);
  EXPECT_EQ(Kind("B3"), model::CellKind::Format);
}

TEST_F(BlockOpsTest, SetupIndexAndEraseNumbers) {
  PutNumber("A1", 1);
  PutLabel("A2", "'t");
  ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::SetupIndex, 7));
  EXPECT_EQ(model::RecordSetupIndex(Cell("A1")), 7);
  EXPECT_EQ(model::RecordSetupIndex(Cell("A2")), 7);
  ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::EraseNumbers, 0));
  EXPECT_EQ(Kind("A1"), model::CellKind::Blank);
  EXPECT_EQ(Kind("A2"), model::CellKind::Text);
  ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::EraseNumbers, 1));
  EXPECT_EQ(Kind("A2"), model::CellKind::Blank);
}

TEST_F(BlockOpsTest, FormatKeepsTheUnprotectedBitAndMakesFormatCells) {
  PutNumber("A1", 1, 0x80 | 0x05);
  PutNumber("A2", 2, 0x05);
  ops.formatDecimals = 3;
  ops.DenseWalk(Range("A1", "A3"), Request(BlockOperation::Format, 0x02));
  EXPECT_EQ(Format("A1"), 0x82);
  EXPECT_EQ(Format("A2"), 0x02);
  EXPECT_EQ(Kind("A3"), model::CellKind::Format);
  EXPECT_EQ(Format("A3"), 0x02);
  EXPECT_EQ(model::RecordDecimals(Cell("A3")), 3);
}

TEST_F(BlockOpsTest, FormatStopsWhereAFormatCellCannotBeMade) {
  sheet.settings.protection = true;
  EXPECT_FALSE(ops.DenseWalk(Range("A1", "A3"), Request(BlockOperation::Format, 0x02)));
  EXPECT_TRUE(ops.ErrorStop());
  EXPECT_EQ(errors, std::vector<int>{0});
}

TEST_F(BlockOpsTest, ProtectWorksUnderProtectionAndOnEmptyPositions) {
  PutNumber("A1", 1, 0x05);
  sheet.settings.protection = true;
  ops.DenseWalk(Range("A1", "A2"), Request(BlockOperation::Protect, 1));
  EXPECT_EQ(Format("A1"), 0x85);
  EXPECT_EQ(Kind("A2"), model::CellKind::Format);
  EXPECT_EQ(Format("A2"), 0x80);
  ops.DenseWalk(Range("A1", "A2"), Request(BlockOperation::Protect, 0));
  EXPECT_EQ(Format("A1"), 0x05);
  EXPECT_EQ(Kind("A2"), model::CellKind::Blank);  // a FORMAT cell left with format byte 0 goes
  EXPECT_FALSE(sheet.cells.ProtectionOverride());
  EXPECT_TRUE(errors.empty());
}

TEST_F(BlockOpsTest, FillWithTheCurrentCellSkipsTheCellPointer) {
  PutLabel("B2", "'fill");
  sheet.settings.currentCell = At("B2");
  ops.DenseWalk(Range("A1", "B2"), Request(BlockOperation::FillCurrent));
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A1;1", "A2;1", "B1;1", "B2;1"}));
  EXPECT_EQ(Label("A1"), "'fill");
}

TEST_F(BlockOpsTest, TheWaitIndicatorShowsWhenAWalkStarts) {
  int shown = 0;
  ops.SetWaitIndicator([&] { ++shown; });
  ops.SparseWalk(Range("A1", "A2"), Request(BlockOperation::Erase));
  ops.DenseWalk(Range("A1", "A2"), Request(BlockOperation::Protect, 1));
  EXPECT_EQ(shown, 2);
}

TEST_F(BlockOpsTest, ReverseMoveShiftsTowardsHigherCoordinates) {
  for (int i = 1; i <= 5; ++i) PutNumber("A" + std::to_string(i), i);
  ops.targetOrigin = At("A3");
  ops.ReverseSparseMove(Range("A1", "A5"));
  EXPECT_EQ(Cells(), (std::vector<std::string>{"A3;1", "A4;1", "A5;1", "A6;1", "A7;1"}));
  EXPECT_EQ(Number("A7"), 5);
  EXPECT_EQ(Number("A3"), 1);
}

TEST_F(BlockOpsTest, SliceMoveMovesOverlappingBlocksEitherWay) {
  struct Case {
    const char* target;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"B2", {"B2;1", "B3;1", "C2;1", "C3;1"}},
      {"B1", {"B1;1", "B2;1", "C1;1", "C2;1"}},  // first differing axis is the column
      {"A2", {"A2;1", "A3;1", "B2;1", "B3;1"}},  // only the row differs
      {"A1", {"A1;1", "A2;1", "B1;1", "B2;1"}},  // no move
  };
  for (const Case& c : cases) {
    sheet.cells.EraseAll();
    PutNumber("A1", 11);
    PutNumber("A2", 12);
    PutNumber("B1", 21);
    PutNumber("B2", 22);
    ops.SliceMove(Range("A1", "B2"), At(c.target), nullptr);
    EXPECT_EQ(Cells(), c.expected) << c.target;
    EXPECT_EQ(Number(c.expected[3]), 22) << c.target;
    EXPECT_EQ(Number(c.expected[0]), 11) << c.target;
  }
  sheet.cells.EraseAll();
  PutNumber("C3", 33);
  PutNumber("D4", 44);
  ops.SliceMove(Range("C3", "D4"), At("B4"), nullptr);  // left and down at once
  EXPECT_EQ(Number("B4"), 33);
  EXPECT_EQ(Number("C5"), 44);
  EXPECT_EQ(Cells().size(), 2u);
}

}  // namespace
}  // namespace blocks::testing
