// The list picker, the name list and the setup picker on the virtual console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/list_picker.h"
#include "frame/name_list.h"
#include "frame/setup_picker.h"
#include "tests/help/help_fixture.h"

namespace {

using namespace help_test;

// ---- list picker ----

struct PickCase {
  const char* name;
  bool paging;
  std::vector<KeyPair> keys;
  bool cancelled;
  int choice;  // when not cancelled
};

const PickCase kPickCases[] = {
    {"Enter takes the first", false, {kEnter}, false, 1},
    {"Down twice then Enter", false, {kDown, kDown, kEnter}, false, 3},
    {"Up from the first wraps to the last", false, {kUp, kEnter}, false, 3},
    {"a letter picks its entry", false, {Char('c')}, false, 3},
    {"capital letters too", false, {Char('B')}, false, 2},
    {"a letter past the entries is ignored", false, {Char('D'), kEnter}, false, 1},
    {"Esc cancels", false, {kEsc}, true, 0},
    {"end of input cancels", false, {}, true, 0},
    {"PgDn when paging", true, {kPgDn}, false, 0},
    {"PgUp when paging", true, {kDown, kPgUp}, false, 255},
    {"PgDn and PgUp do nothing without paging", false, {kPgDn, kPgUp, kDown, kEnter}, false, 2},
    // The help viewer takes the Esc after F1; the list then runs on.
    {"F1 shows help and the list runs again", false, {kF1, kEsc, kDown, kEnter}, false, 2},
};

class ListPickerCases : public HelpProgram, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ListPickerCases, GivesTheChoiceOrCancels) {
  const PickCase& c = GetParam();
  console.AddKeys(c.keys);
  int choice = -1;
  const bool cancelled = frame::ListPicker(program, {"alpha", "beta", "gamma"}, "Things", c.paging, choice);
  EXPECT_EQ(cancelled, c.cancelled);
  if (!c.cancelled) {
    EXPECT_EQ(choice, c.choice);
  }
  EXPECT_EQ(console.KeysLeft(), 0u) << "every key is used";
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
  // A run whose keys end in the list shows the list as its last screen.
  const std::string corner = RowText(console.Grid(), 10, 5, 5);
  if (program.keys.InputEnded()) {
    EXPECT_EQ(static_cast<std::uint8_t>(corner[0]), 0xC8) << "the list stays on the screen";
  } else {
    EXPECT_EQ(corner, " ") << "the list is gone from the screen";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ListPickerCases, ::testing::ValuesIn(kPickCases), CaseName<PickCase>);

TEST_F(HelpProgram, ListPickerIsADoubleFramedLetteredListAtColumnFiveRowSix) {
  console.AddKeys({kEnter});
  int choice = 0;
  program.state.mouse_table = display::MouseTable{1, 2, {kEsc, kEsc, kEsc}};
  ASSERT_FALSE(frame::ListPicker(program, {"alpha", "beta"}, "Things", true, choice));
  ASSERT_EQ(seen_.size(), 1u);
  const platform::ScreenGrid& shown = seen_[0];
  // " A alpha" and a blank fill the 9 columns inside the frame (5 to 15);
  // the title is wider than the box and is cut to it, over the top line.
  EXPECT_EQ(static_cast<std::uint8_t>(RowText(shown, 9, 5, 5)[0]), 0xC8);
  EXPECT_EQ(static_cast<std::uint8_t>(RowText(shown, 9, 15, 15)[0]), 0xBC);
  EXPECT_EQ(static_cast<std::uint8_t>(RowText(shown, 7, 5, 5)[0]), 0xBA);
  EXPECT_EQ(static_cast<std::uint8_t>(RowText(shown, 9, 6, 6)[0]), 0xCD);
  EXPECT_EQ(RowText(shown, 6, 5, 15), "PgUp <Thing");
  EXPECT_EQ(RowText(shown, 7, 6, 13), " A alpha");
  EXPECT_EQ(RowText(shown, 8, 6, 13), " B beta ");
  EXPECT_EQ(program.state.mouse_table.horizontal_threshold, 1) << "the caller's mouse table comes back";
  // While the list runs: left button Enter, right PgDn, both Esc.
  const display::MouseTable& mouse = mouse_seen_[0];
  EXPECT_EQ(mouse.horizontal_threshold, 2000);
  EXPECT_EQ(mouse.vertical_threshold, 10);
  EXPECT_EQ(mouse.buttons[0], kEnter);
  EXPECT_EQ(mouse.buttons[1], kPgDn);
  EXPECT_EQ(mouse.buttons[2], kEsc);
}

TEST_F(HelpProgram, ListPickerWithoutEntriesIsCancelled) {
  int choice = 7;
  EXPECT_TRUE(frame::ListPicker(program, {}, "Nothing", false, choice));
  EXPECT_EQ(choice, 7);
  EXPECT_EQ(console.Presents(), 0);
}

// ---- name list ----

class NameListTest : public HelpProgram {
 protected:
  void AddNames(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string name = (i < 10 ? "N0" : "N") + std::to_string(i);
      const model::CellAddress first{0, static_cast<std::int16_t>(i - 1), 0};
      const model::CellAddress last{1, static_cast<std::int16_t>(i), 0};
      program.Worksheet().names.DefineRangeName(name, true, first, last);
    }
  }
  // The entries of the list on each screen a key was read on: the text of
  // the first and the last item row.
  std::string FirstEntry(std::size_t screen) const { return RowText(seen_[screen], 7, 9, 39); }
};

