// Recalculation passes, run under both ways of scanning block references.
#include <gtest/gtest.h>

#include <string>

#include "tests/entry/sheet_fixture.h"

namespace entry_test {
namespace {

using formula::BlockScan;

class RecalcTest : public ::testing::TestWithParam<BlockScan> {
 protected:
  RecalcTest() : sheet(GetParam()) {}
  Sheet sheet;
};

INSTANTIATE_TEST_SUITE_P(BothScans, RecalcTest,
                         ::testing::Values(BlockScan::kEveryPosition, BlockScan::kFormulaCells),
                         [](const ::testing::TestParamInfo<BlockScan>& scan) {
                           return scan.param == BlockScan::kEveryPosition ? "EveryPosition" : "FormulaCells";
                         });

TEST_P(RecalcTest, DependenciesAreEvaluatedFirstThroughCellsAndBlocks) {
  // Stored so that the chain (newest first) meets the dependents first.
  sheet.Put("A5", "3");
  sheet.Put("A2", "=A5*2");
  sheet.Put("A1", "=A2+1");
  sheet.Put("B1", "=@SUM(A1..A3)");
  sheet.Put("C1", "=B1*10");
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.Value("A2"), 6);
  EXPECT_EQ(sheet.Value("A1"), 7);
  EXPECT_EQ(sheet.Value("B1"), 13);
  EXPECT_EQ(sheet.Value("C1"), 130);
  const std::vector<model::CellAddress> order = sheet.TakeEvaluated();
  const std::vector<model::CellAddress> expected{Sheet::At("A2"), Sheet::At("A1"), Sheet::At("B1"),
                                                 Sheet::At("C1")};
  EXPECT_EQ(order, expected);
  for (const char* cell : {"A1", "A2", "B1", "C1"}) {
    EXPECT_EQ(sheet.State(cell), formula::kFinishedChanged) << cell;
  }
  EXPECT_FALSE(sheet.recalc().Circular());
  EXPECT_EQ(sheet.recalc().CircularAddress().axis1, -1);
}

TEST_P(RecalcTest, BlockMemberFormulaIsEvaluatedBeforeTheFormula) {
  sheet.Put("B1", "=@SUM(A1..A3)");
  sheet.Put("A1", "1");
  sheet.Put("A3", "100");
  sheet.Put("A2", "=A1+A3");  // newest: first in the chain, but B1 needs it anyway
  sheet.Put("B2", "=@SUM(A1..A3)");
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.Value("B1"), 202);
  EXPECT_EQ(sheet.Value("B2"), 202);
  EXPECT_EQ(sheet.Evaluated("A2"), 1);
}

TEST_P(RecalcTest, IndependentFormulasFollowTheChainNewestFirst) {
  sheet.Put("A1", "=1");
  sheet.Put("A2", "=2");
  sheet.Put("A3", "=3");
  sheet.recalc().RecalculateByKey();
  const std::vector<model::CellAddress> expected{Sheet::At("A3"), Sheet::At("A2"), Sheet::At("A1")};
  EXPECT_EQ(sheet.TakeEvaluated(), expected);
}

TEST_P(RecalcTest, ManualModeOnlySetsPendingUntilTheRecalcKey) {
  sheet.Put("A1", "1");
  sheet.Put("B1", "=A1*2");
  sheet.recalc().RecalculateByKey();
  sheet.settings().autoRecalc = false;
  sheet.worksheet().modified = false;
  sheet.Enter("A1", "5");
  EXPECT_TRUE(sheet.settings().recalcPending);
  EXPECT_TRUE(sheet.worksheet().modified);
  EXPECT_EQ(sheet.Value("B1"), 2);
  EXPECT_EQ(sheet.Evaluated("B1"), 1);  // only the first pass
  sheet.TakeEvaluated();
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.Value("B1"), 10);
  EXPECT_FALSE(sheet.settings().recalcPending);
  EXPECT_FALSE(sheet.settings().autoRecalc);  // the key leaves the mode as it was
}

TEST_P(RecalcTest, SuppressedRequestOnlySetsPending) {
  sheet.Put("B1", "=7");
  sheet.recalc().SetSuppressed(true);
  sheet.recalc().Recalculate({}, false);
  EXPECT_TRUE(sheet.settings().recalcPending);
  EXPECT_FALSE(sheet.worksheet().modified == false && sheet.Value("B1") != 0);
  EXPECT_EQ(sheet.Value("B1"), 0);
  EXPECT_EQ(sheet.waits_shown(), 0);
  sheet.recalc().SetSuppressed(false);
  sheet.recalc().Recalculate({}, false);
  EXPECT_EQ(sheet.Value("B1"), 7);
  EXPECT_FALSE(sheet.settings().recalcPending);
}

