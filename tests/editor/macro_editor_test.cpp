// The macro editor on the virtual screen, editing real files in a scratch
// folder: each key of the editor as a table of (starting text, keys, saved
// text); the question on Esc; saving that fails; files it will not open;
// and what its screen shows.
#include "frame/modules/editor/macro_editor.h"
#include "frame/modules/editor/macro_text.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "macro/key_names.h"
#include "platform/file_services.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"
#include "tests/setup/temp_folder.h"

namespace editor {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A run of the editor: the keys are typed as the key source would hand
// them out (Ins switches the insert mode); the prompts take their answers
// from a list, and the choice box its picks.
class EditorRun {
 public:
  EditorRun() {
    state_.read_key = [this](platform::KeyPair& key) {
      screen_ = platform::ScreenTextLines(console_.Shown());
      shown_ = console_.Shown();
      if (!console_.ReadKey(key)) return false;
      if (key == macro::kKeyIns) insert_ = !insert_;
      return true;
    };
    hooks_.ask_text = [this](std::string_view prompt, std::string_view, int, std::string& text) {
      prompts_.emplace_back(prompt);
      if (answers_.empty()) return true;
      text = answers_.front();
      answers_.pop_front();
      return false;
    };
    hooks_.ask_number = [this](std::string_view prompt, long, long minimum, long maximum, long& number) {
      prompts_.emplace_back(prompt);
      if (answers_.empty()) return true;
      number = std::clamp(std::stol(answers_.front()), minimum, maximum);
      answers_.pop_front();
      return false;
    };
    hooks_.choose = [this](std::string_view question, const std::array<std::string_view, 3>&, int cancel_value) {
      prompts_.emplace_back(question);
      if (picks_.empty()) return cancel_value;
      const int pick = picks_.front();
      picks_.pop_front();
      return pick;
    };
    hooks_.insert_mode = [this] { return insert_; };
  }

  void Run(const std::string& path, const std::string& keys, int line = 1, std::string_view note = {}) {
    console_.AddKeys(macro::TextToKeys(keys));
    RunMacroEditor(state_, hooks_, path, line, note, !note.empty());
  }

  platform::VirtualConsole console_;
  modules::ProgramState state_{console_};
  EditorHooks hooks_;
  bool insert_ = true;
  std::deque<std::string> answers_;
  std::deque<int> picks_;
  std::vector<std::string> prompts_;
  // The screen as it was when the last key was asked for.
  std::vector<std::string> screen_;
  platform::ScreenGrid shown_;
};

struct KeyCase {
  const char* name;
  const char* text;  // the file before
  const char* keys;  // typed; <F2> saves
  const char* saved;
};

// Keystroke lines 'line1, 'line2, ... each with its line end.
std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "'line" + std::to_string(i) + "\n";
  return text;
}

