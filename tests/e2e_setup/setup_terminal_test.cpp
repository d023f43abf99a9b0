// The setup program in a real pseudo-terminal, and the spreadsheet showing
// what it wrote: colours in the grid, the decimal separator of a typed
// number, the menu style.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "setup/config_record.h"
#include "tests/e2e/run_program.h"
#include "tests/pty/pty_session.h"

namespace setup {
namespace {

namespace fs = std::filesystem;

const std::string kBin = TBLITE_BIN_DIR;

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Starts a built program in `folder` inside the pseudo-terminal.
bool StartIn(ptyharness::PtySession& session, const fs::path& folder, const std::string& program,
             const std::vector<std::string>& arguments = {}) {
  std::vector<std::string> words = {"-c", "cd \"$0\" && exec \"$@\"", folder.string(), kBin + "/" + program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  ptyharness::PtyOptions options;
  options.environment = {{"TBLITE_NOW", "2026-12-22T12:00:00"}};
  return session.Start("/bin/sh", words, options);
}

constexpr const char* kRight = "\x1b[C";
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

TEST(SetupInATerminal, ChangesAColourAndADefaultAndUpdates) {
  e2e::ScratchFolder scratch("setup_pty");
  ptyharness::PtySession session;
  ASSERT_TRUE(StartIn(session, scratch.Path(), "tbsetup"));
  ASSERT_TRUE(session.WaitForText("Colors  Defaults  Update  Quit")) << session.ScreenText();
  session.Send("C");
  ASSERT_TRUE(session.WaitForText("Select color for Worksheet")) << session.ScreenText();
  session.Send("T");
  ASSERT_TRUE(session.WaitForText("COLOR SELECTION")) << session.ScreenText();
  // The mock-up takes the colour under the cursor at once: light grey on
  // blue becomes dark grey on blue.
  session.Send(kRight);
  ASSERT_TRUE(session.WaitUntil([&] { return session.AttributeAt(40, 15) == 0x18; })) << session.AttributeAt(40, 15);
  session.Send(kEnter);
  ASSERT_TRUE(session.WaitUntil([&] { return !session.ScreenText().empty() &&
                                             session.ScreenText().find("COLOR SELECTION") == std::string::npos; }));
  session.Send(kEsc);
  ASSERT_TRUE(session.WaitForText("Select the desired screen colors")) << session.ScreenText();
  session.Send("D");
  ASSERT_TRUE(session.WaitForText("Tablion Defaults")) << session.ScreenText();
  session.Send("I");
  ASSERT_TRUE(session.WaitForText("Insert mode on  Yes  No")) << session.ScreenText();
  session.Send(kRight);
  session.Send(kEnter);
  ASSERT_TRUE(session.WaitForText("\u25BA No")) << session.ScreenText();
  session.Send(kEsc);
  ASSERT_TRUE(session.WaitForText("Select the default settings")) << session.ScreenText();
  session.Send("U");
  int exit_code = -1;
  ASSERT_TRUE(session.WaitForExit(10000, &exit_code));
  EXPECT_EQ(exit_code, 0);
  const std::vector<std::uint8_t> bytes = FileBytes(scratch.Path() / "TBLITE.CFG");
  ASSERT_EQ(bytes.size(), kConfigRecordSize);
  EXPECT_EQ(bytes[6], 0x18);
  EXPECT_EQ(bytes[221], kNo);
}

TEST(SpreadsheetReadsTheSetup, ColoursInTheGrid) {
  e2e::ScratchFolder scratch("setup_colours_in_grid");
  // The "Light" preset: black on light grey for the worksheet.
  ASSERT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"--headless", "--keys", "P<Down><Enter><Esc>U"}, 30), 0);
  ASSERT_EQ(FileBytes(scratch.Path() / "TBLITE.CFG").at(6), 0x70);
  ptyharness::PtySession session;
  ASSERT_TRUE(StartIn(session, scratch.Path(), "tblite"));
  ASSERT_TRUE(session.WaitForText("A1;1")) << session.ScreenText();
  // A cell away from the pointer shows the worksheet colour, the column
  // letters the axes colour (white on blue).
  EXPECT_TRUE(session.WaitUntil([&] { return session.AttributeAt(30, 12) == 0x70; })) << session.AttributeAt(30, 12);
  session.Signal(SIGTERM);
  session.WaitForExit(5000);
}

