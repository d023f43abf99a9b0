// A graph viewed in a real pseudo-terminal: F10 shows the same screen as a
// headless run, in the graph's colours; while it is shown a terminal made
// too small says so and, back at full size, shows the graph again; any key
// returns to the worksheet.
#include <gtest/gtest.h>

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

constexpr const char* kF10 = "\x1b[21~";

// A worksheet with a bar graph of four regions and two ranges, made by a
// headless run.
constexpr const char* kMakeBook =
    "North<Down>South<Down>East<Down>West<Right><Up><Up><Up>120<Down>80<Down>-30<Down>45<Right><Up><Up><Up>60<Down>"
    "95<Down>20<Down>10<Down>/gtb<Esc>rxA1..A4<Enter>aB1..B4<Enter>bC1..C4<Enter><Esc><Esc><Esc>/fstbook<Enter>";

std::vector<std::string> WithoutTrailingBlanks(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(GraphInTerminal, ShownInColourRedrawnAfterAResizeAndLeftByAnyKey) {
  const e2e::ScratchFolder folder("pty_graph");
  ASSERT_EQ(e2e::RunProgram(folder.Path(), {"--headless", "--keys", kMakeBook}), 0);
  const std::string book = (folder.Path() / "book.TBS").string();
  ASSERT_EQ(e2e::RunProgram(folder.Path(), {"--headless", "--keys", "<F10>", "--screen-out", "graph.txt", book}), 0);
  const std::vector<std::string> graph = WithoutTrailingBlanks(ReadLines(folder.Path() / "graph.txt"));
  ASSERT_EQ(graph.size(), 25u);

  ptyharness::PtySession session;
  const terminal::PrivateUserDirectory user("graph");
  ASSERT_TRUE(session.Start(kProgram, {user.Argument(), book}, terminal::ClockFixedOptions()));
  ASSERT_TRUE(session.WaitForText("North")) << session.ScreenText();
  session.Send(kF10);
  auto shows_graph = [&] { return WithoutTrailingBlanks(session.ScreenLines()) == graph; };
  ASSERT_TRUE(session.WaitUntil(shows_graph)) << session.ScreenText();

  // The first full block from the top is the tallest bar, North's 120 of
  // the A range: light red on black.
  int bar_column = 0, bar_row = 0;
  for (int row = 1; row <= 25 && bar_row == 0; ++row)
    for (int column = 1; column <= 80 && bar_row == 0; ++column)
      if (session.CellAt(column, row).text == "\u2588") bar_column = column, bar_row = row;
  ASSERT_NE(bar_row, 0) << session.ScreenText();
  EXPECT_EQ(session.AttributeAt(bar_column, bar_row), 0x0C);

  session.Resize(60, 20);
  EXPECT_TRUE(session.WaitForText("The terminal is too small.")) << session.ScreenText();
  session.Resize(80, 25);
  EXPECT_TRUE(session.WaitUntil(shows_graph)) << session.ScreenText();

  session.Send("x");
  EXPECT_TRUE(session.WaitForText("1=Help")) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText("North")) << session.ScreenText();
  session.Signal(SIGTERM);
  EXPECT_TRUE(session.WaitForExit(10000));
}

}  // namespace
