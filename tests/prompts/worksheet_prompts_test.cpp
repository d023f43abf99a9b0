// The prompts that work on the worksheet around them: the column-width
// prompt, the count prompt, store entry with its editor at a syntax error,
// and store text.
#include <gtest/gtest.h>

#include <string>

#include "frame/count_prompt.h"
#include "frame/store_entry.h"
#include "frame/width_prompt.h"
#include "model/column_widths.h"
#include "tests/prompts/worksheet_fixture.h"

namespace {

using prompts_test::WorksheetFixture;

// ---- column width ----

struct WidthCase {
  const char* name;
  int starting;
  int minimum;
  const char* keys;
  bool cancelled;
  int width;
};

class WidthPromptKeys : public WorksheetFixture, public ::testing::TestWithParam<WidthCase> {};

TEST_P(WidthPromptKeys, GiveTheWidth) {
  const WidthCase& c = GetParam();
  Keys(c.keys);
  int width = -1;
  EXPECT_EQ(frame::ColumnWidthPrompt(program, 0, 1, 1, c.starting, c.minimum, width), c.cancelled);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
  // Setting the width is the caller's: the list is as it was.
  EXPECT_TRUE(program.Settings().CurrentView().widths.empty());
  EXPECT_EQ(program.grid->Positions().Width(1), 9);
}

const WidthCase kWidthCases[] = {
    {"EnterKeepsTheStartingWidth", 9, 1, "<Enter>", false, 9},
    {"RightWidens", 9, 1, "<Right><Right><Enter>", false, 11},
    {"LeftNarrows", 9, 1, "<Left><Enter>", false, 8},
    {"LeftAtTheMinimumDoesNothing", 3, 3, "<Left><Left><Enter>", false, 3},
    {"RightStopsAt70", 69, 1, "<Right><Right><Right><Enter>", false, 70},
    {"TypedWidth", 9, 1, "12<Enter>", false, 12},
    {"Typed71IsRefused", 9, 1, "71<Enter><^BkSp>7<Enter>", false, 7},
    {"TypedBelowTheMinimumIsRefused", 9, 4, "3<Enter><^BkSp>4<Enter>", false, 4},
    {"TypedNonsenseIsRefused", 9, 1, "1x<Enter><^BkSp>5<Enter>", false, 5},
    {"EscRestoresTheStartingWidth", 9, 1, "<Right><Right><Esc>", true, 9},
    {"EscInTheEditorRestoresTheStartingWidth", 9, 1, "<Right>5<Esc>", true, 9},
    {"OtherKeysAreIgnored", 9, 1, "x<Up><Right><Enter>", false, 10},
};
INSTANTIATE_TEST_SUITE_P(Table, WidthPromptKeys, ::testing::ValuesIn(kWidthCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class WidthPromptTest : public WorksheetFixture, public ::testing::Test {};

TEST_F(WidthPromptTest, ShowsTheWidthAfterThePrompt) {
  Keys("<Right>");  // the keys run out with the prompt up
  int width = 0;
  frame::ColumnWidthPrompt(program, 0, 0, 0, 9, 1, width);
  EXPECT_EQ(ShownRow(2).substr(1, 22), "New column width?: 10 ");
  EXPECT_EQ(console.Shown().At(2, 2).attribute, Colour(display::kDialogHighlightColour));
  EXPECT_EQ(console.Shown().At(21, 2).attribute, Colour(display::kDialogTextColour));
}

TEST_F(WidthPromptTest, PreviewWidensTheRangeOnly) {
  Keys("<Right><Right>");
  int width = 0;
  frame::ColumnWidthPrompt(program, 0, 1, 2, 9, 1, width);
  // While the prompt was up, columns B and C were 11 wide: C starts at
  // screen column 4 + 9 + 11 = 24, D at 35.
  EXPECT_EQ(console.Shown().At(4 + 9 + 5, 4).character, 'B');
  EXPECT_EQ(console.Shown().At(24 + 5, 4).character, 'C');
  EXPECT_EQ(console.Shown().At(35 + 4, 4).character, 'D');
}

TEST_F(WidthPromptTest, PreviewOfEveryColumnKeepsColumnsWithTheirOwnWidth) {
  program.grid->SetColumnWidth(model::kEveryPage, 1, 5, true);  // B is 5 wide on every page
  Keys("<Right>");
  int width = 0;
  frame::ColumnWidthPrompt(program, 0, 0, model::kMaxCoordinate, 9, 1, width);
  // A is 10 wide, B keeps 5, C is 10: each letter sits half a width in.
  EXPECT_EQ(console.Shown().At(4 + 5, 4).character, 'A');
  EXPECT_EQ(console.Shown().At(14 + 2, 4).character, 'B');
  EXPECT_EQ(console.Shown().At(19 + 5, 4).character, 'C');
  // And the list is as it was afterwards.
  ASSERT_EQ(program.Settings().CurrentView().widths.size(), 1u);
  EXPECT_EQ(program.grid->Positions().Width(0), 9);
  EXPECT_EQ(program.grid->Positions().Width(1), 5);
}

TEST_F(WidthPromptTest, PreviewKeepsThePointersColumnOnScreen) {
  GoTo("H1");
  Keys("<Right><Right><Right><Right><Right><Enter>");
  int width = 0;
  EXPECT_FALSE(frame::ColumnWidthPrompt(program, 0, 0, model::kMaxCoordinate, 9, 1, width));
  EXPECT_EQ(width, 14);
  // The window is back where it was once the prompt is done.
  EXPECT_EQ(program.Settings().firstColumn, 0);
}

// ---- count ----

struct CountCase {
  const char* name;
  int axis;
  const char* keys;
  bool cancelled;
  int count;
  const char* first;
};

class CountPromptKeys : public WorksheetFixture, public ::testing::TestWithParam<CountCase> {};

TEST_P(CountPromptKeys, GiveTheCountAndTheFirstCell) {
  const CountCase& c = GetParam();
  GoTo("B2");
  Keys(c.keys);
  int count = -1;
  model::CellAddress first{9, 9, 9};
  EXPECT_EQ(frame::CountPrompt(program, "Insert how many columns? ", c.axis, count, first), c.cancelled);
  EXPECT_EQ(count, c.count);
  EXPECT_EQ(Text(first), c.first);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
  EXPECT_EQ(Text(program.state.CurrentCell()), "B2;1");
}

const CountCase kCountCases[] = {
    {"EnterGivesOne", 0, "<Enter>", false, 1, "B2;1"},
    {"TypedCount", 0, "12<Enter>", false, 12, "B2;1"},
    {"Typed512", 0, "512<Enter>", false, 512, "B2;1"},
    {"Typed513IsRefused", 0, "513<Enter><^BkSp>5<Enter>", false, 5, "B2;1"},
    {"TypedZeroIsRefused", 0, "0<Enter><^BkSp>2<Enter>", false, 2, "B2;1"},
    {"EscCancels", 0, "<Esc>", true, 1, "B2;1"},
    {"EscInTheEditorCancels", 0, "4<Esc>", true, 1, "B2;1"},
    {"RightTwiceThenEnter", 0, "<Right><Right><Enter>", false, 3, "B2;1"},
    {"LeftPointsBack", 0, "<Left><Enter>", false, 2, "A2;1"},
    {"RowsAreCountedOnTheRowAxis", 1, "<Down><Down><Down><Enter>", false, 4, "B2;1"},
    {"ColumnsAreNotRows", 1, "<Right><Right><Enter>", false, 1, "B2;1"},
    {"PagesOnThePageAxis", 2, "<PgUp><PgUp><Enter>", false, 3, "B2;1"},
    {"EscInPointingReleasesThenCancels", 0, "<Right><Esc><Esc>", true, 1, "B2;1"},
    {"OtherKeysAreIgnored", 0, "x<F4><Enter>", false, 1, "B2;1"},
    {"KeysRunningOutCancel", 0, "", true, 1, "B2;1"},
};
INSTANTIATE_TEST_SUITE_P(Table, CountPromptKeys, ::testing::ValuesIn(kCountCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class CountPromptTest : public WorksheetFixture, public ::testing::Test {};

TEST_F(CountPromptTest, ShowsThePromptAndOne) {
  int count = 0;
  model::CellAddress first;
  frame::CountPrompt(program, "Delete how many rows? ", 1, count, first);
  EXPECT_EQ(ShownRow(2).substr(1, 23), "Delete how many rows? 1");
  EXPECT_EQ(console.Shown().At(2, 2).attribute, Colour(display::kDialogHighlightColour));
  EXPECT_EQ(console.Shown().At(24, 2).attribute, Colour(display::kDialogTextColour));
}

TEST_F(CountPromptTest, PointingShowsThePromptOnTheContentsLine) {
  Keys("<Right>");
  int count = 0;
  model::CellAddress first;
  frame::CountPrompt(program, "Insert how many columns? ", 0, count, first);
  EXPECT_EQ(ShownRow(3).substr(0, 35), "Insert how many columns? A1;1..B1;1");
}

// ---- store entry and store text ----

class StoreEntryTest : public WorksheetFixture, public ::testing::Test {
 protected:
  std::string Contents(std::string_view cell) {
    const model::CellAddress address = At(cell);
    return program.state.ContentsText(program.Worksheet().cells.FindCell(address), address);
  }
  std::uint8_t Kind(std::string_view cell) { return model::RecordKindByte(Cell(cell)); }
};

TEST_F(StoreEntryTest, ASyntaxErrorOpensTheEditorAtTheFailingCharacter) {
  Put("A1", "5");
  Keys("7");  // the editor stays open when the keys run out
  EXPECT_FALSE(frame::StoreEntry(program, At("A1"), "=2*", macro::kKeyEnter));
  // "=2*" fails at its 4th character, where the cursor was; the 7 went in
  // there and the cursor is after it.
  EXPECT_EQ(ShownRow(3).substr(0, 5), "=2*7 ");
  EXPECT_EQ(console.Shown().CursorColumn(), 5);
  EXPECT_EQ(console.Shown().CursorRow(), 3);
  EXPECT_EQ(Contents("A1"), "5");
}

TEST_F(StoreEntryTest, TheEditedFormulaIsStoredAndThePointerMovesByTheEditorsKey) {
  Keys("<End>1<Down>");
  EXPECT_TRUE(frame::StoreEntry(program, At("A1"), "=2*", macro::kKeyEnter));
  EXPECT_EQ(Contents("A1"), "=2*1");
  EXPECT_EQ(model::RecordValue(Cell("A1")).ToDouble(), 2.0);
  EXPECT_EQ(Text(program.state.CurrentCell()), "A2;1");
}

TEST_F(StoreEntryTest, EscInTheEditorKeepsTheOldContents) {
  Put("A1", "5");
  Keys("<Esc>");
  EXPECT_FALSE(frame::StoreEntry(program, At("A1"), "=(", macro::kKeyRight));
  EXPECT_EQ(Contents("A1"), "5");
  EXPECT_EQ(Text(program.state.CurrentCell()), "A1;1");
}

TEST_F(StoreEntryTest, AnEmptyTextLeavesTheCellAsItWas) {
  Put("A1", "5");
  EXPECT_FALSE(frame::StoreEntry(program, At("A1"), "  ", macro::kKeyEnter));
  EXPECT_EQ(Contents("A1"), "5");
}

TEST_F(StoreEntryTest, ArrowsMoveEnterMovesOnlyInEnterMoveMode) {
  EXPECT_TRUE(frame::StoreEntry(program, At("A1"), "label", macro::kKeyRight));
  EXPECT_EQ(Text(program.state.CurrentCell()), "B1;1");
  EXPECT_TRUE(frame::StoreEntry(program, At("B1"), "1", macro::kKeyEnter));
  EXPECT_EQ(Text(program.state.CurrentCell()), "B1;1");
  program.ready.enter_move = true;
  EXPECT_TRUE(frame::StoreEntry(program, At("B1"), "2", macro::kKeyEnter));
  EXPECT_EQ(Text(program.state.CurrentCell()), "C1;1");  // the last direction key was Right
}

TEST_F(StoreEntryTest, AStoreTheCellRefusesSetsTheErrorStopFlag) {
  program.Settings().protection = true;
  Keys("<Enter>");  // dismisses the protection error
  EXPECT_EQ(frame::StoreEntryText(program, At("A1"), "7"), 0);
  EXPECT_TRUE(program.state.error_stop);
  EXPECT_EQ(Kind("A1"), 0);
}

TEST_F(StoreEntryTest, StoreTextStoresAFormulaTextAsALabel) {
  frame::StoreText(program, At("A1"), "=1+2  ", nullptr);
  EXPECT_EQ(Kind("A1"), static_cast<std::uint8_t>(model::CellKind::Text));
  EXPECT_EQ(Contents("A1"), "'=1+2");
  frame::StoreText(program, At("A2"), "42", nullptr);
  EXPECT_EQ(Kind("A2"), static_cast<std::uint8_t>(model::CellKind::Number));
  EXPECT_FALSE(program.state.error_stop);
  // No pointer move, no prompt.
  EXPECT_EQ(Text(program.state.CurrentCell()), "A1;1");
  EXPECT_EQ(console.Presents(), 0);
}

TEST_F(StoreEntryTest, StoreTextTakesTheHeaderFromTheGivenRecordOrTheCell) {
  Put("B1", "1");
  program.Worksheet().cells.SetCellFormat(At("B1"), Cell("B1"), 0x82, 3);
  frame::StoreText(program, At("A1"), "9", Cell("B1"));
  EXPECT_EQ(model::RecordFormat(Cell("A1")), 0x82);
  EXPECT_EQ(model::RecordDecimals(Cell("A1")), 3);
  frame::StoreText(program, At("B1"), "word", nullptr);
  EXPECT_EQ(model::RecordFormat(Cell("B1")), 0x82);
  frame::StoreText(program, At("C1"), "", nullptr);
  EXPECT_EQ(Kind("C1"), 0);
}

TEST_F(StoreEntryTest, StoreTextRefusedSetsTheErrorStopFlag) {
  program.Settings().protection = true;
  Keys("<Enter>");
  frame::StoreText(program, At("A1"), "x", nullptr);
  EXPECT_TRUE(program.state.error_stop);
}

}  // namespace
