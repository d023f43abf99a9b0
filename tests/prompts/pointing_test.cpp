/*
 * Drives block pointing on a worksheet with scripted keys and checks the corners it gives, the
 * text it adds to the prompt and the state it leaves behind. WorksheetFixture supplies the
 * program, the console and the helpers that move the pointer, queue keys and read back addresses
 * and screen rows. Keys must be queued before the call, which reads until one of them ends it or
 * none is left. Pointing and BlockPrompt return true when cancelled, while ReadBlockText returns
 * true when it succeeds.
 */
#include "frame/pointing.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/prompts/worksheet_fixture.h"

namespace {

using prompts_test::WorksheetFixture;

// The corners come back sorted, but the appended text keeps the order of marking. In
// CornersComeBackNormalised the anchor is set at B4 and the pointer goes to A3: the corners are A3
// and B4, the text "B4;1..A3;1".
struct PointCase {
  const char* name;
  bool anchored;
  const char* first;  // corners passed in
  const char* last;
  const char* keys;
  bool cancelled;
  const char* chosen_first;  // corners afterwards (normalised)
  const char* chosen_last;
  const char* appended;  // what the prompt text received
};

class PointingKeys : public WorksheetFixture, public ::testing::TestWithParam<PointCase> {};

TEST_P(PointingKeys, ChooseTheBlock) {
  const PointCase& c = GetParam();
  // Most rows pass A1 as the corners, so a block that starts from B2 shows that unanchored
  // pointing begins at the pointer and not at the corners passed in.
  GoTo("B2");
  const int first_column = program.Settings().firstColumn;
  Keys(c.keys);
  std::string text = "Block: ";
  model::CellAddress first = At(c.first);
  model::CellAddress last = At(c.last);
  EXPECT_EQ(frame::Pointing(program, c.anchored, std::nullopt, text, first, last), c.cancelled);
  EXPECT_EQ(Text(first), c.chosen_first);
  EXPECT_EQ(Text(last), c.chosen_last);
  EXPECT_EQ(text, std::string("Block: ") + c.appended);
  // A call that ended too early would leave keys in the queue.
  EXPECT_EQ(console.KeysLeft(), 0u);
  // The pointer and the window are where they were.
  EXPECT_EQ(Text(program.state.CurrentCell()), "B2;1");
  EXPECT_EQ(program.Settings().firstColumn, first_column);
  EXPECT_EQ(program.Worksheet().modified, !c.cancelled);
  // True even for a cancelled call if it began anchored, as in AnchoredEscReleasesThenCancels.
  EXPECT_EQ(program.ready.pointing_result, !c.cancelled || c.anchored);
}

// Less obvious rows: F4 steps through eight forms, so the eighth press is back at the relative
// one, and with an anchor set it changes the second corner only. An invalid typed answer leaves an
// anchor at the pointer, so the Down after "x1x" gives C2..C3. Esc in the typing editor settles
// the result as cancelled, though keys are still read until Enter.
const PointCase kPointCases[] = {
    {"EnterAtOnce", false, "A1", "A1", "<Enter>", false, "B2;1", "B2;1", "B2;1"},
    {"MovingUnanchoredMovesBothCorners", false, "A1", "A1", "<Right><Down><Enter>", false, "C3;1", "C3;1", "C3;1"},
    {"PeriodAnchors", false, "A1", "A1", ".<Right><Down><Enter>", false, "B2;1", "C3;1", "B2;1..C3;1"},
    {"CornersComeBackNormalised", false, "A1", "A1", "<Down><Down>.<Up><Left><Enter>", false, "A3;1", "B4;1", "B4;1..A3;1"},
    {"PeriodAnchorsAgainAtThePointer", false, "A1", "A1", ".<Right>.<Right><Enter>", false, "C2;1", "D2;1", "C2;1..D2;1"},
    {"EscReleasesTheAnchor", false, "A1", "A1", ".<Right><Esc><Right><Enter>", false, "D2;1", "D2;1", "D2;1"},
    {"EscTwiceCancels", false, "E5", "F6", ".<Right><Esc><Esc>", true, "E5;1", "F6;1", ""},
    {"EscUnanchoredCancels", false, "E5", "E5", "<Right><Esc>", true, "E5;1", "E5;1", ""},
    {"AnchoredStartsAtTheSecondCorner", true, "A1", "C3", "<Down><Enter>", false, "A1;1", "C4;1", "A1;1..C4;1"},
    {"AnchoredEscReleasesThenCancels", true, "A1", "C3", "<Esc><Esc>", true, "A1;1", "C3;1", ""},
    {"F4MakesAllAbsolute", false, "A1", "A1", "<F4><Enter>", false, "B2;1", "B2;1", "$B$2;$1"},
    {"F4StepsDown", false, "A1", "A1", "<F4><F4><Enter>", false, "B2;1", "B2;1", "B$2;$1"},
    {"F4EightTimesIsRelativeAgain", false, "A1", "A1", "<F4><F4><F4><F4><F4><F4><F4><F4><Enter>", false, "B2;1", "B2;1",
     "B2;1"},
    {"F4AnchoredStepsTheSecondCorner", false, "A1", "A1", ".<Right><F4><Enter>", false, "B2;1", "C2;1", "B2;1..$C$2;$1"},
    {"TypedAddressEndsPointing", false, "A1", "A1", "d5<Enter>", false, "D5;1", "D5;1", "D5;1"},
    {"TypedBlock", false, "A1", "A1", "c4..b2<Enter>", false, "B2;1", "C4;1", "C4;1..B2;1"},
    {"TypedAbsoluteBlock", false, "A1", "A1", "a$1..$b2<Enter>", false, "A1;1", "B2;1", "A$1;1..$B2;1"},
    {"TypedOnAnotherPage", false, "A1", "A1", "c3;2<Enter>", false, "C3;2", "C3;2", "C3;2"},
    {"TypedInvalidKeepsPointingAnchored", false, "A1", "A1", "<Right>x1x<Enter><Down><Enter>", false, "C2;1", "C3;1",
     "C2;1..C3;1"},
    {"TypedAddressPastTheWorksheetIsInvalid", false, "A1", "A1", "a513<Enter><Enter>", false, "B2;1", "B2;1", "B2;1"},
    {"BracketedAnswerIsNotABlock", false, "A1", "A1", "[a1]<Enter><Enter>", false, "B2;1", "B2;1", "B2;1"},
    {"EscInTheTypingEditorCancelsButPointingGoesOn", false, "E5", "F6", "<Right>a<Esc><Down><Enter>", true, "E5;1",
     "F6;1", ""},
    {"OperatorEndsAndIsAppended", false, "A1", "A1", "<Right>*", false, "C2;1", "C2;1", "C2;1*"},
    {"OperatorAfterABlock", false, "A1", "A1", ".<Down>)", false, "B2;1", "B3;1", "B2;1..B3;1)"},
    {"OtherCharactersAreIgnored", false, "A1", "A1", "1!<Tab><Enter>", false, "B2;1", "B2;1", "B2;1"},
    {"KeysRunningOutCancel", false, "E5", "E5", ".<Right>", true, "E5;1", "E5;1", ""},
};
// The names become part of the test names, where googletest allows no blanks or punctuation and no
// duplicates; hence the joined words in this table.
INSTANTIATE_TEST_SUITE_P(Table, PointingKeys, ::testing::ValuesIn(kPointCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class PointingTest : public WorksheetFixture, public ::testing::Test {};

TEST_F(PointingTest, EveryEndingOperatorIsAppended) {
  // An operator ends the call without Enter, so a pass queues a single key and starts with an
  // empty text.
  for (char op : std::string("&)*+,-/<=>^|")) {
    Keys(std::string(1, op));
    std::string text;
    model::CellAddress first, last;
    EXPECT_FALSE(frame::Pointing(program, false, std::nullopt, text, first, last)) << op;
    EXPECT_EQ(text, std::string("A1;1") + op);
  }
  // "(" and "~" start formula pointing in the editor but do not end it.
  Keys("(~<Enter>");
  std::string text;
  model::CellAddress first, last;
  EXPECT_FALSE(frame::Pointing(program, false, std::nullopt, text, first, last));
  EXPECT_EQ(text, "A1;1");
}

TEST_F(PointingTest, FirstKeyActsBeforeAnyKeyIsRead) {
  GoTo("C3");
  Keys("*");
  std::string text = "=A1+";
  model::CellAddress first, last;
  // The key that started pointing is passed in and acts first: Up moves from C3 to C2, and only
  // then is the queued "*" read, which adds "C2;1*".
  EXPECT_FALSE(frame::Pointing(program, false, macro::kKeyUp, text, first, last));
  EXPECT_EQ(text, "=A1+C2;1*");
}

TEST_F(PointingTest, BlockPromptGivesTheCornersOnly) {
  Keys(".<Right><Right><Enter>");
  model::CellAddress first, last;
  EXPECT_FALSE(frame::BlockPrompt(program, false, "Copy what block?:", first, last));
  EXPECT_EQ(Text(first), "A1;1");
  EXPECT_EQ(Text(last), "C1;1");
}

TEST_F(PointingTest, ShowsThePromptTheBlockTheHighlightAndTheHelp) {
  Keys(".<Right><Down><End>");  // the keys run out while pointing
  std::string text = "Copy what block?:";
  model::CellAddress first, last;
  frame::Pointing(program, false, std::nullopt, text, first, last);
  // The prompt has 17 characters and the block 10, so 53 blanks fill the row of 80; nothing of an
  // earlier row may show through.
  EXPECT_EQ(ShownRow(3), (std::string("Copy what block?:A1;1..B2;1") + std::string(53, ' ')));
  // End was the last key read and nothing followed it, so its indicator, in columns 73 to 75, is
  // still up.
  EXPECT_EQ(ShownRow(1).substr(72, 3), "END");
  const std::string help = frame::PointingHelpText(true);
  EXPECT_EQ(help, "\x18\x19\x1A\x1B=Hilite range   <Enter>=Select range   <Esc>=Release anchor");
  const std::string row25 = ShownRow(25);
  // The help is centred: its 63 characters leave 17 blanks, of which 17 / 2 = 8 go in front.
  const std::size_t left = (80 - help.size()) / 2;
  EXPECT_EQ(row25.substr(left, help.size()), help);
  EXPECT_EQ(row25.substr(0, left), std::string(left, ' '));
  EXPECT_EQ(console.Shown().At(1, 25).attribute, Colour(display::kBlockColour));
  // A1 (columns 4-12 of row 5) is highlighted, B2 carries the pointer,
  // A3 (row 7) is outside the block.
  EXPECT_EQ(console.Shown().At(4, 5).attribute, Colour(display::kBlockColour));
  EXPECT_EQ(console.Shown().At(13, 6).attribute, Colour(display::kAxesColour));
  EXPECT_EQ(console.Shown().At(4, 7).attribute, Colour(display::kWorksheetColour));
}

TEST_F(PointingTest, UnanchoredHelpText) {
  Keys("<Right>");
  std::string text;
  model::CellAddress first, last;
  frame::Pointing(program, false, std::nullopt, text, first, last);
  const std::string help = frame::PointingHelpText(false);
  EXPECT_EQ(help, "\x18\x19\x1A\x1B=Move  Period=begin marking block  <Esc>=Exit");
  EXPECT_EQ(ShownRow(25).substr((80 - help.size()) / 2, help.size()), help);
  EXPECT_EQ(ShownRow(3).substr(0, 5), "B1;1 ");
}

TEST_F(PointingTest, HighlightIsRemovedAndTheWindowRestored) {
  // Row 1 of the worksheet is on screen row 5, so 24 steps down to row 25 cannot fit on the screen
  // and the window has to scroll on the way.
  Keys(".<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"
       "<Down><Down><Down><Down><Down><Down><Enter>");
  model::CellAddress first, last;
  EXPECT_FALSE(frame::BlockPrompt(program, false, "Rows:", first, last));
  EXPECT_EQ(Text(last), "A25;1");
  EXPECT_EQ(program.Settings().firstRow, 0);
  // Shown gives the last presented screen, so the restored worksheet has to be presented before
  // its cells are read.
  program.console.Present();
  // This is A2, which lay inside the block; A1 would not do, since the pointer colours it.
  EXPECT_EQ(console.Shown().At(4, 6).attribute, Colour(display::kWorksheetColour));
  EXPECT_EQ(ShownRow(5).substr(0, 3), "  1");
}

TEST_F(PointingTest, ReadBlockTextTakesAddressesBlocksAndNames) {
  program.Worksheet().names.DefineRangeName("TOTAL", true, At("B2"), At("C9"));
  frame::BlockReading reading;
  // A name is found in spite of its case and the blanks around it, and without a dollar sign its
  // corners are relative.
  ASSERT_TRUE(frame::ReadBlockText(program, " total ", reading));
  EXPECT_EQ(reading.block, (model::Block{At("B2"), At("C9")}));
  EXPECT_EQ(reading.first_flags, 0);
  ASSERT_TRUE(frame::ReadBlockText(program, "$TOTAL", reading));
  EXPECT_EQ(reading.first_flags, model::kAllAbsolute);
  // The flags are kept for each corner: the first has a dollar sign on column, row and page, the
  // second has none.
  ASSERT_TRUE(frame::ReadBlockText(program, "$a$1;$1..b2", reading));
  EXPECT_EQ(reading.first_flags, model::kAllAbsolute);
  EXPECT_EQ(reading.last_flags, 0);
  // TOTALS shows that a name must match as a whole. SS1 asks for column 19 * 26 + 19 = 513, the
  // counterpart of row 513, which the table above refuses.
  for (const char* bad : {"", "TOTALS", "A1..", "A1.B2", "A1 B2", "A0", "SS1", "1A"}) {
    EXPECT_FALSE(frame::ReadBlockText(program, bad, reading)) << bad;
  }
}

}  // namespace