TEST_P(RecalcTest, WaitIsShownAndRemovedAroundEveryPass) {
  sheet.Put("B1", "=7");
  sheet.recalc().Recalculate({}, false);
  EXPECT_EQ(sheet.waits_shown(), 1);
  EXPECT_EQ(sheet.waits_removed(), 1);
  sheet.settings().autoRecalc = false;
  sheet.recalc().Recalculate({}, false);
  EXPECT_EQ(sheet.waits_shown(), 1);
}

TEST_P(RecalcTest, CalcBlockLeavesOutsideFormulasAndKeepsPending) {
  sheet.Put("A1", "1");
  sheet.Put("B1", "=A1+1");
  sheet.Put("D1", "=A1+2");
  sheet.recalc().SetCalcBlock({Sheet::At("C1"), Sheet::At("A1")});  // normalised to A1..C1
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.Value("B1"), 2);
  EXPECT_EQ(sheet.Value("D1"), 0);
  EXPECT_EQ(sheet.State("D1"), formula::kFinishedUnchanged);
  EXPECT_TRUE(sheet.settings().recalcPending);
  // A smaller calc block never clears pending, even when all is inside.
  sheet.Clear("D1");
  sheet.settings().recalcPending = true;
  sheet.recalc().RecalculateByKey();
  EXPECT_TRUE(sheet.settings().recalcPending);
  sheet.recalc().ResetCalcBlock();
  sheet.recalc().RecalculateByKey();
  EXPECT_FALSE(sheet.settings().recalcPending);
}

TEST_P(RecalcTest, AutomaticPartialPassClearsPendingLeftByManualMode) {
  sheet.Put("A1", "1");
  sheet.Put("B1", "=A1+1");
  sheet.Put("C5", "2");
  sheet.settings().autoRecalc = false;
  sheet.Enter("A1", "10");
  EXPECT_TRUE(sheet.settings().recalcPending);
  sheet.settings().autoRecalc = true;
  sheet.Enter("C5", "3");
  EXPECT_FALSE(sheet.settings().recalcPending);
  EXPECT_EQ(sheet.Value("B1"), 0);  // out of date, and not evaluated by the partial pass
}

TEST_P(RecalcTest, MutualReferenceIsCircularAndEachIsEvaluatedOnce) {
  sheet.Put("B1", "=A1+1");
  sheet.Put("A1", "=B1+1");
  sheet.recalc().RecalculateByKey();
  EXPECT_TRUE(sheet.recalc().Circular());
  EXPECT_EQ(sheet.Evaluated("A1"), 1);
  EXPECT_EQ(sheet.Evaluated("B1"), 1);
  // A1 is first in the chain: B1 closed the loop and used A1's old value.
  EXPECT_EQ(sheet.recalc().CircularAddress(), Sheet::At("B1"));
  EXPECT_EQ(sheet.Value("B1"), 1);
  EXPECT_EQ(sheet.Value("A1"), 2);
}

TEST_P(RecalcTest, SelfReferenceGrowsByOnePerPass) {
  sheet.Put("A1", "=A1+1");
  for (int pass = 1; pass <= 3; ++pass) {
    sheet.recalc().RecalculateByKey();
    EXPECT_TRUE(sheet.recalc().Circular());
    EXPECT_EQ(sheet.recalc().CircularAddress(), Sheet::At("A1"));
    EXPECT_EQ(sheet.Value("A1"), pass);
  }
  EXPECT_EQ(sheet.Evaluated("A1"), 3);
}

TEST_P(RecalcTest, SelfReferenceThroughABlock) {
  sheet.Put("A1", "1");
  sheet.Put("A2", "=@SUM(A1..A3)+1");
  sheet.recalc().RecalculateByKey();
  EXPECT_TRUE(sheet.recalc().Circular());
  EXPECT_EQ(sheet.Value("A2"), 2);
  sheet.Put("A1", "2");
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.Value("A2"), 5);
  // A pass without the loop clears the flag again.
  sheet.Put("A2", "=@SUM(A1..A1)");
  sheet.recalc().RecalculateByKey();
  EXPECT_FALSE(sheet.recalc().Circular());
  EXPECT_EQ(sheet.recalc().CircularAddress().axis1, -1);
}

