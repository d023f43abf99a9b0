// The help viewer on the virtual console with a small help file.
#include "frame/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/help/help_fixture.h"

namespace {

using namespace help_test;

struct ViewCase {
  const char* name;
  std::uint16_t topic;
  std::vector<KeyPair> keys;
  std::vector<const char*> titles;  // the page shown at each key read
};

const ViewCase kViewCases[] = {
    {"Esc leaves", 1, {kEsc}, {"Ready"}},
    {"end of input leaves", 1, {}, {"Ready"}},
    {"Enter follows the highlighted label", 0, {kEnter, kEsc}, {"Index", "Ready"}},
    {"Right then Enter follows the second label", 0, {kRight, kEnter, kEsc}, {"Index", "Index", "Three"}},
    {"a letter follows its label", 0, {Char('g'), kEsc}, {"Index", "Two"}},
    {"a label leading to topic 0 gives the index", 1, {Char('I'), kEsc}, {"Ready", "Index"}},
    {"F1 gives the index", 3, {kF1, kEsc}, {"Three", "Index"}},
    {"labels chain on", 0, {Char('B'), Char('B'), Char('N'), kEsc}, {"Index", "Three", "Ready", "Two"}},
    {"a page without labels: only F1 and Esc act", 2,
     {kEnter, kLeft, kRight, kHome, kEnd, Char('A'), kF1, kEsc},
     {"Two", "Two", "Two", "Two", "Two", "Two", "Two", "Index"}},
    {"an empty record shows an empty page", 4, {kF1, kEsc}, {"", "Index"}},
    {"a topic past the end of the file", 300, {kF1, kEsc}, {"", "Index"}},
};

class HelpViewerCases : public HelpProgram, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(HelpViewerCases, ShowsThePagesInTurn) {
  const ViewCase& c = GetParam();
  console.AddKeys(c.keys);
  program.state.SetHelpTopic(c.topic);
  program.state.help_context |= 0x1234;  // a menu item's command code stays too
  frame::ShowHelp(program);
  std::vector<std::string> expected(c.titles.begin(), c.titles.end());
  EXPECT_EQ(TitlesSeen(), expected);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(program.state.help_context, (std::uint32_t{c.topic} << 16 | 0x1234)) << "the help context is kept";
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
  // A run whose keys end in help shows the help page as its last screen.
  EXPECT_EQ(RowText(console.Grid(), 25, 2, 16) == "<F1> HELP INDEX", program.keys.InputEnded());
}

INSTANTIATE_TEST_SUITE_P(Table, HelpViewerCases, ::testing::ValuesIn(kViewCases), CaseName<ViewCase>);

TEST_F(HelpProgram, HelpScreenLayout) {
  console.AddKeys({kEsc});
  program.state.SetHelpTopic(0);
  frame::ShowHelp(program);
  ASSERT_EQ(seen_.size(), 1u);
  const platform::ScreenGrid& shown = seen_[0];
  const std::string fill(1, static_cast<char>(0xCD));
  // The title centred in 40 fill characters from column 21.
  std::string title_field;
  for (int i = 0; i < 17; ++i) title_field += fill;
  title_field += "Index";
  for (int i = 0; i < 18; ++i) title_field += fill;
  EXPECT_EQ(RowText(shown, 1, 21, 60), title_field);
  EXPECT_EQ(static_cast<std::uint8_t>(RowText(shown, 1, 1, 1)[0]), 0xD5) << "framed over the whole screen";
  EXPECT_EQ(RowText(shown, 3, 2, 20), " The index page.   ");
  EXPECT_EQ(RowText(shown, 22, 2, 79), std::string(78, static_cast<char>(0xC4)));
  EXPECT_EQ(RowText(shown, 24, 2, 79), std::string(78, static_cast<char>(0xC4)));
  EXPECT_EQ(RowText(shown, 23, 2, 25), " Alpha  Beta  Gamma     ") << "labels two columns apart";
  EXPECT_EQ(RowText(shown, 25, 2, 16), "<F1> HELP INDEX");
  EXPECT_EQ(RowText(shown, 25, 70, 79), "<Esc> EXIT");
  // Menu colours: text in colour 2, the highlighted label in colour 3.
  const ui::MenuColours colours = program.state.config.GetMenuColours();
  EXPECT_EQ(shown.At(4, 3).attribute, colours[ui::kMenuTextColour]);
  EXPECT_EQ(shown.At(3, 23).attribute, colours[ui::kMenuSelectBarColour]);
  EXPECT_EQ(shown.At(10, 23).attribute, colours[ui::kMenuPickLetterColour]);
}

TEST_F(HelpProgram, KeyBarWatchAndMouseTableComeBack) {
  console.AddKeys({kEsc});
  program.keys.SetKeyBarWatch(true);
  const display::MouseTable before{3, 4, {kEnter, kEnter, kEnter}};
  program.state.mouse_table = before;
  const platform::ScreenGrid screen_before = console.Grid();
  frame::ShowHelp(program);
  ASSERT_EQ(watch_seen_.size(), 1u);
  EXPECT_FALSE(watch_seen_[0]) << "the key bar does not follow Ctrl in help";
  // While help runs: left button follows a label, right goes to the index,
  // both leave.
  const display::MouseTable& mouse = mouse_seen_[0];
  EXPECT_EQ(mouse.horizontal_threshold, 25);
  EXPECT_EQ(mouse.vertical_threshold, 2000);
  EXPECT_EQ(mouse.buttons[0], kEnter);
  EXPECT_EQ(mouse.buttons[1], kF1);
  EXPECT_EQ(mouse.buttons[2], kEsc);
  EXPECT_TRUE(program.keys.KeyBarWatch());
  EXPECT_EQ(program.state.mouse_table.horizontal_threshold, 3);
  EXPECT_EQ(program.state.mouse_table.vertical_threshold, 4);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(console.Grid(), row), RowText(screen_before, row)) << row;
}

