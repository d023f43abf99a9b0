/*
 * Feeds scripted keys to the line editor and checks the text, the end key and the drawn cells,
 * with no console behind it. Script turns text and named keys into one list; Editing holds that
 * list together with a screen grid and the hooks through which EditLine gets its keys and the
 * insert mode. Two tables cover the editing keys and the start of formula pointing, and single
 * tests cover drawing and scrolling, name picking, a pending break and the mouse table.
 */
#include "frame/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/scan_codes.h"

namespace {

namespace scan = platform::scan;
using platform::KeyPair;

// Key scripts: printable text as itself, other keys by these names.
constexpr KeyPair kLeft{scan::kLeft, true};
constexpr KeyPair kRight{scan::kRight, true};
constexpr KeyPair kUp{scan::kUp, true};
constexpr KeyPair kDown{scan::kDown, true};
constexpr KeyPair kHome{scan::kHome, true};
constexpr KeyPair kEnd{scan::kEnd, true};
constexpr KeyPair kDel{scan::kDel, true};
constexpr KeyPair kCtrlLeft{scan::kCtrlLeft, true};
constexpr KeyPair kCtrlRight{scan::kCtrlRight, true};
constexpr KeyPair kCtrlHome{scan::kCtrlHome, true};
// The function keys have consecutive scan codes, so F2 is one past F1, F3 two and F10 nine.
constexpr KeyPair kF2{scan::kF1 + 1, true};
constexpr KeyPair kF3{scan::kF1 + 2, true};
constexpr KeyPair kF10{scan::kF1 + 9, true};
constexpr KeyPair kBackspace{8, false};
constexpr KeyPair kClear{0x7F, false};
constexpr KeyPair kEnter{13, false};
constexpr KeyPair kEsc{27, false};
// The read_key hook of Editing swallows this pair, so the editor does not get it as a key.
constexpr KeyPair kInsertOn{0, false};  // script marker: insert mode on from here

struct Script {
  std::vector<KeyPair> keys;
  Script(std::initializer_list<std::variant<const char*, KeyPair>> parts) {
    for (const auto& part : parts) {
      if (const char* const* text = std::get_if<const char*>(&part)) {
        // The cast gives a code from 0 to 255 even where char is signed.
        for (const char* c = *text; *c != '\0'; ++c) keys.push_back(KeyPair{static_cast<std::uint8_t>(*c), false});
      } else {
        keys.push_back(std::get<KeyPair>(part));
      }
    }
  }
};

// The hooks hold a pointer to the object they were made in, so an Editing must not be copied or
// moved once built: the hooks of the copy would still work on the first one.
struct Editing {
  platform::ScreenGrid screen;
  std::vector<KeyPair> keys;
  std::size_t next = 0;
  bool insert = false;
  frame::LineEditorHooks hooks;

  explicit Editing(std::vector<KeyPair> script) : keys(std::move(script)) {
    hooks.read_key = [this](KeyPair& key) {
      // Markers are taken out before a key is handed over, so insert mode is already on when the
      // editor acts on the key behind them. A marker at the very end leads on to the end of input.
      while (next < keys.size() && keys[next] == kInsertOn) {
        insert = true;
        ++next;
      }
      // False tells the editor that the input has ended, which it treats as Esc.
      if (next >= keys.size()) return false;
      key = keys[next++];
      return true;
    };
    // The flag is read when the editor asks, not when the hook is made, so a marker in the middle
    // of a script works from that point on.
    hooks.insert_mode = [this] { return insert; };
  }
  // Takes the row first, while At takes the column first; both count from 1.
  std::string Row(int row, int from, int count) const {
    std::string text;
    for (int c = from; c < from + count; ++c) text.push_back(static_cast<char>(screen.At(c, row).character));
    return text;
  }
};

// One row of the key table. Cursor positions count from 1: "abcd" with the cursor at 2 and Del
// gives "acd".
struct KeyCase {
  const char* name;
  std::string start;
  int max_length;
  int cursor;
  std::uint8_t options;
  const char* prompt;
  Script script;
  std::string text;
  bool cancelled;
  KeyPair end_key;
};

class LineEditorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LineEditorKeys, GiveTextCancelledAndEndKey) {
  const KeyCase& c = GetParam();
  Editing editing(c.script.keys);
  frame::LineEditRequest request;
  request.column = 2;
  request.row = 2;
  request.max_length = c.max_length;
  // The field is as wide as the longest text, so no case in this table depends on scrolling.
  request.field_width = c.max_length;
  request.cursor = c.cursor;
  request.prompt = c.prompt;
  request.text = c.start;
  request.options = c.options;
  const frame::LineEditResult result = frame::EditLine(editing.screen, request, editing.hooks);
  EXPECT_EQ(result.text, c.text) << c.name;
  EXPECT_EQ(result.cancelled, c.cancelled) << c.name;
  EXPECT_EQ(result.end_key, c.end_key) << c.name;
  EXPECT_FALSE(result.broken);
}