TEST(SpreadsheetReadsTheSetup, SeparatorsAndMenuStyle) {
  e2e::ScratchFolder scratch("setup_separators");
  // Comma decimals and single-line menus.
  ASSERT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(),
                                 {"--headless", "--keys", "DC<Enter><Enter><Right><Enter>ML<Esc>U"}, 30),
            0);
  ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--keys", "1,5<Down>=@MAX(A1:4)<Enter>/",
                                             "--screen-out", "screen.txt", "--cells-out", "cells.txt"},
                            30),
            0);
  const std::string screen = FileText(scratch.Path() / "screen.txt");
  const std::string cells = FileText(scratch.Path() / "cells.txt");
  EXPECT_NE(cells.find("A1;1\tNUMBER\t1,5\t1,5"), std::string::npos) << cells;  // one and a half
  EXPECT_NE(cells.find("A2;1\tFORMULA\t=@MAX(A1;1:4)\t4"), std::string::npos) << cells;  // ":" between arguments
  // The single-line menu: the items on one line, no box around them.
  std::istringstream lines(screen);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first.find("\u2554"), std::string::npos) << screen;
  EXPECT_NE(first.find("Cell") == std::string::npos ? second.find("Cell") : first.find("Cell"), std::string::npos)
      << screen;
}

// The start-up defaults the setup program writes, as the spreadsheet takes
// them: each case sets one default in tbsetup and checks tblite's screen or
// cells after some keys.
TEST(SpreadsheetReadsTheSetup, StartUpDefaults) {
  struct Case {
    const char* name;
    const char* setup_keys;  // empty: no configuration file
    const char* keys;
    const char* expected;    // in the first screen line, or in the cell listing
    bool in_cells;
    int lines;
  };
  const Case cases[] = {
      {"InsertModeByDefault", "", "abc<Enter><F2><Home>X<Enter>", "A1;1\tTEXT\t'X'abc", true, 25},
      {"OvertypeAtStart", "DI<Right><Enter><Esc>U", "abc<Enter><F2><Home>X<Enter>", "A1;1\tTEXT\t'Xabc", true, 25},
      {"PgUpChangesPages", "", "<PgUp>", "[Front] A1;2", false, 25},
      {"CtrlPgUpChangesPages", "DP<Right><Enter><Esc>U", "<^PgUp>", "[Front] A1;2", false, 25},
      {"PgDnMovesAScreenWithCtrlPageKeys", "DP<Right><Enter><Esc>U", "<PgDn>", "[Front] A21;1", false, 25},
      {"LongScreenAtStart", "D4<Enter><Esc>U", "", "[Front] A1;1", false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    e2e::ScratchFolder scratch(std::string("setup_defaults_") + c.name);
    if (*c.setup_keys != '\0') {
      ASSERT_EQ(e2e::RunBuiltProgram("tbsetup", scratch.Path(), {"--headless", "--keys", c.setup_keys}, 30), 0);
    }
    ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--keys", c.keys, "--screen-out", "screen.txt",
                                               "--cells-out", "cells.txt"},
                              30),
              0);
    const std::string screen = FileText(scratch.Path() / "screen.txt");
    if (c.in_cells) {
      EXPECT_NE(FileText(scratch.Path() / "cells.txt").find(c.expected), std::string::npos)
          << FileText(scratch.Path() / "cells.txt");
    } else {
      EXPECT_EQ(screen.rfind(c.expected, 0), 0u) << screen;
    }
    EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), c.lines);
  }
}

// A record of another size is read as far as it goes, and the status line
// says so once.
TEST(SpreadsheetReadsTheSetup, ARecordOfAnotherSizeIsNoted) {
  struct Case {
    std::size_t size;
    const char* note;  // empty: no note
  };
  const Case cases[] = {{17, "TBLITE.CFG is short"}, {600, "TBLITE.CFG is longer than a record"},
                        {kConfigRecordSize, ""}};
  for (const Case& c : cases) {
    e2e::ScratchFolder scratch("setup_record_size_" + std::to_string(c.size));
    ConfigRecord record = BuiltInConfig();
    record.SetNumberStyle(',', '.', ':');
    std::vector<std::uint8_t> bytes(record.bytes().begin(), record.bytes().end());
    bytes.resize(c.size, 0);
    std::ofstream(scratch.Path() / "TBLITE.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--keys", "1,5<Enter>", "--screen-out", "first.txt"}, 30),
              0);
    ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--keys", "", "--screen-out", "start.txt"}, 30), 0);
    const std::string start = FileText(scratch.Path() / "start.txt");
    if (*c.note == '\0') {
      EXPECT_EQ(start.find("TBLITE.CFG"), std::string::npos) << start;
    } else {
      EXPECT_NE(start.find(c.note), std::string::npos) << c.size << "\n" << start;
    }
    // Once: the next screen shows the status line again.
    EXPECT_EQ(FileText(scratch.Path() / "first.txt").find("TBLITE.CFG"), std::string::npos);
  }
}

}  // namespace
}  // namespace setup
