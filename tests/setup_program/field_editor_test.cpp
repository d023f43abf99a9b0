#include "setup/program/field_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "macro/key_names.h"
#include "platform/virtual_console.h"

namespace setup {
namespace {

struct EditCase {
  const char* name;
  const char* old_text;
  std::size_t max_length;
  const char* keys;  // key text
  const char* expected;
  bool cancelled;
};

// Every key of the editor, in its PC-key and its control-key form.
const EditCase kEditCases[] = {
    {"EnterKeepsTheOldText", "abc", 10, "<Enter>", "abc", false},
    {"FirstCharacterReplacesTheOldText", "abc", 10, "xy<Enter>", "xy", false},
    {"CharacterAfterAMoveDoesNotReplace", "abc", 10, "<Left>x<Enter>", "abxc", false},
    {"EscRestoresTheOldText", "abc", 10, "xy<Esc>", "abc", true},
    {"CtrlBreakRestoresTheOldText", "abc", 10, "xy<^Break>", "abc", true},
    {"CtrlRRestoresWithCursorAtTheEnd", "abc", 10, "x<CtrlR>d<Enter>", "abcd", false},
    {"CtrlQLRestores", "abc", 10, "x<CtrlQ>Ld<Enter>", "abcd", false},
    {"CtrlQLowerLRestores", "abc", 10, "x<CtrlQ>ld<Enter>", "abcd", false},
    {"HomeGoesToTheStart", "abc", 10, "<Home>x<Enter>", "xabc", false},
    {"CtrlQSGoesToTheStart", "abc", 10, "<CtrlQ>Sx<Enter>", "xabc", false},
    {"EndGoesAfterTheEnd", "abc", 10, "<Home><End>x<Enter>", "abcx", false},
    {"CtrlQDGoesAfterTheEnd", "abc", 10, "<Home><CtrlQ>Dx<Enter>", "abcx", false},
    {"CtrlSAndCtrlDMoveOneCharacter", "abc", 10, "<CtrlS><CtrlS><CtrlD>x<Enter>", "abxc", false},
    {"CtrlLeftMovesAWordLeft", "one two", 10, "<^Left>x<Enter>", "one xtwo", false},
    {"CtrlAMovesAWordLeft", "one two", 10, "<CtrlA><CtrlA>x<Enter>", "xone two", false},
    {"CtrlRightMovesAWordRight", "one two", 10, "<Home><^Right>x<Enter>", "one xtwo", false},
    {"CtrlFMovesAWordRight", "one two", 10, "<Home><CtrlF>x<Enter>", "one xtwo", false},
    {"BackspaceDeletesLeft", "abc", 10, "<Left><BkSp><Enter>", "ac", false},
    {"Code127DeletesLeft", "abc", 10, "<^BkSp><Enter>", "ab", false},
    {"DelDeletesAtTheCursor", "abc", 10, "<Home><Del><Enter>", "bc", false},
    {"CtrlGDeletesAtTheCursor", "abc", 10, "<Home><CtrlG><Enter>", "bc", false},
    {"CtrlEndDeletesToTheEnd", "abcd", 10, "<Home><Right><^End><Enter>", "a", false},
    {"CtrlQYDeletesToTheEnd", "abcd", 10, "<Home><Right><CtrlQ>Y<Enter>", "a", false},
    {"CtrlHomeDeletesToTheStart", "abcd", 10, "<Left><^Home><Enter>", "d", false},
    {"CtrlXClearsTheField", "abcd", 10, "<Left><CtrlX>z<Enter>", "z", false},
    {"CtrlYClearsTheField", "abcd", 10, "<Left><CtrlY><Enter>", "", false},
    {"CtrlTDeletesTheWordRightAndItsBlanks", "one two three", 20, "<Home><CtrlT><Enter>", "two three", false},
    {"CtrlPDoesNothing", "abc", 10, "<CtrlP><Enter>", "abc", false},
    {"InsToggleOvertype", "abc", 10, "<Home><Ins>xy<Enter>", "xyc", false},
    {"OvertypeAtTheEndAppends", "ab", 10, "<Ins>cd<Enter>", "abcd", false},
    {"NoCharacterPastTheMaximum", "", 3, "abcd<Enter>", "abc", false},
    {"BlanksAtBothEndsAreRemoved", "", 10, "  a b  <Enter>", "a b", false},
    {"CharactersAbove127AreTyped", "", 10, "\x82\xFF<Enter>", "\x82\xFF", false},
    {"CtrlQWithAControlLetterRestores", "abc", 10, "x<CtrlQ><CtrlL>d<Enter>", "abcd", false},
    {"CtrlQThenAnotherKeyDoesNothing", "abc", 10, "<CtrlQ>zq<Enter>", "abcq", false},
};

class FieldEditorKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditorKeys, GiveTheExpectedText) {
  const EditCase& c = GetParam();
  platform::VirtualConsole console;
  console.AddKeys(macro::TextToKeys(c.keys));
  SetupScreen screen(console, SetupDefaultConfig());
  FieldEditRequest request;
  request.column = 5;
  request.row = 2;
  request.old_text = c.old_text;
  request.max_length = c.max_length;
  const FieldEditResult result = EditField(screen, request);
  EXPECT_EQ(result.text, c.cancelled ? std::string(c.old_text) : std::string(c.expected));
  EXPECT_EQ(result.cancelled, c.cancelled);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldEditorKeys, ::testing::ValuesIn(kEditCases),
                         [](const ::testing::TestParamInfo<EditCase>& param_info) { return std::string(param_info.param.name); });

TEST(FieldEditor, ShowsTheTextAndPutsTheCursorAfterIt) {
  platform::VirtualConsole console;
  console.AddKeys(macro::TextToKeys("<Left>"));
  SetupScreen screen(console, SetupDefaultConfig());
  FieldEditRequest request;
  request.column = 5;
  request.row = 2;
  request.colour = 0x1E;
  request.old_text = "abc";
  request.max_length = 3;
  EditField(screen, request);  // the input ends after Left
  const platform::ScreenGrid& grid = console.Shown();
  EXPECT_EQ(grid.At(5, 2).character, 'a');
  EXPECT_EQ(grid.At(7, 2).character, 'c');
  EXPECT_EQ(grid.At(8, 2).character, ' ');
  EXPECT_EQ(grid.At(8, 2).attribute, 0x1E);
  EXPECT_EQ(grid.CursorColumn(), 7);
}

}  // namespace
}  // namespace setup