// Some rows traced: with room for 3, "abcde" fills positions 1 to 3, then d and e each overwrite
// position 3, giving "abe". Right, Right, Left from position 1 ends at 2, so X replaces the b. 7Fh
// must also bring the cursor back from 3 to 1, since leading blanks stay and the z would otherwise
// come back as "  z". Ctrl-Left from the c of "ab@[cd" passes both delimiters and stops at the
// start of "ab".
const KeyCase kKeyCases[] = {
    {"typing overwrites by default", "abcd", 10, 1, 0, "P: ", {"xy", kEnter}, "xycd", false, kEnter},
    {"typing inserts in insert mode", "abcd", 10, 1, 0, "P: ", {kInsertOn, "xy", kEnter}, "xyabcd", false, kEnter},
    {"insert drops the character pushed past the end", "abcd", 4, 1, 0, "P: ", {kInsertOn, "x", kEnter}, "xabc",
     false, kEnter},
    {"the cursor stops at the last position", "", 3, 1, 0, "P: ", {"abcde", kEnter}, "abe", false, kEnter},
    {"backspace deletes before the cursor", "abcd", 10, 1, 0, "P: ", {kEnd, kBackspace, kBackspace, kEnter}, "ab",
     false, kEnter},
    {"backspace at the start does nothing", "abcd", 10, 1, 0, "P: ", {kBackspace, kEnter}, "abcd", false, kEnter},
    {"7Fh clears the whole text", "abcd", 10, 3, 0, "P: ", {kClear, "z", kEnter}, "z", false, kEnter},
    {"Del deletes at the cursor", "abcd", 10, 2, 0, "P: ", {kDel, kEnter}, "acd", false, kEnter},
    {"Home and End", "abcd", 10, 2, 0, "P: ", {kEnd, "X", kHome, "Y", kEnter}, "YbcdX", false, kEnter},
    {"Left and Right move the cursor", "abcd", 10, 1, 0, "P: ", {kRight, kRight, kLeft, "X", kEnter}, "aXcd", false,
     kEnter},
    {"Esc restores the starting text", "abcd", 10, 1, 0, "P: ", {"zz", kEsc}, "abcd", true, kEsc},
    {"Esc keeps the text under the function-key option", "abcd", 10, 1, frame::kEditFunctionKeysEnd, "P: ",
     {"zz", kEsc}, "zzcd", true, kEsc},
    {"trailing blanks are removed, leading ones stay", "", 10, 1, 0, "P: ", {"  a  ", kEnter}, "  a", false, kEnter},
    {"first printable key replaces the default", "old", 10, 1, frame::kEditFirstKeyReplaces, "P: ", {"n", kEnter},
     "n", false, kEnter},
    {"only the first key may replace", "old", 10, 1, frame::kEditFirstKeyReplaces, "P: ", {kEnd, "n", kEnter}, "oldn",
     false, kEnter},
    {"Ctrl-Right goes to the next word", "ab+cd ef", 20, 1, 0, "P: ", {kCtrlRight, "X", kEnter}, "ab+Xd ef", false,
     kEnter},
    {"Ctrl-Right twice", "ab+cd ef", 20, 1, 0, "P: ", {kCtrlRight, kCtrlRight, "X", kEnter}, "ab+cd Xf", false,
     kEnter},
    {"Ctrl-Left goes to the previous word", "ab(cd) ef", 20, 1, 0, "P: ", {kEnd, kCtrlLeft, "X", kEnter}, "ab(cd) Xf",
     false, kEnter},
    {"Ctrl-Left skips delimiters first", "ab@[cd", 20, 5, 0, "P: ", {kCtrlLeft, "X", kEnter}, "Xb@[cd", false,
     kEnter},
    {"Up with a prompt does nothing", "ab", 10, 1, 0, "P: ", {kUp, kEnter}, "ab", false, kEnter},
    {"Up without a prompt ends as an end key", "ab", 10, 1, 0, "", {kUp}, "ab", false, kUp},
    {"entry mode: Right ends", "ab", 10, 1, frame::kEditEntryMode, "P: ", {"c", kRight}, "cb", false, kRight},
    {"entry mode: Down ends", "ab", 10, 1, frame::kEditEntryMode, "P: ", {kDown}, "ab", false, kDown},
    {"function keys do nothing without the option", "ab", 10, 1, 0, "P: ", {kF2, kF10, kCtrlHome, kEnter}, "ab", false,
     kEnter},
    {"F10 ends under the option", "ab", 10, 1, frame::kEditFunctionKeysEnd, "P: ", {kF10}, "ab", false, kF10},
    {"F3 ends under the option", "ab", 10, 1, frame::kEditFunctionKeysEnd, "P: ", {kF3}, "ab", false, kF3},
    {"Ctrl-Home ends under the option", "ab", 10, 1, frame::kEditFunctionKeysEnd, "P: ", {kCtrlHome}, "ab", false,
     kCtrlHome},
    {"end of input ends as Esc", "ab", 10, 1, 0, "P: ", {"zz"}, "ab", true, kEsc},
    {"control characters are ignored", "ab", 10, 1, 0, "P: ", {KeyPair{1, false}, KeyPair{0xFF, false}, kEnter}, "ab",
     false, kEnter},
};
INSTANTIATE_TEST_SUITE_P(Table, LineEditorKeys, ::testing::ValuesIn(kKeyCases));

