// Fill and modify by equation, values, list, and search and replace with
// its choice box, edit line and replacement limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/block_equations.h"
#include "formula/search_replace.h"
#include "formula_fixture.h"

namespace blocks::testing {
namespace {

using formula::BlockOperation;
using formula::Request;
using formula::SearchAnswer;

class EquationTest : public FormulaSheetTest {
 protected:
  void SetUp() override {
    FormulaSheetTest::SetUp();
    ops.formulas = &services;
    services.reportError = [this](int error) { errors.push_back(error); };
  }
  bool Fill(const model::Block& block, std::string equation) {
    services.equation = std::move(equation);
    return ops.DenseWalk(block, Request(BlockOperation::FillEquation));
  }
  bool Modify(const model::Block& block, std::string equation) {
    services.equation = std::move(equation);
    return ops.SparseWalk(block, Request(BlockOperation::ModifyEquation));
  }

  formula::BlockOperations ops{sheet};
  formula::BlockFormulas services{formulas};
};

TEST_F(EquationTest, FillCountsTheSubstitutionValueInDenseOrder) {
  Fill(Range("A1", "A3"), "=#");
  EXPECT_EQ(std::vector<double>({Number("A1"), Number("A2"), Number("A3")}), std::vector<double>({0, 1, 2}));
  Fill(Range("A1", "B2"), "=#");
  EXPECT_EQ(std::vector<double>({Number("A1"), Number("A2"), Number("B1"), Number("B2")}),
            std::vector<double>({0, 1, 2, 3}));
}

TEST_F(EquationTest, FillReferencesAreOffsetsFromTheCellPointer) {
  PutNumber("C1", 1);
  PutNumber("C2", 2);
  sheet.settings.currentCell = At("A1");
  Fill(Range("A1", "A2"), "=C1*10");
  EXPECT_EQ(Number("A1"), 10);
  EXPECT_EQ(Number("A2"), 20);
}

TEST_F(EquationTest, FillResultsBecomeNumbersLabelsOrNothing) {
  PutNumber("A1", 9, 0x83);
  PutNumber("A2", 9);
  Fill(Range("A1", "A1"), "=\"x\"");
  EXPECT_EQ(Label("A1"), "'x");
  EXPECT_EQ(Format("A1"), 0x83);  // the cell's own format stays
  Fill(Range("A2", "A2"), "=1/0");
  EXPECT_EQ(Kind("A2"), model::CellKind::Blank);
}

TEST_F(EquationTest, AnEquationThatDoesNotCompileShowsItsErrorAndChangesNothing) {
  PutNumber("A1", 3);
  EXPECT_FALSE(Fill(Range("A1", "A2"), "=1+"));
  EXPECT_FALSE(Modify(Range("A1", "A2"), "=(("));
  EXPECT_EQ(errors, (std::vector<int>{formula::kFillEquationError, formula::kModifyEquationError}));
  EXPECT_TRUE(services.equation.empty());
  EXPECT_EQ(Number("A1"), 3);
  EXPECT_EQ(Kind("A2"), model::CellKind::Blank);
}

TEST_F(EquationTest, ModifyChangesNumbersOnly) {
  PutNumber("A1", 3);
  PutLabel("A2", "'abc");
  Enter("A3", "=A1;1");
  Modify(Range("A1", "A3"), "=#*2");
  EXPECT_EQ(Number("A1"), 6);
  EXPECT_EQ(Label("A2"), "'abc");
  EXPECT_EQ(Contents("A3"), "=A1;1");
  Modify(Range("A1", "A1"), "=\"s\"");
  EXPECT_EQ(Kind("A1"), model::CellKind::Number);
  EXPECT_EQ(Number("A1"), 0);
}

TEST_F(EquationTest, ModifyRefusesProtectedNumbersUnderProtection) {
  PutNumber("A1", 3, 0x80);
  PutNumber("A2", 4);
  PutNumber("A3", 5, 0x80);
  sheet.settings.protection = true;
  EXPECT_FALSE(Modify(Range("A1", "A3"), "=#+1"));
  EXPECT_EQ(Number("A1"), 4);
  EXPECT_EQ(Number("A2"), 4);
  EXPECT_EQ(Number("A3"), 5);  // the walk ended at A2
  EXPECT_TRUE(ops.ErrorStop());
  EXPECT_EQ(errors, std::vector<int>{0});
}

TEST_F(EquationTest, ValuesReplaceFormulasByTheirResults) {
  Enter("A1", "=1/0");
  Enter("A2", "=1+2");
  Enter("A3", "=\"t\"");
  PutNumber("A4", 4, 0x02);
  ASSERT_EQ(Kind("A1"), model::CellKind::Error);
  ops.SparseWalk(Range("A1", "A4"), Request(BlockOperation::Values));
  EXPECT_EQ(Kind("A1"), model::CellKind::Error);
  EXPECT_EQ(Contents("A1"), "=@ERROR");
  EXPECT_EQ(Kind("A2"), model::CellKind::Number);
  EXPECT_EQ(Number("A2"), 3);
  EXPECT_EQ(Label("A3"), "'t");
  EXPECT_EQ(Number("A4"), 4);
  int formulaCells = 0;
  for (auto h = sheet.cells.ChainHead(); h != model::kNoRecord && h != model::kChainHead;
       h = model::NextLink(sheet.cells.MapRecord(h))) {
    ++formulaCells;
  }
  EXPECT_EQ(formulaCells, 1);  // only the ERROR cell is still a formula
}

TEST_F(EquationTest, ListWritesAddressAndContents) {
  PutNumber("A1", 5);
  PutLabel("B2;2", "^mid");
  Enter("A2", "=A1;1*2");
  std::vector<std::string> lines;
  services.listOutput = [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  };
  ops.SparseWalk(Range("A1;1", "B2;2"), Request(BlockOperation::List));
  EXPECT_EQ(lines, (std::vector<std::string>{"A1;1: 5", "A2;1: =A1;1*2", "B2;2: ^mid"}));
}

class SearchTest : public EquationTest {
 protected:
  void SetUp() override {
    EquationTest::SetUp();
    services.search = &search;
    search.interaction.ask = [this](std::string_view question) {
      questions.emplace_back(question);
      if (answers.empty()) return SearchAnswer::Escape;
      const SearchAnswer a = answers.front();
      answers.erase(answers.begin());
      return a;
    };
    search.interaction.edit = [this](std::string& text, int position) {
      edits.push_back(text + "@" + std::to_string(position));
      if (corrections.empty()) return false;
      text = corrections.front();
      corrections.erase(corrections.begin());
      return true;
    };
    search.interaction.goTo = [this](model::CellAddress a) { sheet.settings.currentCell = a; };
    search.interaction.redraw = [this] { ++redraws; };
  }
  bool Search(std::string find, std::string replacement, bool ignoreCase, const model::Block& block) {
    search.settings = {std::move(find), std::move(replacement), block, ignoreCase};
    return search.Run(ops);
  }