TEST_F(NameListTest, EntryIsTheNamePaddedThenTheBlock) {
  AddNames(1);
  EXPECT_EQ(frame::NameListEntry(*program.Worksheet().names.First(), model::View::Front), "N01        A1;1..B2;1");
  model::RangeName wide{nullptr, "LONGESTNAM", {510, 510, 510}, {511, 511, 511}};
  const std::string entry = frame::NameListEntry(wide, model::View::Front);
  EXPECT_LE(entry.size(), frame::kNameListEntryWidth);
  EXPECT_EQ(entry.substr(0, 13), "LONGESTNAM SQ");
}

struct NameCase {
  const char* name;
  int names;
  std::vector<KeyPair> keys;
  bool cancelled;
  const char* result;
  std::vector<const char*> first_entries;  // first entry of each page shown, in order
};

const NameCase kNameCases[] = {
    {"first entry", 17, {kEnter}, false, "N01", {"N01"}},
    {"PgDn shows the second page", 17, {kPgDn, kEnter}, false, "N17", {"N01", "N17"}},
    {"PgDn on the last page returns to the first", 17, {kPgDn, kPgDn, Char('B')}, false, "N02", {"N01", "N17", "N01"}},
    {"PgUp on the first page stays there", 17, {kPgUp, Char('C')}, false, "N03", {"N01", "N01"}},
    {"PgUp goes back a page", 17, {kPgDn, kPgUp, Char('P')}, false, "N16", {"N01", "N17", "N01"}},
    {"a letter on the second page", 17, {kPgDn, Char('a')}, false, "N17", {"N01", "N17"}},
    {"one page wraps onto itself", 3, {kPgDn, Char('C')}, false, "N03", {"N01", "N01"}},
    {"Esc cancels", 17, {kPgDn, kEsc}, true, "", {"N01", "N17"}},
};

class NameListCases : public NameListTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameListCases, PagesAndChooses) {
  const NameCase& c = GetParam();
  AddNames(c.names);
  console.AddKeys(c.keys);
  std::string name = "old";
  EXPECT_EQ(frame::NameList(program, name), c.cancelled);
  EXPECT_EQ(name, c.result);
  // One screen per key, each showing one page.
  ASSERT_EQ(seen_.size(), c.first_entries.size());
  for (std::size_t i = 0; i < seen_.size(); ++i) {
    EXPECT_EQ(FirstEntry(i).substr(0, 3), c.first_entries[i]) << "screen " << i;
    EXPECT_EQ(RowText(seen_[i], 6, 5, 30).find("PgUp <Range Names> PgDn") != std::string::npos, true) << i;
  }
  EXPECT_EQ(program.state.windows.OpenCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, NameListCases, ::testing::ValuesIn(kNameCases), CaseName<NameCase>);

TEST_F(NameListTest, FirstPageHoldsSixteenNames) {
  AddNames(17);
  console.AddKeys({kEnd, kEnter});
  std::string name;
  EXPECT_FALSE(frame::NameList(program, name));
  EXPECT_EQ(name, "N16");
  EXPECT_EQ(RowText(seen_[1], 22, 7, 20), "P N16        A") << "entry P on the 16th item row";
}

TEST_F(NameListTest, WithoutNamesNothingIsShown) {
  console.AddKeys({kEnter});
  std::string name = "old";
  EXPECT_FALSE(frame::NameList(program, name));
  EXPECT_EQ(name, "");
  EXPECT_EQ(console.KeysLeft(), 1u);
  EXPECT_EQ(console.Presents(), 0);
}

// ---- setup picker ----

class SetupPickerTest : public HelpProgram {
 protected:
  void SetUp() override {
    HelpProgram::SetUp();
    for (int k = 1; k <= 16; ++k) program.state.print_setup.SetSetupName(k, "Setup" + std::to_string(k));
  }
};

TEST_F(SetupPickerTest, LetterPicksTheSetupAndMarksTheWorksheet) {
  console.AddKeys({Char('P')});
  int index = 0;
  EXPECT_FALSE(frame::SetupPicker(program, index));
  EXPECT_EQ(index, 16);
  EXPECT_TRUE(program.Worksheet().modified);
  EXPECT_EQ(program.state.HelpTopic(), frame::kSetupPickerHelpTopic);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_NE(RowText(seen_[0], 6, 5, 30).find("Setup"), std::string::npos);
  EXPECT_EQ(RowText(seen_[0], 6, 5, 30).find("PgUp"), std::string::npos) << "no paging";
  EXPECT_EQ(RowText(seen_[0], 7, 6, 14), " A Setup1");
  EXPECT_EQ(RowText(seen_[0], 22, 6, 15), " P Setup16");
}

TEST_F(SetupPickerTest, EscChangesNothing) {
  console.AddKeys({kDown, kPgDn, kEsc});
  int index = 5;
  EXPECT_TRUE(frame::SetupPicker(program, index));
  EXPECT_EQ(index, 5);
  EXPECT_FALSE(program.Worksheet().modified);
}

TEST_F(SetupPickerTest, F1ShowsTheSetupHelpTopic) {
  console.AddKeys({kF1, kEsc, kEnter});
  int index = 0;
  EXPECT_FALSE(frame::SetupPicker(program, index));
  EXPECT_EQ(index, 1);
  // The list, then the help page of topic 69, which this small help file
  // does not hold, then the list again.
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_NE(RowText(seen_[1], 3, 3, 79).find("(69)"), std::string::npos);
}

}  // namespace