TEST_P(RecalcTest, PartialPassEvaluatesOnlyDependents) {
  sheet.Put("C5", "1");
  sheet.Put("A1", "=C5+1");           // direct
  sheet.Put("A2", "=A1*2");           // through another formula
  sheet.Put("A3", "=@SUM(C1..C9)");   // through a block
  sheet.Put("A4", "=@SUM(A2..A3)");   // through a block of dependents
  sheet.Put("B1", "=D5+1");           // independent
  sheet.Put("B2", "=@SUM(D1..D9)");   // independent block
  sheet.recalc().RecalculateByKey();
  sheet.TakeEvaluated();
  sheet.Enter("C5", "10");
  EXPECT_EQ(sheet.Value("A1"), 11);
  EXPECT_EQ(sheet.Value("A2"), 22);
  EXPECT_EQ(sheet.Value("A3"), 10);
  EXPECT_EQ(sheet.Value("A4"), 32);
  EXPECT_EQ(sheet.Evaluated("B1"), 0);
  EXPECT_EQ(sheet.Evaluated("B2"), 0);
  EXPECT_EQ(sheet.State("B1"), formula::kFinishedUnchanged);
  EXPECT_EQ(sheet.State("B2"), formula::kFinishedUnchanged);
  EXPECT_EQ(sheet.TakeEvaluated().size(), 4u);
}

TEST_P(RecalcTest, PartialPassAfterEnteringAFormulaDoesNotEvaluateItAgain) {
  sheet.Put("A1", "=B1+1");
  sheet.Put("B1", "1");
  sheet.recalc().RecalculateByKey();
  sheet.TakeEvaluated();
  sheet.Enter("B1", "=5");
  EXPECT_EQ(sheet.Evaluated("B1"), 0);  // the entry evaluated it already
  EXPECT_EQ(sheet.State("B1"), formula::kFinishedChanged);
  EXPECT_EQ(sheet.Value("A1"), 6);
}

TEST_P(RecalcTest, PartialPassAfterClearingACellOfABlock) {
  sheet.Put("A1", "1");
  sheet.Put("A2", "2");
  sheet.Put("A3", "4");
  sheet.Put("B1", "=@SUM(A1..A3)");
  sheet.Put("B2", "=@SUM(A1..A1)+@SUM(A3..A3)");
  sheet.recalc().RecalculateByKey();
  sheet.TakeEvaluated();
  sheet.Clear("A2");  // the entered cell is now empty
  EXPECT_EQ(sheet.Value("B1"), 5);
  EXPECT_EQ(sheet.Evaluated("B2"), 0);
}

TEST_P(RecalcTest, ErrorCellsPropagateAndRecover) {
  sheet.Put("A1", "0");
  sheet.Put("B1", "=1/A1");
  sheet.Put("C1", "=B1+1");
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.Kind("B1"), model::CellKind::Error);
  EXPECT_EQ(sheet.Kind("C1"), model::CellKind::Error);
  sheet.Enter("A1", "4");
  EXPECT_EQ(sheet.Kind("C1"), model::CellKind::Formula);
  EXPECT_EQ(sheet.Value("C1"), 1.25);
}

TEST_P(RecalcTest, TextResultsAreStoredAgainAndTheChainKeepsGoing) {
  // Text results change the record's size, so the store gives the formula a
  // new record while the pass walks the chain through it.
  sheet.Put("A1", "'x");
  sheet.Put("B1", "=A1+\"y\"");
  sheet.Put("B2", "=B1+\"z\"");
  sheet.Put("B3", "=B2+\"!\"");
  sheet.Put("C1", "=5");
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(model::RecordText(sheet.Record("B3")), "xyz!");
  EXPECT_EQ(sheet.Kind("B3"), model::CellKind::TxtForm);
  EXPECT_EQ(sheet.Value("C1"), 5);
  EXPECT_EQ(sheet.TakeEvaluated().size(), 4u);
  sheet.Enter("A1", "'long enough to need a bigger record");
  EXPECT_EQ(model::RecordText(sheet.Record("B3")), "long enough to need a bigger recordyz!");
}

// Link n of a chain: down the rows of column A, then of column B, and so on.
model::CellAddress Link(int n) {
  return {static_cast<std::int16_t>(n / model::kAxisSize), static_cast<std::int16_t>(n % model::kAxisSize), 0};
}
std::string LinkText(int n) { return model::AddressText(Link(n), model::View::Front); }

