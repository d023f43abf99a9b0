/*
 * Drives the error box against a screen grid in memory, with keys, mouse table, macro switch and
 * sound supplied by hooks that record what the box does with them. A report beeps, looks up a
 * message by number in TBLITE.ERR or falls back to a built-in text, draws the box and waits for
 * one key, then puts back what was there. As the box is gone when the call returns, the read hook
 * copies the screen while it is up, and the tests compare that copy. The last file failure is
 * state kept outside the fixture, so it is cleared before each fixture test.
 */
#include "display/error_box.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_services.h"
#include "platform/virtual_console.h"
#include "tests/ui/window_screen_dump.h"
#include "ui/heap_utils.h"
#include "ui/error_record.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace display {
namespace {

using platform::KeyPair;
using platform::Rect;

using ui::testing::DumpAttributes;
using ui::testing::DumpText;

// The whole box with its frame: columns 24 to 57 and rows 8 to 18, the prompt in row 17.
const Rect kBox{ErrorBox::kLeft, ErrorBox::kTop, ErrorBox::kRight, ErrorBox::kBottom};

class ErrorBoxTest : public ::testing::Test {
 protected:
  // Hooks() runs before the members declared after `box` exist. The lambdas just keep `this`, so
  // those members are first touched when a hook is called.
  ErrorBoxTest() : layer(grid), windows(layer), box(windows, Hooks()) {
    // An attribute that is none of the box's three colours, so cells the box leaves behind would
    // differ from the screen before it.
    grid.Clear(0x17);
    // The test's name is part of the path, so tests run side by side don't share an error file.
    // What an earlier run left there is removed first.
    directory = std::filesystem::temp_directory_path() /
                ("tblite_error_box_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    box.SetProgramDirectory(directory.string());
    box.SetColours(DialogColours{0x3F, 0x31, 0x3E});
    // Takes and drops a result left by earlier file work, which ReportIoResult would otherwise
    // report as this test's failure.
    platform::TakeIoResult();
  }
  ~ErrorBoxTest() override { std::filesystem::remove_all(directory); }

  ErrorBoxHooks Hooks() {
    ErrorBoxHooks hooks;
    // Keys come from a running macro while playback is on, else from the
    // keyboard; the screen is kept as it was when the box waited.
    hooks.read_key = [this](KeyPair& key) {
      // The copy has to be made here, since the box takes itself off the screen before ReportError
      // returns.
      shown = grid;
      ++reads;
      // Macro keys come first while playback is on, so a box that forgot to switch it off would
      // use up a macro key.
      std::deque<KeyPair>& source = macro_on && !macro_keys.empty() ? macro_keys : keyboard;
      if (source.empty()) return false;
      key = source.front();
      source.pop_front();
      return true;
    };
    hooks.set_macro_keys = [this](bool on) {
      switches.push_back(on);
      // Returns the former state, which the box needs to put the switch back as it found it.
      return std::exchange(macro_on, on);
    };
    hooks.get_mouse_table = [this] { return mouse; };
    hooks.set_mouse_table = [this](const MouseTable& table) {
      mouse = table;
      // Each table set is kept, because the final one alone would not show what was in force while
      // the box waited.
      mouse_history.push_back(table);
    };
    hooks.sound = [this](int duration, int frequency) { sounds.push_back({duration, frequency}); };
    return hooks;
  }

  void WriteErrorFile(const std::vector<ui::ErrorRecord>& records) {
    std::vector<std::uint8_t> bytes;
    // Records lie back to back without a header, so a record's place in the list, from 0, is its
    // error number.
    for (const ui::ErrorRecord& record : records) bytes.insert(bytes.end(), record.bytes().begin(), record.bytes().end());
    // A failed assertion leaves this helper only; the test that called it goes on.
    ASSERT_EQ(platform::WriteFileReplacing((directory / "TBLITE.ERR").string(), bytes), platform::kIoOk);
  }

  // The order of these four matters: each is built on the one before it, and they are destroyed in
  // reverse.
  platform::ScreenGrid grid{25};
  ui::ScreenLayer layer;
  ui::WindowStack windows;
  ErrorBox box;
  std::filesystem::path directory;
  platform::ScreenGrid shown{25};  // the screen as the box showed it
  int reads = 0;
  bool macro_on = true;
  std::deque<KeyPair> macro_keys;
  std::deque<KeyPair> keyboard;
  std::vector<bool> switches;
  // Values unlike those the box sets, so a table that was not put back would be noticed.
  MouseTable mouse{25, 7, {KeyPair{'/', false}, KeyPair{26, true}, KeyPair{27, false}}};
  std::vector<MouseTable> mouse_history;
  std::vector<std::pair<int, int>> sounds;
};

// No error file is written, so the text comes from the program itself.
TEST_F(ErrorBoxTest, MissingFileShowsTheFallbackMessage) {
  keyboard = {KeyPair{'x', false}};
  std::vector<platform::Cell> before = grid.Cells();
  box.ReportError(1);
  ASSERT_EQ(reads, 1);
  EXPECT_EQ(DumpText(shown, kBox),
            "╒════════════ERROR #1════════════╕\n"
            "│ An error has occurred, but     │\n"
            "│ Tablion was unable to find     │\n"
            "│ the file TBLITE.ERR to give    │\n"
            "│ a more detailed description    │\n"
            "│ of the error.                  │\n"
            "│                                │\n"
            "│                                │\n"
            "│                                │\n"
            "│     Press ESC to continue      │\n"
            "╘════════════════════════════════╛\n");
  // Letters stand for the colours: F for the frame and title, a dot for the text and H for the
  // prompt, whose colour fills the full inner width of its row.
  EXPECT_EQ(DumpAttributes(shown, kBox, {{0x3F, 'F'}, {0x31, '.'}, {0x3E, 'H'}}),
            "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
            "F................................F\n"
            "F................................F\n"
            "F................................F\n"
            "F................................F\n"
            "F................................F\n"
            "F................................F\n"
            "F................................F\n"
            "F................................F\n"
            "FHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHF\n"
            "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n");
  EXPECT_EQ(grid.Cells(), before);  // the box is gone again
  EXPECT_EQ(sounds, (std::vector<std::pair<int, int>>{{100, 400}}));
}

ui::ErrorRecord Record(std::string_view title, std::vector<std::string_view> lines) {
  ui::ErrorRecord record;
  record.SetTitle(title);
  // Lines are numbered from 1 in a record, while the records themselves are numbered from 0.
  for (std::size_t i = 0; i < lines.size(); ++i) record.SetLine(i + 1, lines[i]);
  return record;
}

TEST_F(ErrorBoxTest, FileRecordIsShownByNumber) {
  WriteErrorFile({Record("Protected", {"This cell is protected.", "Turn protection off first."}),
                  Record("Memory", {"Not enough memory."}),
                  Record("Third", {"one", "two", "three", "four", "five", "six", "seven"})});
  // One key for each of the two boxes, as each report waits once.
  keyboard = {KeyPair{27, false}, KeyPair{27, false}};
  box.ReportError(0);
  EXPECT_EQ(DumpText(shown, Rect{24, 8, 57, 10}),
            "╒═══════════Protected════════════╕\n"
            "│ This cell is protected.        │\n"
            "│ Turn protection off first.     │\n");
  box.ReportError(2);
  // Seven lines fill rows 9 to 15. The text starts in column 26, after the frame and one space,
  // and five columns are enough for "three".
  EXPECT_EQ(DumpText(shown, Rect{26, 9, 30, 15}), "one  \ntwo  \nthree\nfour \nfive \nsix  \nseven\n");
}

TEST_F(ErrorBoxTest, NumberWithoutARecordSaysSo) {
  WriteErrorFile({Record("Protected", {"This cell is protected."}), Record("", {}),
                  Record("Spare", {"A spare record."})});
  keyboard = {KeyPair{27, false}, KeyPair{27, false}};
  // The file holds records 0 to 2. The text differs from that for a missing file: here the file
  // was found but has no such entry.
  box.ReportError(7);  // past the end of the file
  EXPECT_EQ(DumpText(shown, Rect{24, 8, 57, 11}),
            "╒════════════ERROR #7════════════╕\n"
            "│ An error has occurred, but     │\n"
            "│ the file TBLITE.ERR has no     │\n"
            "│ description of this error.     │\n");
  // A record without a title or lines counts as no description, so the number is shown in the
  // title as well.
  box.ReportError(1);  // an empty slot
  EXPECT_EQ(DumpText(shown, Rect{24, 8, 57, 8}), "╒════════════ERROR #1════════════╕\n");
}

TEST_F(ErrorBoxTest, ShowErrorRecordTakesThePathGiven) {
  keyboard = {KeyPair{13, false}};
  box.ShowErrorRecord((directory / "elsewhere" / "TBLITE.ERR").string(), 54);
  // The inner width is 32, so a title of 9 characters leaves 23: 11 to the left and the odd one to
  // the right, 12.
  EXPECT_EQ(DumpText(shown, Rect{24, 8, 57, 8}), "╒═══════════ERROR #54════════════╕\n");
}

TEST_F(ErrorBoxTest, TheKeyComesFromTheKeyboardNotARunningMacro) {
  macro_keys = {KeyPair{'m', false}};
  keyboard = {KeyPair{'k', false}};
  box.ReportError(4);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(macro_keys.size(), 1u);
  EXPECT_TRUE(keyboard.empty());
  // Off before the key is read, then back on.
  EXPECT_EQ(switches, (std::vector<bool>{false, true}));
  EXPECT_TRUE(macro_on);
  // With playback off beforehand it must stay off, so the box restores the former state and
  // doesn't simply switch it on.
  macro_on = false;
  keyboard = {KeyPair{'k', false}};
  box.ReportError(4);
  EXPECT_FALSE(macro_on);
}

TEST_F(ErrorBoxTest, AnyKeyClosesTheBox) {
  const KeyPair keys[] = {{27, false}, {13, false}, {'a', false}, {59, true}, {' ', false}};
  std::vector<platform::Cell> before = grid.Cells();
  for (const KeyPair& key : keys) {
    reads = 0;
    // The second key must still be there afterwards: one box takes one key, whatever it is.
    keyboard = {key, KeyPair{'!', false}};
    box.ReportError(9);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(keyboard.size(), 1u);
    EXPECT_EQ(grid.Cells(), before);
    EXPECT_EQ(windows.OpenCount(), 0u);
  }
}

TEST_F(ErrorBoxTest, MouseButtonsCloseTheBoxAndTheTableComesBack) {
  MouseTable original = mouse;
  keyboard = {KeyPair{13, false}};
  box.ReportError(1);
  // Two changes: the box's own table, then the one it found.
  ASSERT_EQ(mouse_history.size(), 2u);
  KeyPair enter{13, false};
  // Each of the three entries gives Enter, so a mouse button arrives as a key and closes the box
  // like any other.
  EXPECT_EQ(mouse_history[0], (MouseTable{2000, 2000, {enter, enter, enter}}));
  EXPECT_EQ(mouse, original);
}

// The box lies wholly inside this window, so what it has to bring back is the window's contents.
// The active window, text colour and cursor are separate state and are checked one by one.
TEST_F(ErrorBoxTest, BoxOverAnOpenWindowGivesItBack) {
  ui::WindowOptions options;
  options.x1 = 10;
  options.y1 = 5;
  options.x2 = 70;
  options.y2 = 20;
  options.framed = true;
  options.text_colour = 0x1E;
  ui::Window* under = windows.NewWindow(options);
  ASSERT_TRUE(windows.OpenWindow(under));
  grid.SetCursor(12, 7);
  std::vector<platform::Cell> before = grid.Cells();
  keyboard = {KeyPair{27, false}};
  box.ReportError(1);
  EXPECT_EQ(grid.Cells(), before);
  EXPECT_EQ(windows.Active(), under);
  EXPECT_EQ(layer.TextAttribute(), 0x1E);
  EXPECT_EQ(grid.CursorColumn(), 12);
  EXPECT_EQ(grid.CursorRow(), 7);
}

TEST_F(ErrorBoxTest, WithoutMemoryForTheBoxOnlyTheBeepIsLeft) {
  std::vector<platform::Cell> before = grid.Cells();
  keyboard = {KeyPair{27, false}};
  // The fault is lifted right after the call, before the checks, so that later allocations are not
  // hit by it.
  ui::SetAllocationFault(1, true);
  box.ReportError(1);
  ui::SetAllocationFault(0);
  // The box can't be drawn, so it must not wait for a key either; the user would see no reason for
  // the pause.
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(grid.Cells(), before);
  EXPECT_EQ(windows.OpenCount(), 0u);
}

struct IoCase {
  platform::IoResult code;
  std::uint16_t error;
};

// Three ranges are shifted: 2 to 6 by +48, the cases from 100 to 106 by -57 and those from 150 to
// 162 by -120, so 3 gives 51, 103 gives 46 and 152 gives 32. The codes just outside the ranges
// give the general error 29, and 0 stays 0, no error.
TEST(ErrorNumberForIoResult, MapsResultCodes) {
  const IoCase cases[] = {
      {0, 0},    {1, 29},   {2, 50},   {3, 51},   {4, 52},   {5, 53},   {6, 54},   {7, 29},   {99, 29},
      {100, 43}, {101, 44}, {103, 46}, {106, 49}, {107, 29}, {149, 29}, {150, 30}, {152, 32}, {162, 42},
      {163, 29}, {200, 29}, {201, 29}, {65535, 29},
  };
  for (const IoCase& c : cases) EXPECT_EQ(ErrorNumberForIoResult(c.code), c.error) << "result code " << c.code;
}

TEST_F(ErrorBoxTest, ReportIoResultReportsTheLastFileFailureOnce) {
  std::vector<std::uint8_t> bytes;
  // Fails on purpose to leave a result behind; file not found is code 2, which becomes error 50.
  ASSERT_EQ(platform::ReadFileBytes((directory / "NOSUCH.TBS").string(), 0, 10, bytes), platform::kIoFileNotFound);
  keyboard = {KeyPair{27, false}};
  EXPECT_TRUE(box.ReportIoResult());
  EXPECT_EQ(DumpText(shown, Rect{24, 8, 57, 8}), "╒═══════════ERROR #50════════════╕\n");
  // Neither the result taken nor the box's own reading of the missing error
  // file leaves a result behind.
  EXPECT_FALSE(box.ReportIoResult());
  // The second call showed no box, so no further key was asked for.
  EXPECT_EQ(reads, 1);
}

TEST_F(ErrorBoxTest, NoFileFailureReportsNothing) {
  std::vector<platform::Cell> before = grid.Cells();
  // False tells the caller there was nothing to report: no beep, no box and no wait.
  EXPECT_FALSE(box.ReportIoResult());
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(grid.Cells(), before);
}

TEST(FallbackMessage, LinesFitTheBox) {
  for (ui::RecordRead read : {ui::RecordRead::kFileMissing, ui::RecordRead::kNoRecord, ui::RecordRead::kReadError}) {
    // 65535 is the largest 16-bit number, so this title of 12 characters is the longest the
    // fallback can need. It is tried for each way that reading a record can fail.
    ErrorMessage message = FallbackMessage(65535, read);
    EXPECT_EQ(message.title, "ERROR #65535");
    EXPECT_LE(message.title.size(), ui::kErrorTitleMax);
    for (const std::string& line : message.lines) EXPECT_LE(line.size(), ui::kErrorLineMax) << line;
  }
}

TEST(Beep, RingsTheConsoleBell) {
  platform::VirtualConsole console;
  Beep(console, 100, 400);
  EXPECT_EQ(console.Beeps(), 1);
}

}  // namespace
}  // namespace display