// The prompt starts in column 2 and is four characters long, so the field starts in column 6; the
// screen checks below count on that.
frame::LineEditRequest FieldRequest(int max_length, int width, std::string_view text, std::uint8_t options = 0) {
  frame::LineEditRequest request;
  request.column = 2;
  request.row = 2;
  request.max_length = max_length;
  request.field_width = width;
  request.prompt = "Pw: ";
  request.text = text;
  // Two different colours, so that a test can tell a prompt cell from a field cell.
  request.prompt_colour = 0x0F;
  request.text_colour = 0x70;
  request.options = options;
  return request;
}

TEST(LineEditorScreen, HiddenEchoShowsFEhInEveryPositionOfTheField) {
  Editing editing(Script{"secret", kEnter}.keys);
  const auto result = frame::EditLine(editing.screen, FieldRequest(10, 6, "", frame::kEditHiddenEcho | 4),
                                      editing.hooks);
  EXPECT_EQ(result.text, "secret");
  EXPECT_EQ(editing.Row(2, 2, 4), "Pw: ");
  // Columns 6 to 11 are the field. The seventh cell read, a blank, shows that the marks stop at
  // its edge.
  EXPECT_EQ(editing.Row(2, 6, 7), std::string(6, '\xFE') + " ");
  EXPECT_EQ(editing.screen.At(2, 2).attribute, 0x0F);
  EXPECT_EQ(editing.screen.At(6, 2).attribute, 0x70);
}

TEST(LineEditorScreen, FieldScrollsWhenTheCursorPassesItsRightEdge) {
  // No Enter on purpose: the script runs out while the editor is still drawing the field, which
  // leaves the scrolled view on the screen.
  Editing editing(Script{"abcdefgh"}.keys);
  frame::EditLine(editing.screen, FieldRequest(20, 5, ""), editing.hooks);
  // The last drawing before the input ended: five characters ending at the cursor.
  EXPECT_EQ(editing.Row(2, 6, 5), "efgh ");
  // After eight letters the cursor is at position 9 and the field shows positions 5 to 9, so it
  // stands in the last field column, 6 + 4 = 10.
  EXPECT_EQ(editing.screen.CursorColumn(), 10);
}

TEST(LineEditorScreen, HomeScrollsBackToTheStart) {
  Editing editing(Script{"abcdefgh", kHome}.keys);
  frame::EditLine(editing.screen, FieldRequest(20, 5, ""), editing.hooks);
  EXPECT_EQ(editing.Row(2, 6, 5), "abcde");
  // Position 1 is visible again, so the cursor is back in the first field column.
  EXPECT_EQ(editing.screen.CursorColumn(), 6);
}

struct PointingCase {
  const char* name;
  std::string start;
  std::uint8_t options;
  bool points;
  std::string text;
};

