#include "frame/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/screen_layout.h"
#include "platform/virtual_console.h"

namespace {

using platform::KeyPair;

constexpr KeyPair kEnter{13, false};
constexpr KeyPair kEsc{27, false};

struct PromptTest : ::testing::Test {
  platform::VirtualConsole console;
  frame::Program program{console};

  void SetUp() override {
    setup::ScreenColours colours{};
    colours[display::kDialogFrameColour] = 0x1E;
    colours[display::kDialogTextColour] = 0x1F;
    colours[display::kDialogHighlightColour] = 0x4F;
    program.state.config.SetScreenColours(colours);
  }
  void Type(const std::string& text, std::vector<KeyPair> after = {kEnter}) {
    std::vector<KeyPair> keys;
    for (char c : text) keys.push_back(KeyPair{static_cast<std::uint8_t>(c), false});
    keys.insert(keys.end(), after.begin(), after.end());
    console.AddKeys(keys);
  }
  // The bytes of a screen row as last presented (code page 437, 80 of them).
  std::string ShownRow(int row) const {
    std::string text;
    for (int c = 1; c <= 80; ++c) text.push_back(static_cast<char>(console.Shown().At(c, row).character));
    return text;
  }
};

TEST_F(PromptTest, StringPromptShowsTheWindowAndReturnsTheAnswer) {
  Type("report");
  std::string text;
  EXPECT_FALSE(frame::StringPrompt(program, "File name", "old", 20, text));
  EXPECT_EQ(text, "report");
  // The window is gone again: the screen under it is back.
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
  EXPECT_EQ(program.Screen().At(2, 2).character, ' ');
}

TEST_F(PromptTest, StringPromptDrawsPromptAndFieldInTheDialogColours) {
  Type("ab", {});  // the input ends while the prompt is still up
  std::string text;
  EXPECT_TRUE(frame::StringPrompt(program, "Name", "", 8, text));
  const std::string row = ShownRow(2);
  EXPECT_EQ(row.substr(1, 8), "Name: ab");
  const platform::Cell prompt = console.Shown().At(2, 2);
  const platform::Cell field = console.Shown().At(8, 2);
  EXPECT_EQ(prompt.attribute, 0x4F);
  EXPECT_EQ(field.attribute, 0x1F);
  EXPECT_EQ(console.Shown().At(1, 1).attribute, 0x1E);
  EXPECT_EQ(console.Shown().At(80, 3).attribute, 0x1E);
}

TEST_F(PromptTest, PasswordPromptShowsFEhForEveryPositionOfItsField) {
  Type("pw", {});
  std::string text;
  frame::StringPrompt(program, "Password", "", 15, text, frame::kPasswordPromptOptions);
  const std::string row = ShownRow(2);
  // The field starts after "Password: " at column 12 and is 15 wide.
  EXPECT_EQ(row.substr(11, 15), std::string(15, '\xFE'));
  EXPECT_EQ(row[26], ' ');
}

TEST_F(PromptTest, StringPromptFieldIsNarrowedToTheWindow) {
  Type(std::string(70, 'x'), {});
  std::string text;
  const std::string prompt(40, 'p');
  frame::StringPrompt(program, prompt, "", 200, text);
  // 76 minus the prompt length: 36 columns, from column 44 to 79.
  const std::string row = ShownRow(2);
  EXPECT_EQ(row.substr(43, 35), std::string(35, 'x'));
  EXPECT_EQ(row[79], static_cast<char>(0xB3));
}

struct NumberCase {
  const char* name;
  std::vector<std::string> answers;  // each typed and ended with Enter
  bool escape_at_end;
  bool cancelled;
  long number;
  int refused;  // answers refused, each with a beep
};

class NumberPromptTest : public PromptTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberPromptTest, RepeatsUntilAWholeNumberInRangeOrEsc) {
  const NumberCase& c = GetParam();
  for (const std::string& answer : c.answers) Type(answer);
  if (c.escape_at_end) console.AddKeys({kEsc});
  long number = -1;
  EXPECT_EQ(frame::NumberPrompt(program, "How many", 7, 1, 512, number), c.cancelled) << c.name;
  EXPECT_EQ(number, c.number) << c.name;
  EXPECT_EQ(console.KeysLeft(), 0u) << c.name;
  EXPECT_EQ(console.Beeps(), c.refused) << c.name;
}

const NumberCase kNumberCases[] = {
    {"the default with Enter", {""}, false, false, 7, 0},
    {"a typed number", {"12"}, false, false, 12, 0},
    {"blanks around it", {" 512 "}, false, false, 512, 0},
    {"out of range, then valid", {"513", "0", "3"}, false, false, 3, 2},
    {"not a number, then valid", {"1x", "-", "4"}, false, false, 4, 2},
    {"Esc gives the default", {"99999"}, true, true, 7, 1},
};

TEST_F(PromptTest, ARefusedNumberSaysWhichNumbersThePromptTakes) {
  Type("600", {kEnter});  // the input then ends with the prompt still up
  long number = 0;
  EXPECT_TRUE(frame::NumberPrompt(program, "How many", 7, 1, 512, number));
  EXPECT_EQ(ShownRow(3).substr(0, 37), "\xD4 Enter a whole number from 1 to 512 ");
}
INSTANTIATE_TEST_SUITE_P(Table, NumberPromptTest, ::testing::ValuesIn(kNumberCases));

TEST(ReadWholeNumber, AcceptsOnlyASignedWholeNumber) {
  long n = 0;
  EXPECT_TRUE(frame::ReadWholeNumber(" -12 ", n));
  EXPECT_EQ(n, -12);
  EXPECT_TRUE(frame::ReadWholeNumber("+3", n));
  EXPECT_EQ(n, 3);
  for (const char* bad : {"", " ", "1.5", "1 2", "12a", "99999999999999999999999"}) {
    EXPECT_FALSE(frame::ReadWholeNumber(bad, n)) << bad;
  }
}

TEST_F(PromptTest, GoToMovesThePointerToTheTypedCell) {
  Type("c12");
  frame::GoTo(program);
  EXPECT_EQ(program.state.CurrentCell(), model::AddressInView(model::View::Front, 2, 11, 0));
  EXPECT_EQ(console.Beeps(), 0);
}

TEST_F(PromptTest, GoToOfAnInvalidReferenceShowsErrorAndStays) {
  const model::CellAddress before = program.state.CurrentCell();
  Type("A1 junk", {kEnter, kEnter});  // the second Enter dismisses the error
  frame::GoTo(program);
  EXPECT_EQ(program.state.CurrentCell(), before);
  EXPECT_EQ(console.Beeps(), 1);
}

TEST_F(PromptTest, GoToCancelledDoesNothingAndRestoresTheHelpTopic) {
  program.state.SetHelpTopic(5);
  Type("B2", {kEsc});
  frame::GoTo(program);
  EXPECT_EQ(program.state.CurrentCell(), model::CellAddress{});
  EXPECT_EQ(program.state.HelpTopic(), 5);
}

}  // namespace