  formula::SearchReplace search{services};
  std::vector<SearchAnswer> answers;
  std::vector<std::string> questions;
  std::vector<std::string> corrections;
  std::vector<std::string> edits;
  int redraws = 0;
};

TEST_F(SearchTest, IgnoringCaseFindsAndKeepsTheLabelsOwnCase) {
  PutLabel("B3", "'xAbx");
  answers = {SearchAnswer::Yes};
  Search("ab", "Q", true, Range("A1", "C9"));
  EXPECT_EQ(Label("B3"), "'xQx");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], formula::SearchQuestion(At("B3"), model::View::Front, "'XABX"));
  EXPECT_EQ(questions[0].size(), 44u + 1 + formula::kReplaceQuestion.size());
  EXPECT_EQ(questions[0].substr(0, 12), "B3;1 \x10'XABX ");
  EXPECT_EQ(redraws, 1);
}

TEST_F(SearchTest, AnswersNoGoToAndEscape) {
  PutLabel("A1", "'ab");
  PutLabel("A2", "'ab");
  PutLabel("A3", "'ab");
  answers = {SearchAnswer::No, SearchAnswer::GoTo};
  EXPECT_FALSE(Search("ab", "x", false, Range("A1", "A3")));
  EXPECT_EQ(sheet.settings.currentCell, At("A2"));
  EXPECT_EQ(Label("A1"), "'ab");
  EXPECT_EQ(Label("A3"), "'ab");
  EXPECT_EQ(questions.size(), 2u);
  answers = {};
  EXPECT_FALSE(Search("ab", "x", false, Range("A1", "A3")));  // Esc ends at once
  EXPECT_EQ(Label("A1"), "'ab");
}

TEST_F(SearchTest, AllReplacesWithoutAskingAgainAndStopsAt256PerCell) {
  PutLabel("A1", "'a");
  PutLabel("A2", "'b");
  PutLabel("A3", "'ba");
  answers = {SearchAnswer::All};
  EXPECT_TRUE(Search("a", "aa", false, Range("A1", "A3")));
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(Label("A1"), "'" + std::string(254, 'a'));  // cut to 255 characters with the prefix
  EXPECT_EQ(Label("A3"), "'b" + std::string(253, 'a'));
  EXPECT_EQ(Label("A2"), "'b");
}

TEST_F(SearchTest, AnInvalidFormulaOpensTheEditLineAndEscKeepsTheCell) {
  Enter("A1", "=1+2");
  answers = {SearchAnswer::Yes};
  Search("+", "+*", false, Range("A1", "A1"));
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].substr(0, 5), "=1+*2");
  EXPECT_EQ(Contents("A1"), "=1+2");
  answers = {SearchAnswer::Yes};
  corrections = {"=1+5"};
  Search("+", "+*", false, Range("A1", "A1"));
  EXPECT_EQ(Contents("A1"), "=1+5");
  EXPECT_EQ(Number("A1"), 6);  // evaluated once when stored
}

TEST_F(SearchTest, ReplacedNumbersAndFormulasKeepTheCellsFormat) {
  PutNumber("A1", 12, 0x82);
  answers = {SearchAnswer::All};
  Search("2", "5", false, Range("A1", "A1"));
  EXPECT_EQ(Number("A1"), 15);
  EXPECT_EQ(Format("A1"), 0x82);
}

}  // namespace
}  // namespace blocks::testing