class LineEditorPointing : public ::testing::TestWithParam<PointingCase> {};

TEST_P(LineEditorPointing, StartsOnlyAfterAnOperatorOfAFormula) {
  const PointingCase& c = GetParam();
  // End puts the cursor behind the last character, which decides whether Up starts pointing. The
  // prompt is not empty, so an Up that does not start it does nothing, and Enter returns the text
  // as it was.
  Editing editing(Script{kEnd, kUp, kEnter}.keys);
  int pointed = 0;
  // Stands in for the worksheet: it adds an address and an operator to the text, as pointing does,
  // and returns true so that the editor takes the text over. Enter then ends the edit.
  editing.hooks.point = [&](KeyPair first, std::string& text) {
    ++pointed;
    EXPECT_EQ(first, kUp);
    EXPECT_EQ(text, c.start);  // the text so far, without the padding
    text += "B2*";
    return true;
  };
  const auto result = frame::EditLine(editing.screen, FieldRequest(40, 40, c.start, c.options), editing.hooks);
  EXPECT_EQ(pointed, c.points ? 1 : 0) << c.name;
  EXPECT_EQ(result.text, c.text) << c.name;
}

// The last three rows each lack one condition: an operator before the cursor, the leading equals
// sign, or the option.
const PointingCase kPointingCases[] = {
    {"after a plus", "=A1+", frame::kEditFormulaPointing, true, "=A1+B2*"},
    {"after an open parenthesis", "=SUM(", frame::kEditFormulaPointing, true, "=SUM(B2*"},
    {"after the pipe", "=A1|", frame::kEditFormulaPointing, true, "=A1|B2*"},
    {"after an operand", "=A1", frame::kEditFormulaPointing, false, "=A1"},
    {"not a formula", "A1+", frame::kEditFormulaPointing, false, "A1+"},
    {"without the option", "=A1+", 0, false, "=A1+"},
};
INSTANTIATE_TEST_SUITE_P(Table, LineEditorPointing, ::testing::ValuesIn(kPointingCases));

TEST(LineEditorHooks, F3AppendsTheChosenNameAfterTheTrimmedText) {
  // Here F3 asks the pick_name hook for a name, as the function-key option, under which F3 ends
  // the edit, is not set.
  Editing editing(Script{kF3, "x", kEnter}.keys);
  editing.hooks.pick_name = [](std::string& name) {
    name = "TOTAL";
    return true;
  };
  const auto result = frame::EditLine(editing.screen, FieldRequest(20, 20, "=1+ "), editing.hooks);
  // The trailing blank of "=1+ " goes before the name is added, and the cursor ends up behind the
  // name, so the x follows it.
  EXPECT_EQ(result.text, "=1+TOTALx");
}

TEST(LineEditorHooks, PendingBreakEndsBeforeAnyKeyWithTheStartingText) {
  Editing editing(Script{"abc", kEnter}.keys);
  editing.hooks.break_pending = [] { return true; };
  const auto result = frame::EditLine(editing.screen, FieldRequest(20, 20, "keep"), editing.hooks);
  EXPECT_TRUE(result.broken);
  // A break is not reported as a cancel, so a caller that looks only at cancelled would take this
  // for a finished edit.
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.text, "keep");
  // No key was taken: the break is looked for before the first read, and the queued keys are still
  // there.
  EXPECT_EQ(editing.next, 0u);
}

TEST(LineEditorHooks, MouseTableFollowsTheFunctionKeyOption) {
  display::MouseTable table;
  Editing editing(Script{kEnter}.keys);
  editing.hooks.mouse_table = &table;
  // EditLine fills the caller's table through the pointer in the hooks.
  frame::EditLine(editing.screen, FieldRequest(20, 20, ""), editing.hooks);
  EXPECT_EQ(table.horizontal_threshold, 7);
  EXPECT_EQ(table.vertical_threshold, 2000);
  EXPECT_EQ(table.buttons[0], kEnter);
  EXPECT_EQ(table.buttons[2], kEsc);
  // The table still holds 2000 from the first call, so the 7 checked below can only come from the
  // second.
  Editing again(Script{kEnter}.keys);
  again.hooks.mouse_table = &table;
  frame::EditLine(again.screen, FieldRequest(20, 20, "", frame::kEditFunctionKeysEnd), again.hooks);
  EXPECT_EQ(table.vertical_threshold, 7);
}

}  // namespace
