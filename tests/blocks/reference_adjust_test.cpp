// Reference adjustment for moves, checked through the formula text: copies
// keep relative offsets, moves keep what a formula points at, references
// into the moved block follow it, and stored blocks and range names move
// with their cells.
#include <gtest/gtest.h>

#include "formula/block_ops.h"
#include "formula/reference_adjust.h"
#include "formula_fixture.h"

namespace blocks::testing {
namespace {

using formula::BlockOperation;
using formula::Request;

class ReferenceAdjustTest : public FormulaSheetTest {
 protected:
  void Move(const model::Block& block, std::string_view target) {
    ops.SliceMove(block, At(target), [this](const model::Block& b, model::CellAddress t) {
      formula::AdjustReferences(sheet, b, t, &stored);
    });
  }

  formula::BlockOperations ops{sheet};
  formula::StoredAddresses stored;
};

TEST_F(ReferenceAdjustTest, ACopyKeepsTheOffsetAMoveKeepsTheTarget) {
  Enter("C5", "=A1;1");
  ops.targetOrigin = At("D5");
  ops.SparseWalk(Range("C5", "C5"), Request(BlockOperation::Copy));
  EXPECT_EQ(Contents("D5"), "=B1;1");
  Move(Range("C5", "C5"), "E5");
  EXPECT_EQ(Contents("E5"), "=A1;1");
  EXPECT_EQ(Kind("C5"), model::CellKind::Blank);
}

TEST_F(ReferenceAdjustTest, ReferencesIntoTheMovedBlockFollowIt) {
  struct Case {
    const char* formula;
    const char* expected;
  };
  const Case cases[] = {
      {"=A1;1", "=C3;1"},
      {"=$A$1;$1", "=$C$3;$1"},
      {"=A1;1+B9;1", "=C3;1+B9;1"},         // B9 lies outside the block
      {"=@SUM(A1..B2)", "=@SUM(C3;1..D4;1)"},  // both corners move
      {"=@SUM(A1..B5)", "=@SUM(B3;1..C5;1)"},  // only A1 moves, to C3: columns reordered
      {"=@SUM(B2..D9)", "=@SUM(D4;1..D9;1)"},
  };
  for (const Case& c : cases) {
    sheet.cells.EraseAll();
    PutNumber("A1", 1);
    Enter("H8", c.formula);
    Move(Range("A1", "B2"), "C3");
    EXPECT_EQ(Contents("H8"), c.expected) << c.formula;
  }
}

TEST_F(ReferenceAdjustTest, ABlockReferenceStaysOrderedWhenOneCornerPassesTheOther) {
  Enter("H8", "=@SUM(A1..C3)");
  Move(Range("A1", "A1"), "E5");  // the first corner lands beyond the second
  EXPECT_EQ(Contents("H8"), "=@SUM(C3;1..E5;1)");
}

TEST_F(ReferenceAdjustTest, AMovedFormulaKeepsPointingOutsideTheBlock) {
  Enter("A1", "=B9;1+$B$9;$1+A2;1");
  Move(Range("A1", "A2"), "D1");
  EXPECT_EQ(Contents("D1"), "=B9;1+$B$9;$1+D2;1");
}

TEST_F(ReferenceAdjustTest, MovesAcrossPagesAdjustThePageToo) {
  Enter("A1;1", "=B1;2");
  Move(Range("B1;2", "B1;2"), "C4;3");
  EXPECT_EQ(Contents("A1;1"), "=C4;3");
}

TEST_F(ReferenceAdjustTest, StoredBlocksAndNamesMoveWithTheirCells) {
  model::Block print{At("A1"), At("B2")};
  model::Block search{At("B2"), At("SR9")};  // the last corner lies outside the block
  model::CellAddress kept = At("B1");
  stored.blocks = {&print, &search};
  stored.addresses = {&kept};
  sheet.names.DefineRangeName("TOTAL", true, At("A1"), At("A2"));
  sheet.names.SelectList(1);
  sheet.names.DefineRangeName("OTHER", true, At("A1"), At("A2"));
  sheet.names.SelectList(0);
  Enter("H8", "=@SUM(A1..A2)");
  Move(Range("A1", "B2"), "SQ3");
  EXPECT_EQ(print, (model::Block{At("SQ3"), At("SR4")}));
  EXPECT_EQ(search, (model::Block{At("SR4"), At("SR9")}));  // B2 + shift, limited to SR
  EXPECT_EQ(kept, At("SR3"));
  EXPECT_EQ(sheet.names.Find("TOTAL")->first, At("SQ3"));
  EXPECT_EQ(sheet.names.Find("TOTAL")->last, At("SQ4"));
  EXPECT_EQ(Contents("H8"), "=@SUM(TOTAL)");
  sheet.names.SelectList(1);
  EXPECT_EQ(sheet.names.Find("OTHER")->first, At("A1"));  // only the first list follows
  sheet.names.SelectList(0);
}

}  // namespace
}  // namespace blocks::testing