// A number at link 0 and formulas at links 1..length, each referring to the
// one before (`pattern` with every "%" standing for it). Stored from the first
// link on, the chain starts at the last, so pushing it takes one work-stack
// entry per formula, plus a block frame per level where it sums a block.
void PutChain(Sheet& sheet, int length, const std::string& pattern) {
  sheet.Put(LinkText(0), "1");
  for (int n = 1; n <= length; ++n) {
    std::string text = pattern;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%')) {
      text.replace(at, 1, LinkText(n - 1));
    }
    sheet.Put(LinkText(n), text);
  }
}

TEST_P(RecalcTest, ChainDeeperThanTheStackStopsWithError68) {
  // A stack limited to 7000 entries holds 6999 formulas.
  sheet.recalc().SetWorkStackLimit(formula::kWorkStackEntries);
  PutChain(sheet, 7000, "=%+1");
  sheet.Put("Z1", "=1");  // newest: evaluated before the pass stops
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.errors(), std::vector<int>{formula::kWorkStackFullError});
  EXPECT_EQ(sheet.Value("Z1"), 1);
  EXPECT_EQ(sheet.waits_removed(), 1);
  EXPECT_EQ(sheet.TakeEvaluated().size(), 1u);
  // Every formula that was on the stack shows the highlight; the last one
  // that did not fit was never reached.
  EXPECT_TRUE(formula::IsAbandonedFormula(sheet.Record(LinkText(7000))));
  EXPECT_TRUE(formula::IsAbandonedFormula(sheet.Record(LinkText(2))));
  EXPECT_EQ(sheet.State(LinkText(1)), formula::kNotReached);
  EXPECT_EQ(sheet.Value(LinkText(7000)), 0);
}

TEST_P(RecalcTest, ChainThatFitsTheStackIsEvaluated) {
  sheet.recalc().SetWorkStackLimit(formula::kWorkStackEntries);
  PutChain(sheet, 6999, "=%+1");
  sheet.recalc().RecalculateByKey();
  EXPECT_TRUE(sheet.errors().empty());
  EXPECT_EQ(sheet.Value(LinkText(6999)), 7000);
}

TEST_P(RecalcTest, BlockFramesCountTowardsTheStack) {
  // Six entries per level: 1166 levels take 6996 entries, and the last
  // formula pushed onto them leaves room for no further frame.
  sheet.recalc().SetWorkStackLimit(formula::kWorkStackEntries);
  PutChain(sheet, 1167, "=@SUM(%..%)+1");
  sheet.recalc().RecalculateByKey();
  EXPECT_EQ(sheet.errors(), std::vector<int>{formula::kWorkStackFullError});
  EXPECT_EQ(sheet.State(LinkText(1167)), formula::kOnStack | formula::kScanningBlock);
  EXPECT_EQ(sheet.State(LinkText(2)), formula::kOnStack | formula::kScanningBlock);
  EXPECT_EQ(sheet.State(LinkText(1)), formula::kOnStack);  // its frame did not fit
  EXPECT_EQ(sheet.Value(LinkText(1)), 0);
}

TEST_P(RecalcTest, BlockChainThatFitsTheStackIsEvaluated) {
  sheet.recalc().SetWorkStackLimit(formula::kWorkStackEntries);
  PutChain(sheet, 1166, "=@SUM(%..%)+1");
  sheet.recalc().RecalculateByKey();
  EXPECT_TRUE(sheet.errors().empty());
  EXPECT_EQ(sheet.Value(LinkText(1166)), 1167);
}

// Without a limit the stack grows with the chain: plain and block chains
// far deeper than the starting stack are computed whole.
TEST_P(RecalcTest, DeepChainsGrowTheStackAndAreEvaluated) {
  struct Row {
    int length;
    const char* pattern;
  };
  for (const Row& row : {Row{60000, "=%+1"}, Row{12000, "=@SUM(%..%)+1"}}) {
    SCOPED_TRACE(row.pattern);
    Sheet deep(GetParam());
    PutChain(deep, row.length, row.pattern);
    deep.recalc().RecalculateByKey();
    EXPECT_TRUE(deep.errors().empty());
    EXPECT_EQ(deep.Value(LinkText(row.length)), row.length + 1);
  }
}

TEST_P(RecalcTest, PendingIsSetByAPassThatLeavesFormulasOut) {
  sheet.Put("A1", "1");
  sheet.Put("Z9", "=A1");
  sheet.recalc().SetCalcBlock({Sheet::At("A1"), Sheet::At("C9")});
  sheet.settings().recalcPending = false;
  sheet.recalc().RecalculateByKey();
  EXPECT_TRUE(sheet.settings().recalcPending);
}

}  // namespace
}  // namespace entry_test