const KeyCase kKeyCases[] = {
    {"typing_inserts", "'abc", "<End>XY<F2>", "'abcXY"},
    {"ins_switches_to_overtype", "'abcd", "<Right><Ins>XY<F2>", "'XYcd"},
    {"overtype_past_the_end_appends", "'ab", "<Ins><End>XYZ<F2>", "'abXYZ"},
    {"tab_inserts_spaces_to_the_next_eighth_column", "'abc", "<End><Tab>x<Tab><Tab>y<F2>",
     "'abc    x               y"},
    {"tab_in_overtype_writes_over_and_extends", "'abcdefghij", "<Ins><Right><Tab>X<Tab>Y<F2>",
     "'       X       Y"},
    {"enter_splits", "'abcd", "<Right><Right><Right><Enter><F2>", "'ab\ncd"},
    {"enter_at_the_end_opens_a_line", "'ab\n'cd", "<End><Enter>#EXIT<F2>", "'ab\n#EXIT\n'cd"},
    {"bksp_deletes_before", "'abcd", "<End><BkSp><BkSp><F2>", "'ab"},
    {"bksp_at_line_start_joins", "'ab\ncd", "<Down><BkSp>-<F2>", "'ab-cd"},
    {"bksp_at_the_top_does_nothing", "'ab", "<BkSp><F2>", "'ab"},
    {"del_deletes_at_cursor", "'abcd", "<Del><Del><F2>", "bcd"},
    {"del_at_line_end_joins", "'ab\ncd", "<End><Del>-<F2>", "'ab-cd"},
    {"del_at_the_very_end_does_nothing", "'ab", "<^End><Del><F2>", "'ab"},
    {"home_and_end", "'abc", "<End>1<Home>2<F2>", "2'abc1"},
    {"ctrl_right_moves_a_word", "'one two three", "<^Right><^Right>X<F2>", "'one Xtwo three"},
    {"ctrl_left_moves_a_word", "'one two three", "<End><^Left>X<^Left><^Left>Y<F2>", "'one Ytwo Xthree"},
    {"ctrl_right_at_line_end_goes_down", "'ab\n'cd", "<End><^Right>X<F2>", "'ab\nX'cd"},
    {"up_and_down_keep_the_column", "'abcdef\nx\n'abcdef", "<End><Down><Down>Z<F2>", "'abcdef\nx\n'abcdefZ"},
    {"left_at_line_start_goes_up", "'ab\n'cd", "<Down><Left>X<F2>", "'abX\n'cd"},
    {"ctrl_home_and_ctrl_end", "'a\n'b\n'c", "<^End>Z<^Home>A<F2>", "A'a\n'b\n'cZ"},
    {"ctrl_y_deletes_the_line", "'a\n'b\n'c", "<Down><CtrlY><F2>", "'a\n'c"},
    {"the_final_line_end_is_kept", "'a\n'b\n", "<^End>#EXIT<F2>", "'a\n'b\n#EXIT"},
    {"crlf_lines_stay_crlf", "'a\r\n'b\r\n", "<Down><End>X<F2>", "'a\r\n'bX\r\n"},
    {"a_lone_cr_is_a_character", "'a\r\n'b\n", "<Down><End>X<F2>", "'a\r\n'bX\n"},
    // F7 on the first and the last line of the block; F8 copies it above
    // the cursor's line, F9 moves it there, F10 deletes it.
    {"copy_block", "1\n2\n3\n4", "<F7><Down><F7><Down><Down><F8><F2>", "1\n2\n3\n1\n2\n4"},
    {"copy_one_marked_line", "1\n2\n3", "<Down><F7><^End><F8><F2>", "1\n2\n2\n3"},
    {"move_block_down", "1\n2\n3\n4", "<F7><Down><F7><^End><F9><F2>", "3\n1\n2\n4"},
    {"move_block_up", "1\n2\n3\n4", "<Down><Down><F7><Down><F7><^Home><F9><F2>", "3\n4\n1\n2"},
    {"move_block_into_itself_refused", "1\n2\n3\n4", "<F7><Down><Down><F7><Up><F9><F2>", "1\n2\n3\n4"},
    {"delete_block", "1\n2\n3\n4", "<Down><F7><Down><F7><F10><F2>", "1\n4"},
    {"delete_block_of_everything", "1\n2", "<F7><Down><F7><F10>x<F2>", "x"},
    {"copy_without_block_refused", "1\n2", "<F8><F9><F10><F2>", "1\n2"},
    {"a_third_mark_starts_again", "1\n2\n3", "<F7><Down><F7><Down><F7><F10><F2>", "1\n2"},
    // The block keeps to the text when lines in or around it go.
    {"delete_the_last_line_of_a_block", "1\n2\n3", "<F7><Down><Down><F7><CtrlY><F10><F2>", ""},
    {"delete_a_line_above_a_block", "1\n2\n3\n4", "<Down><Down><F7><Down><F7><^Home><CtrlY><F10><F2>", "2"},
    {"a_line_joined_onto_a_block_is_in_it", "1\n2\n3", "<F7><Down><F7><End><Del><F10><F2>", ""},
    {"join_the_line_below_a_block", "1\n2\n3", "<F7><F7><Down><End><Del><F10><F2>", "23"},
    {"block_follows_a_split_above", "1\n2\n3", "<Down><Down><F7><^Home><End><Enter><F10><F2>", "1\n\n2"},
};

class EditorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EditorKeys, SaveTheTextTheKeysMade) {
  const KeyCase& c = GetParam();
  testing_files::TempFolder folder;
  const std::string path = folder.Path("EDIT.TBM");
  WriteAll(path, c.text);
  EditorRun run;
  run.Run(path, c.keys);
  EXPECT_EQ(ReadAll(path), c.saved) << c.keys;
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param_info) { return std::string(param_info.param.name); });

// 23 text rows on a 25-line screen: a page is 22 lines, and the column is
// kept from one page to the next.
TEST(EditorPaging, PgDnAndPgUpMoveByAScreenLessOneLine) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("PAGE.TBM");
  WriteAll(path, Numbered(60));
  EditorRun run;
  run.Run(path, "<PgDn>A<PgDn>B<PgUp>C<F2>");
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 60u);
  EXPECT_EQ(lines[22], "A'Cline23");
  EXPECT_EQ(lines[44], "'Bline45");
}

