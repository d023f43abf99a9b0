/*
 * Runs the choice box on a virtual console with scripted keys and checks the number it returns,
 * how often help was asked for and that no window stays open. The fixture builds its program on
 * its console, so the console has to be declared first. A table row queues its keys before the
 * call, and the box runs until a choice, Esc or the end of the keys. A separate test reads the
 * layout from the last shown screen.
 */
#include "frame/choice_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scan_codes.h"
#include "platform/virtual_console.h"

namespace {

using platform::KeyPair;

constexpr KeyPair kEnter{13, false};
constexpr KeyPair kEsc{27, false};
constexpr KeyPair kRight{platform::scan::kRight, true};
constexpr KeyPair kF1{platform::scan::kF1, true};

struct ChoiceCase {
  const char* name;
  std::vector<KeyPair> keys;
  int result;
  int helps;
};

class ChoiceBoxTest : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  platform::VirtualConsole console;
  frame::Program program{console};
};

TEST_P(ChoiceBoxTest, GivesTheChosenValueOrTheCancelValue) {
  const ChoiceCase& c = GetParam();
  console.AddKeys(c.keys);
  int helps = 0;
  // The empty label means there is no fourth choice. The cancel value 9 differs from the choice
  // numbers 1 to 3, so a cancel cannot pass for a choice.
  frame::ChoiceBoxRequest request{"Replace file?", {"Cancel", "Replace", "Backup", ""}, 9, [&] { ++helps; }};
  EXPECT_EQ(frame::ChoiceBox(program, request), c.result) << c.name;
  EXPECT_EQ(helps, c.helps) << c.name;
  EXPECT_EQ(program.state.windows.OpenCount(), 0u) << c.name;
}

const ChoiceCase kChoiceCases[] = {
    {"Enter takes the first", {kEnter}, 1, 0},
    {"Right then Enter", {kRight, kEnter}, 2, 0},
    {"pick letter of the third", {KeyPair{'B', false}}, 3, 0},
    {"no fourth choice to reach", {KeyPair{'X', false}, kEsc}, 9, 0},
    {"Esc cancels", {kEsc}, 9, 0},
    {"end of input cancels", {}, 9, 0},
    {"F1 shows help and the box runs again", {kF1, kRight, kEnter}, 2, 1},
};
INSTANTIATE_TEST_SUITE_P(Table, ChoiceBoxTest, ::testing::ValuesIn(kChoiceCases));

TEST(ChoiceBoxScreen, QuestionThenTheChoicesTwoApart) {
  platform::VirtualConsole console;
  frame::Program program{console};
  // The input ends while the box is up: the last presented screen shows it.
  frame::ChoiceBoxRequest request{"Sure?", {"No", "Yes", "", ""}, 0, {}};
  EXPECT_EQ(frame::ChoiceBox(program, request), 0);
  std::string row;
  // Screen columns count from 1 and the string from 0, so column 3 is index 2 and the first item,
  // in column 10, is index 9.
  for (int c = 1; c <= 80; ++c) row.push_back(static_cast<char>(console.Shown().At(c, 2).character));
  // Question at column 3; the menu starts at column 9, its items at
  // positions 1 and 5.
  EXPECT_EQ(row.substr(2, 5), "Sure?");
  EXPECT_EQ(row.substr(9, 6), "No  Ye");
}

}  // namespace