TEST_F(HelpProgram, AShortFileShowsAMissingPage) {
  // The file ends inside record 1.
  std::vector<std::uint8_t> bytes = TestHelpBytes(2);
  bytes.resize(ui::kHelpRecordSize + 100);
  WriteHelpFile(bytes);
  console.AddKeys({kF1, Char('A'), kEsc});
  program.state.SetHelpTopic(1);
  frame::ShowHelp(program);
  EXPECT_EQ(TitlesSeen(), (std::vector<std::string>{"", "Index", ""}));
  EXPECT_NE(RowText(seen_[0], 3, 3, 79).find("no help page for this topic (1)"), std::string::npos);
}

TEST_F(HelpProgram, AnEmptyFileStillLetsTheUserLeave) {
  WriteHelpFile({});
  console.AddKeys({kF1, kF1, kEsc});
  program.state.SetHelpTopic(1);
  frame::ShowHelp(program);
  EXPECT_EQ(seen_.size(), 3u);
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
}

// A missing help file: error 4 for the program's own, 8 for another; the
// error box shows its message and takes one key.
class MissingHelpFile : public HelpProgram {
 protected:
  std::string ErrorTitleShown(const std::string& help_file) {
    program.state.error_box.SetProgramDirectory(std::string(TBLITE_BIN_DIR) + "/");
    program.state.help_file = help_file;
    std::string shown;
    program.state.read_key = [&](KeyPair& key) {
      for (int row = 1; row <= 25; ++row) shown += RowText(console.Grid(), row) + "\n";
      key = kEsc;
      return true;
    };
    frame::ShowHelp(program);
    EXPECT_TRUE(seen_.empty()) << "no help page is shown";
    return shown;
  }
};

TEST_F(MissingHelpFile, MainHelpFileGivesError4) {
  fs::remove(folder_ / "TBLITE.HLP");
  const std::string shown = ErrorTitleShown(frame::MainHelpFile(program.state));
  EXPECT_NE(shown.find("Help Not Available"), std::string::npos) << shown;
  EXPECT_EQ(console.Beeps(), 1);
}

TEST_F(MissingHelpFile, AnotherHelpFileGivesError8) {
  const std::string shown = ErrorTitleShown((folder_ / "OTHER.HLP").string());
  EXPECT_NE(shown.find("Help File Not Found"), std::string::npos) << shown;
}

}  // namespace