TEST(EditorOpening, StartsOnTheGivenLineClampedToTheFile) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("AT.TBM");
  for (const auto& [line, saved] : std::vector<std::pair<int, std::string>>{
           {2, "'a\nX'b\n'c"}, {0, "X'a\n'b\n'c"}, {99, "'a\n'b\nX'c"}}) {
    WriteAll(path, "'a\n'b\n'c");
    EditorRun run;
    run.Run(path, "X<F2>", line);
    EXPECT_EQ(ReadAll(path), saved) << line;
  }
}

TEST(EditorOpening, ANewFileIsMadeOnSave) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("NEW.TBM");
  EditorRun run;
  // The note stays until the first key.
  run.Run(path, "");
  EXPECT_NE(run.screen_.back().find("New file"), std::string::npos);
  EditorRun typed;
  typed.Run(path, "'<Enter><Enter>");
  EXPECT_FALSE(std::filesystem::exists(path));
  EditorRun again;
  again.Run(path, "#EXIT<F2>");
  EXPECT_EQ(ReadAll(path), "#EXIT");
}

TEST(EditorOpening, AnExistingFileIsFoundWithoutRegardToCase) {
  testing_files::TempFolder folder;
  WriteAll(folder.Path("AltQ.TBM"), "'q");
  EditorRun run;
  run.Run(folder.Path("ALTQ.tbm"), "<End>!<F2>");
  EXPECT_EQ(ReadAll(folder.Path("AltQ.TBM")), "'q!");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("ALTQ.tbm")));
}

struct RefusedCase {
  const char* name;
  std::string text;
  int error;         // the error box's number in its title
  const char* note;  // what the status line says
};

TEST(EditorOpening, FilesTooLongOrNotTextAreLeftAsTheyAre) {
  const RefusedCase cases[] = {
      {"line_too_long", "'ok\n'" + std::string(255, 'x') + "\n", kLineTooLongError, "Line 2 of "},
      {"zero_byte", std::string("'ok\n'\0x", 6), kNotTextError, "Line 2 of "},
      {"too_many_lines", std::string(65535, '\n'), kTooManyLinesError, "has more than 65535 lines"},
      {"too_large", std::string(static_cast<std::size_t>(kEditorFileMax + 1), 'x'), kTooManyLinesError, "is larger than a macro file can be"},
  };
  for (const RefusedCase& c : cases) {
    testing_files::TempFolder folder;
    const std::string path = folder.Path("BAD.TBM");
    WriteAll(path, c.text);
    EditorRun run;
    // The key closes the error box; nothing else is read.
    run.Run(path, "<Esc>x<F2>");
    EXPECT_EQ(run.console_.KeysLeft(), 2u) << c.name;
    EXPECT_EQ(ReadAll(path), c.text) << c.name;
    EXPECT_NE(run.state_.status_note.find(c.note), std::string::npos) << c.name << ": " << run.state_.status_note;
  }
}

TEST(EditorOpening, TheLongestLinesAndMostLinesStillOpen) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("FULL.TBM");
  const std::string longest = "'" + std::string(254, 'x');
  WriteAll(path, longest + "\n");
  EditorRun run;
  // The line is full: the typed key is refused, the line kept.
  run.Run(path, "<End>y<F2>");
  EXPECT_EQ(ReadAll(path), longest + "\n");
  EXPECT_EQ(run.console_.Beeps(), 1);

  // A Tab whose spaces the line cannot all hold types none of them.
  const std::string nearly = "'" + std::string(249, 'x');
  WriteAll(path, nearly + "\n");
  EditorRun tab;
  tab.Run(path, "<End><Tab><F2>");
  EXPECT_EQ(ReadAll(path), nearly + "\n");
  EXPECT_EQ(tab.console_.Beeps(), 1);

  WriteAll(path, std::string(65534, '\n'));
  EditorRun most;
  most.Run(path, "<Enter>x<F2>");
  EXPECT_EQ(ReadAll(path), "x" + std::string(65534, '\n'));
  EXPECT_EQ(most.console_.Beeps(), 1);
}

