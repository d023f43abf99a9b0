// The quit, status and mouse-click entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/cell_entry.h"
#include "formula/compiler.h"
#include "frame/modules/mouse_click.h"
#include "frame/modules/quit_command.h"
#include "frame/modules/status_window.h"
#include "model/cell_record.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "setup/config_record.h"

namespace modules {
namespace {

// Runs the entries against a program state that draws on an in-memory console, so no real screen
// or keyboard is needed. The quit and status tests install a handler in state.entries, call it
// there and read the outcome from the state or the console. Questions and key reads are answered
// by lambdas that also record what the user would have seen. The mouse test needs no state,
// because it only rewrites a key.
class Entries : public testing::Test {
 protected:
  void SetUp() override { state.config = setup::BuiltInConfig(); }
  void Put(model::CellAddress a, double v) {
    state.worksheet.cells.StoreCell(a, model::CellRecord::Number(real::Real::FromDouble(v)).data());
  }
  // Matches a part of a line, so a label, its padding and its value are checked together; a
  // changed column width fails too.
  static bool Has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Must stay above state, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  platform::VirtualConsole console;
  ProgramState state{console};
};

struct QuitCase {
  // Becomes part of the test name, so it must be unique and hold only characters allowed in an
  // identifier.
  const char* name;
  bool modified;
  int answer;  // -1: no question expected; 0 "No" (or Esc); 1 "Yes"
  bool quits;
};

const QuitCase kQuitCases[] = {
    {"UnmodifiedQuitsWithoutAsking", false, -1, true},
    {"ModifiedAndYesQuits", true, 1, true},
    {"ModifiedAndNoStaysInTheMenu", true, 0, false},
};

class Quit : public Entries, public testing::WithParamInterface<QuitCase> {};

TEST_P(Quit, AsksOnlyForAModifiedWorksheet) {
  const QuitCase& c = GetParam();
  state.worksheet.modified = c.modified;
  std::vector<std::string> asked;
  InstallQuitCommand(state, [&](std::string_view question) {
    asked.emplace_back(question);
    return c.answer == 1;
  });
  EXPECT_EQ(state.entries.quit(), c.quits);
  EXPECT_EQ(state.exit_requested, c.quits);
  if (c.answer < 0) {
    EXPECT_TRUE(asked.empty());
  } else {
    // Comparing the whole list also proves that the question came exactly once.
    EXPECT_EQ(asked, std::vector<std::string>{std::string(kQuitQuestion)});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Quit, testing::ValuesIn(kQuitCases),
                         [](const testing::TestParamInfo<QuitCase>& c) { return std::string(c.param.name); });

TEST_F(Entries, QuitWithoutAQuestionBoxKeepsAModifiedWorksheet) {
  state.worksheet.modified = true;
  // The empty braces pass no question callback; with nobody to ask, the changes must win over the
  // quit.
  EXPECT_FALSE(QuitCommand(state, {}));
  EXPECT_FALSE(state.exit_requested);
}

TEST_F(Entries, StatusShowsMemoryCellsSettingsAndTheCircularCell) {
  Put({0, 0, 0}, 1);
  Put({1, 2, 3}, 2);
  state.worksheet.settings.zeroSuppression = true;
  state.worksheet.settings.autoRecalc = false;
  state.worksheet.settings.labelAlignment = 2;
  std::vector<std::string> lines = StatusLines(state);
  EXPECT_TRUE(Has(lines, "Cells                 2")) << lines[2];
  EXPECT_TRUE(Has(lines, "Default format        General"));
  EXPECT_TRUE(Has(lines, "Label prefix          Center (^)"));
  // Not set above, like the General format: both come from the defaults.
  EXPECT_TRUE(Has(lines, "Column width          9"));
  EXPECT_TRUE(Has(lines, "Zero suppression      On"));
  EXPECT_TRUE(Has(lines, "Recalculation         Manual"));
  EXPECT_TRUE(Has(lines, "Circular reference    None"));
  EXPECT_TRUE(Has(lines, "Memory in use"));
  EXPECT_TRUE(Has(lines, " bytes"));
}

TEST_F(Entries, StatusNamesTheCircularCell) {
  // B2 refers to itself.
  const model::CellAddress b2{1, 1, 0};
  std::vector<std::uint8_t> record(static_cast<std::size_t>(formula::kRecordBufferSize), 0);
  ASSERT_EQ(formula::EnterCellText("=B2+1", record.data(), b2, state.EntryContext()), 0);
  ASSERT_TRUE(state.worksheet.cells.StoreCell(b2, record.data()));
  state.recalc.Recalculate(b2, false);
  ASSERT_TRUE(state.recalc.Circular());
  // Addresses count from 0 inside and from 1 on screen, so {1, 1, 0} reads as column B, row 2,
  // page 1.
  EXPECT_TRUE(Has(StatusLines(state), "Circular reference    B2;1"));
}

TEST_F(Entries, StatusWindowClosesOnAnyKeyAndPutsTheScreenBack) {
  InstallStatusWindow(state);
  console.Grid().PutText(1, 10, "under", 5, 0x07);
  const std::vector<std::string> before = platform::ScreenTextLines(console.Grid());
  std::vector<std::string> shown;
  // The window is open only while it waits for a key, so the screen is captured from inside the
  // key read. Returning true with 'x' then lets the window close.
  state.read_key = [&](platform::KeyPair& key) {
    shown = platform::ScreenTextLines(console.Grid());
    key = platform::KeyPair{'x', false};
    return true;
  };
  state.entries.status();
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(Has(shown, "Status"));
  EXPECT_TRUE(Has(shown, "Press any key"));
  EXPECT_EQ(platform::ScreenTextLines(console.Grid()), before);
  EXPECT_EQ(state.windows.OpenCount(), 0u);
}

TEST(MouseClickEntry, RightButtonOpensTheMenuAndOtherKeysPass) {
  platform::KeyPair key = kRightButtonKey;
  MouseClick(key);
  EXPECT_EQ(key, (platform::KeyPair{'/', false}));
  key = platform::KeyPair{26, false};  // Ctrl+Z is no click
  MouseClick(key);
  EXPECT_EQ(key, (platform::KeyPair{26, false}));
}

}  // namespace
}  // namespace modules
