// The program in a real pseudo-terminal shows, character for character, the
// screen that a headless run of the same keys writes (whose contents the
// headless golden files pin). Also: a terminal resized larger keeps the
// 80-column screen, one too small says so, and going back to the full size
// brings the same screen back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"
#include "tests/e2e_pty/terminal_program.h"
#include "tests/pty/pty_session.h"

namespace {

using terminal::kProgram;

namespace fs = std::filesystem;

// The final screen of a headless run of `keys`, one line per row.
std::vector<std::string> HeadlessScreen(const std::string& keys) {
  const e2e::ScratchFolder folder("pty_headless");
  e2e::RunProgram(folder.Path(), {"--headless", "--keys", keys, "--screen-out", "screen.txt"});
  std::vector<std::string> lines;
  std::ifstream file(folder.Path() / "screen.txt");
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Trailing blanks do not count: the terminal's empty cells and the
// headless screen's blanks look the same.
std::vector<std::string> WithoutTrailingBlanks(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

struct SameScreenCase {
  const char* name;
  const char* key_text;   // for the headless run
  const char* bytes;      // what a terminal sends for the same keys
  const char* wait_for;   // text that shows the keys were taken
};

const SameScreenCase kSameScreenCases[] = {
    {"start_up", "", "", "1=Help"},
    {"numbers_and_a_formula", "21<Down>=A1*2<Enter>", "21\x1b[B=A1*2\r", "FORMULA"},
    {"label_and_movement", "'north<Right><Right>7<Enter><Home>", "'north\x1b[C\x1b[C" "7\r\x1b[H", "'north"},
    {"goto_a_far_cell", "<F5>z40<Enter>5<Enter>", "\x1b[15~z40\r5\r", "Z40;1: (W9) NUMBER"},
};

class SameScreen : public testing::TestWithParam<SameScreenCase> {};

TEST_P(SameScreen, TerminalShowsTheHeadlessScreen) {
  const SameScreenCase& c = GetParam();
  const std::vector<std::string> headless = WithoutTrailingBlanks(HeadlessScreen(c.key_text));
  ASSERT_EQ(headless.size(), 25u);
  ptyharness::PtySession session;
  const terminal::PrivateUserDirectory user("same_screen");
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  session.Send(c.bytes);
  ASSERT_TRUE(session.WaitForText(c.wait_for)) << session.ScreenText();
  EXPECT_TRUE(session.WaitUntil([&] { return WithoutTrailingBlanks(session.ScreenLines()) == headless; }))
      << "terminal:\n"
      << session.ScreenText();
  session.Signal(SIGTERM);
  EXPECT_TRUE(session.WaitForExit(10000));
}

INSTANTIATE_TEST_SUITE_P(Keys, SameScreen, testing::ValuesIn(kSameScreenCases),
                         [](const testing::TestParamInfo<SameScreenCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(TerminalResize, LargerKeepsTheScreenSmallerSaysSoAndBackRestoresIt) {
  const std::vector<std::string> headless = WithoutTrailingBlanks(HeadlessScreen("42<Enter>"));
  ptyharness::PtySession session;
  const terminal::PrivateUserDirectory user("resize");
  ASSERT_TRUE(session.Start(kProgram, {user.Argument()}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  session.Send("42\r");
  ASSERT_TRUE(session.WaitForText("NUMBER")) << session.ScreenText();
  ASSERT_TRUE(session.WaitUntil([&] { return WithoutTrailingBlanks(session.ScreenLines()) == headless; }));

  session.Resize(100, 30);
  EXPECT_TRUE(session.WaitUntil([&] {
    std::vector<std::string> lines = WithoutTrailingBlanks(session.ScreenLines());
    lines.resize(25);
    return lines == headless;
  })) << session.ScreenText();

  session.Resize(60, 20);
  EXPECT_TRUE(session.WaitForText("The terminal is too small.")) << session.ScreenText();

  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil([&] { return WithoutTrailingBlanks(session.ScreenLines()) == headless; }))
      << session.ScreenText();
  // The program still takes keys after the resizes.
  session.Send("\x1b[B" "7\r");
  EXPECT_TRUE(session.WaitForText("A2;1: (W9) NUMBER")) << session.ScreenText();
  session.Signal(SIGTERM);
  EXPECT_TRUE(session.WaitForExit(10000));
}

}  // namespace