TEST(EditorSearch, FindsFromTheCursorAndAgainAfterIt) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("FIND.TBM");
  WriteAll(path, "'one\n#GOTO two\n:TWO\n'three");
  EditorRun run;
  run.answers_ = {"two"};
  // Found on line 2; again finds line 3 (letters in either case); again
  // goes on from the top and finds line 2.
  run.Run(path, "<F6>[<ShF6>(<ShF6>)<F2>");
  EXPECT_EQ(ReadAll(path), "'one\n#GOTO [)two\n:(TWO\n'three");
  EXPECT_EQ(run.prompts_, std::vector<std::string>{"Search for"});
}

TEST(EditorSearch, ATextThatIsNowhereBeepsAndSaysSo) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("FIND.TBM");
  WriteAll(path, "'one\n'two");
  EditorRun run;
  run.answers_ = {"zebra"};
  run.Run(path, "<Down><F6>");
  EXPECT_EQ(run.console_.Beeps(), 1);
  EXPECT_NE(run.screen_.back().find("Not found: zebra"), std::string::npos);
}

TEST(EditorGoTo, F5GoesToTheLineTyped) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("GO.TBM");
  WriteAll(path, Numbered(5));
  EditorRun run;
  run.answers_ = {"4", "99"};
  run.Run(path, "<F5>A<F5>B<F2>");
  EXPECT_EQ(ReadAll(path), "'line1\n'line2\n'line3\nA'line4\n'line5\nB");
  EXPECT_EQ(run.prompts_, (std::vector<std::string>{"Line to go to", "Line to go to"}));
}

// Opened at the line a macro stopped at: the line is marked and the error
// named until the text changes; the other lines are coloured, the block
// shown in the block colour.
TEST(EditorScreen, TheErrorLineIsMarkedUntilTheTextChanges) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("ERR.TBM");
  WriteAll(path, "#ASSIGN A1,1\n#BOGUS 2\n'<Enter>\n");
  EditorRun run;
  run.Run(path, "", 2, "Macro error 7 at line 2 of ERR.TBM");
  EXPECT_NE(run.screen_.front().find("ERR.TBM "), std::string::npos) << run.screen_.front();
  EXPECT_NE(run.screen_.front().find("Line 2/4  Col 1  Insert"), std::string::npos) << run.screen_.front();
  EXPECT_EQ(run.screen_.back().substr(0, 35), "Macro error 7 at line 2 of ERR.TBM ");
  EXPECT_EQ(run.shown_.At(1, 3).attribute, 0x4F);
  EXPECT_EQ(run.shown_.At(80, 3).attribute, 0x4F);
  EXPECT_EQ(run.shown_.At(1, 2).attribute, 0x0F);  // a command word
  EXPECT_EQ(run.shown_.At(3, 4).attribute, 0x0E);  // a key name
  EXPECT_EQ(run.shown_.CursorRow(), 3);

  EditorRun changed;
  changed.Run(path, "x<F7>", 2, "Macro error 7 at line 2 of ERR.TBM");
  EXPECT_EQ(changed.shown_.At(1, 3).attribute, changed.state_.config.GetScreenColours()[2]);
  EXPECT_EQ(changed.shown_.At(1, 2).attribute, 0x0F);
  EXPECT_NE(changed.screen_.back().find("1=Help 2=Save"), std::string::npos);
}

// A line longer than the screen is wide: the view follows the cursor to
// its end and back.
TEST(EditorScreen, TheViewScrollsAcrossALongLine) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("WIDE.TBM");
  std::string line = "'";
  for (int i = 0; line.size() < 120; ++i) line += static_cast<char>('a' + i % 26);
  WriteAll(path, line + "\n'short");
  EditorRun run;
  run.Run(path, "<End>");
  EXPECT_EQ(run.screen_[1].substr(0, 79), line.substr(41));
  EXPECT_EQ(run.shown_.CursorColumn(), 80);
  EXPECT_EQ(run.screen_[2].substr(0, 3), "   ") << "the other lines scroll with it";
  EditorRun back;
  back.Run(path, "<End><Home>");
  EXPECT_EQ(back.screen_[1].substr(0, 80), line.substr(0, 80));
  EXPECT_EQ(back.screen_[2].substr(0, 6), "'short");
}

struct QuestionCase {
  const char* name;
  const char* keys;
  std::vector<int> picks;
  const char* saved;
  bool asked;
};

TEST(EditorClose, EscAsksOnlyWhenTheTextChanged) {
  const QuestionCase cases[] = {
      {"unchanged_closes_at_once", "<Esc>X", {}, "'a", false},
      {"saved_closes_at_once", "X<F2><Esc>Y", {}, "X'a", false},
      {"yes_saves", "X<Esc>", {1}, "X'a", true},
      {"no_leaves_the_file", "X<Esc>", {2}, "'a", true},
      {"cancel_goes_on_editing", "X<Esc>Y<F2>", {3}, "XY'a", true},
  };
  for (const QuestionCase& c : cases) {
    testing_files::TempFolder folder;
    const std::string path = folder.Path("Q.TBM");
    WriteAll(path, "'a");
    EditorRun run;
    run.picks_.assign(c.picks.begin(), c.picks.end());
    run.Run(path, c.keys);
    EXPECT_EQ(ReadAll(path), c.saved) << c.name;
    EXPECT_EQ(!run.prompts_.empty(), c.asked) << c.name;
    if (c.asked) {
      EXPECT_EQ(run.prompts_.front(), "Macro modified. Save it?") << c.name;
    }
  }
}

TEST(EditorSave, ChangesNotSavedWhenTheInputEndsAreKeptBesideTheFile) {
  testing_files::TempFolder folder;
  const std::string path = folder.Path("KEEP.TBM");
  WriteAll(path, "'a\n");
  EditorRun run;
  run.Run(path, "X");
  EXPECT_EQ(ReadAll(path), "'a\n");
  EXPECT_EQ(ReadAll(path + ".SAV"), "X'a\n");
  // Nothing changed, or everything saved: nothing is kept.
  std::filesystem::remove(path + ".SAV");
  EditorRun saved;
  saved.Run(path, "<Down>X<F2><Down>");
  EXPECT_EQ(ReadAll(path), "'a\nX");
  EXPECT_FALSE(std::filesystem::exists(path + ".SAV"));
}

TEST(EditorSave, AFileTheLoaderWouldRefuseIsSavedAndItsLineMarked) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"'a\n#IF 1\n'x\n", "Saved, but line 2 opens or closes a block without its pair"},
      {"#NEXT\n", "Saved, but line 1 opens or closes a block without its pair"},
  };
  for (const auto& [text, note] : cases) {
    testing_files::TempFolder folder;
    const std::string path = folder.Path("BLOCK.TBM");
    WriteAll(path, text);
    EditorRun saving;
    saving.Run(path, "<^End>!<BkSp><F2>");
    EXPECT_EQ(ReadAll(path), text);
    EXPECT_NE(saving.screen_.back().find(note), std::string::npos) << saving.screen_.back();
    const int row = text.front() == '#' ? 2 : 3;
    EXPECT_EQ(saving.shown_.At(1, row).attribute, 0x4F) << text;
  }
}

TEST(EditorSave, AFailedSaveKeepsTheOldFileAndTheEditorOpen) {
  for (const platform::FileStep step : {platform::FileStep::kCreate, platform::FileStep::kWrite,
                                        platform::FileStep::kFlush, platform::FileStep::kRename}) {
    testing_files::TempFolder folder;
    const std::string path = folder.Path("SAVE.TBM");
    WriteAll(path, "'old");
    {
      // F2 fails: the error box takes Esc, the old file stays, the editor
      // shows the text and says so.
      EditorRun run;
      platform::SetWriteFaultHook(platform::FailNthStep(step, 1));
      run.Run(path, "X<F2><Esc>");
      platform::SetWriteFaultHook({});
      EXPECT_EQ(ReadAll(path), "'old") << static_cast<int>(step);
      const std::vector<std::string> screen = run.screen_;
      EXPECT_EQ(screen[1].substr(0, 5), "X'old");
      EXPECT_NE(screen.back().find("was not saved"), std::string::npos) << screen.back();
      // The keys ended with the change not saved: it is kept beside.
      EXPECT_EQ(ReadAll(path + ".SAV"), "X'old");
      std::filesystem::remove(path + ".SAV");
    }
    {
      // The editor goes on after the failure, and the next save writes the
      // whole text.
      EditorRun run;
      run.picks_ = {1};
      platform::SetWriteFaultHook(platform::FailNthStep(step, 1));
      run.Run(path, "X<F2><Esc>Y<Esc>");
      platform::SetWriteFaultHook({});
      EXPECT_EQ(ReadAll(path), "XY'old") << static_cast<int>(step);
      EXPECT_GE(run.console_.Beeps(), 1);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), std::filesystem::directory_iterator{}),
              1)
        << "nothing but the file is left";
  }
}

}  // namespace
}  // namespace editor
