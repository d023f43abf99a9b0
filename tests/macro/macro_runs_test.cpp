// Macro files run by the real program, headless: each case copies its
// fixtures from fixtures/ into an empty folder, runs the first with --macro
// (a case without fixtures is typed at the ready state), and compares the final screen and the cells
// with golden/<name>.screen and golden/<name>.cells (and what went to the
// printer with golden/<name>.printed), the exit code and
// what the run wrote to standard error. TBLITE_UPDATE_GOLDEN=1 writes the
// golden files from the current program instead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

struct MacroRun {
  const char* name;      // golden file base name
  const char* fixtures;  // fixture files, blank-separated; the first is run
  const char* keys;      // key text typed as the program asks for keys
  int exit_code;
  const char* error;     // expected on standard error ("" for nothing)
  bool screen;
  bool cells;
  const char* written = "";  // a macro file the run records, compared too
  // A macro written out as inline.TBM and run before the fixtures.
  const char* text = "";
  // The fixtures are only copied; the keys are typed at the ready state.
  bool typed = false;
};

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

fs::path SourceDir() { return fs::path(TBLITE_SOURCE_DIR) / "tests" / "macro"; }

// Runs tblite in `folder` with standard error into stderr.txt there.
int RunWithErrors(const fs::path& folder, const std::vector<std::string>& arguments) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(20);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::setenv("TBLITE_NOW", "2026-12-22T12:00:00", 1);
    ::setenv("TBLITE_LPT1", "printed.txt", 1);
    std::vector<char*> argv;
    const std::string program = std::string(TBLITE_BIN_DIR) + "/tblite";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class MacroRunTest : public ::testing::TestWithParam<MacroRun> {
 protected:
  void Compare(const fs::path& produced, const std::string& golden_name) {
    const fs::path golden = SourceDir() / "golden" / golden_name;
    const std::string text = ReadText(produced);
    if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << text;
      return;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden;
    EXPECT_EQ(text, ReadText(golden)) << golden_name;
  }

  e2e::ScratchFolder scratch_{std::string("macro_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

TEST_P(MacroRunTest, MatchesItsGoldenFiles) {
  const MacroRun& run = GetParam();
  std::vector<std::string> fixtures;
  if (!std::string(run.text).empty()) {
    fixtures.push_back("inline.TBM");
    std::ofstream(folder_ / "inline.TBM", std::ios::binary) << run.text;
  }
  for (const std::string& path : Words(run.fixtures)) {
    // A fixture of examples/ is named with its folder; the others live in
    // fixtures/.
    const fs::path source = path.rfind("examples/", 0) == 0 ? fs::path(TBLITE_SOURCE_DIR) / path
                                                             : SourceDir() / "fixtures" / path;
    fixtures.push_back(source.filename().string());
    fs::copy_file(source, folder_ / fixtures.back());
  }
  std::vector<std::string> arguments{"--headless", "--keys", run.keys, "--screen-out", "screen.txt", "--cells-out",
                                     "cells.txt"};
  if (!fixtures.empty() && !run.typed) {
    arguments.push_back("--macro");
    arguments.push_back(fixtures.front());
  }
  EXPECT_EQ(RunWithErrors(folder_, arguments), run.exit_code);
  const std::string errors = ReadText(folder_ / "stderr.txt");
  if (std::string(run.error).empty()) {
    EXPECT_EQ(errors, "");
  } else {
    EXPECT_NE(errors.find(run.error), std::string::npos) << errors;
  }
  if (fs::exists(folder_ / "printed.txt")) Compare(folder_ / "printed.txt", std::string(run.name) + ".printed");
  if (run.screen) Compare(folder_ / "screen.txt", std::string(run.name) + ".screen");
  if (run.cells) Compare(folder_ / "cells.txt", std::string(run.name) + ".cells");
  if (!std::string(run.written).empty()) Compare(folder_ / run.written, std::string(run.name) + ".recorded");
}

const MacroRun kRuns[] = {
    // Loops, labels and calls.
    {"for_up_down", "for_up_down.TBM", "", 0, "", false, true},
    {"labels_either_case", "labels.TBM", "", 0, "", false, true},
    {"expression_keys_each_time", "expression_keys.TBM", "", 0, "", false, true},
    // Keys answer the commands in order.
    {"key_filter", "key_filter.TBM", "xqyZ", 0, "", false, true},
    {"input_menu_wait_edit", "input_menu.TBM", "Ann<Enter><Down><Enter>!<End>e<Enter>", 0, "", false, true},
    {"menu_shown", "input_menu.TBM", "Ann<Enter><Down>", 3, "the keys ran out at line 5 of input_menu.TBM", true,
     false},
    // Errors stop the macro with their number and line.
    {"fourth_call", "fourth_call.TBM", "<Esc>", 3, "macro error 60 at line 7 of fourth_call.TBM", false, true},
    {"twenty_first_window", "windows.TBM", "<Esc>", 3, "macro error 63 at line 3 of windows.TBM", false, true},
    {"unbalanced_refused", "unbalanced.TBM", "<Esc>", 3, "macro error 100 at line 4 of unbalanced.TBM", false, true},
    // A refused file opens in the editor on the line at fault.
    {"unbalanced_opens_the_editor", "unbalanced.TBM", "<Esc>", 3, "macro error 100 at line 4 of unbalanced.TBM", true,
     false},
    {"unknown_word", "unknown_word.TBM", "<Esc>", 3, "macro error 7 at line 4 of unknown_word.TBM", true, true},
    {"missing_file", "inner.TBM", "<Esc>", 0, "", false, false},
    // Ctrl+Break stops a loop without an end and says where.
    {"break_off", "break_off.TBM", "x<^Break>", 3, "macro stopped at line 4 of break_off.TBM", true, false},
    // The step display: the WINDOW line once before it runs and once for
    // each counted line.
    {"step_window_first", "step_window.TBM", "x", 3, "the keys ran out", true, false},
    {"step_window_counted", "step_window.TBM", "xxx", 3, "the keys ran out", true, false},
    {"step_wintext", "step_window.TBM", "xxxxx", 3, "the keys ran out", true, false},
    // A macro started by the keys of another is the next level; the caller
    // goes on one line further.
    {"nested_levels", "nested.TBM inner.TBM", "", 0, "", false, true},
    // Keys typed while recording are written to the macro file of the key
    // and, played back from another cell, fill the same cells relative to it.
    {"record_and_replay", "", "<^F10><AltR><Down>5<Right>7<Enter><^F10><Home><Right><AltR>", 0, "", true, true,
     "AltR.TBM"},
    // Ctrl+F10 and a key that cannot start a macro records nothing.
    {"record_not_a_macro_key", "", "<^F10>x", 0, "", true, false},
    // Every command with its argument forms; the screen while the last key
    // is awaited.
    {"output_boxes_windows", "", "", 3, "the keys ran out at line 10 of inline.TBM", true, false, "",
     "#OUTPUT 2,5,\"plain output\"\n"
     "#BOX 40,4,60,8,0,\"Drawn\"\n"
     "#BOX 5,10,30,14,1,\"Window\"\n"
     "#WINTEXT \"at the corner\"\n"
     "#WINDOW 45,12,0,\"Sized\"\n"
     "#WINTEXT \"first line\"\n"
     "#WINTEXT [\"second\"]\n"
     "#BOX 70,20,79,24,1,\"Gone\"\n"
     "#CLEARBOX\n"
     "#WAIT 2,22,\"Press a key \"\n"},
    // A prompt too long for the row is cut so that the field keeps a column; the text scrolls in it.
    {"input_field_at_the_edge", "", "abcdefgh", 3, "the keys ran out at line 1 of inline.TBM", true, false, "",
     "#INPUT 70,3,A1,30,\"A prompt far too long\"\n"},
    // A description row off the screen is none.
    {"menu_description_row_off_screen", "", "<Down>", 3, "the keys ran out at line 3 of inline.TBM", true, false,
     "", "#MENU 5,5,A1,40,\"Pick\"\n#MENUITEM \"One\",\"first\"\n#MENUITEM \"Two\",\"second\"\n"},
    {"restore_closes_windows", "", "", 3, "the keys ran out at line 4 of inline.TBM", true, false, "",
     "#BOX 5,5,30,10,1,\"One\"\n#BOX 10,8,40,12,1,\"Two\"\n#RESTORE\n#WAIT 1,20,\"after restore\"\n"},
    {"locate_clamped", "", "", 0, "", true, true, "",
     "#LOCATE 2,3,0\n'1<Enter>\n#LOCATE -9,-1,0\n'2<Enter>\n#LOCATE 600,0,0\n'3<Right>\n"
     "#LOCATE 511,511,0\n'4<Enter>\n"},
    {"loops_repeat_while_dec", "", "", 0, "", false, true, "",
     "#WHILE A1<3\n'[A1+1]\n'<Enter>\n#ENDWHILE\n"
     "#ASSIGN B1,0\n#REPEAT\n#INC B1,2\n#UNTIL B1>=7\n"
     "#ASSIGN C1,10\n#DEC C1,3\n#DEC C1\n#DEC C1,x\n"},
    {"condition_not_understood", "", "", 0, "", true, true, "",
     "#IF A1>>2\n#ASSIGN A1,\"true\"\n#ELSE\n#ASSIGN A1,\"false\"\n#ENDIF\n"},
    {"switches_take_numbers_only", "", "", 0, "", false, true, "",
     "#UPDATE x\n#IF 1\n#ASSIGN A1,\"ran\"\n#ENDIF\n#EDITERR 0\n#STEP\n#BREAK 0\n"},
    // Changed cells are entered as cell entry does: dependent formulas are
    // current, and an edited formula stays a formula.
    {"inc_recalculates_and_edit_keeps_formulas", "", "<End>+1<Enter>", 0, "", false, true, "",
     "#ASSIGN A1,1\n'<F5>B1<Enter>=A1*10<Enter>\n#INC A1\n#ASSIGN C1,[B1]\n"
     "#EDIT 1,10,B1,40,\"Formula\"\n#ASSIGN D1,[B1]\n#ASSIGN E1,\"=A1\"\n"},
    // The errors, each with its number and line.
    {"error_label_not_found", "", "<Esc>", 3, "macro error 9 at line 2 of inline.TBM", false, false, "",
     "#ASSIGN A1,1\n#GOTO nowhere\n"},
    {"error_position", "", "<Esc>", 3, "macro error 10 at line 1 of inline.TBM", false, false, "",
     "#OUTPUT 0,1,\"x\"\n"},
    {"error_box_corner", "", "<Esc>", 3, "macro error 10 at line 1 of inline.TBM", false, false, "",
     "#BOX 10,10,5,12,0\n"},
    {"error_not_a_number", "", "<Esc>", 3, "macro error 11 at line 2 of inline.TBM", false, false, "",
     "#ASSIGN A1,\"text\"\n#INC A1\n"},
    {"error_invalid_cell", "", "<Esc>", 3, "macro error 18 at line 1 of inline.TBM", false, false, "",
     "#ASSIGN ZZZ1,1\n"},
    {"error_window_without_text", "", "<Esc>", 3, "macro error 27 at line 1 of inline.TBM", false, false, "",
     "#WINDOW 1,1,1,\"t\"\n#OUTPUT 1,1,\"x\"\n"},
    {"error_return_without_call", "", "<Esc>", 3, "macro error 61 at line 3 of inline.TBM", false, false, "",
     "!\n!\n#RETURN\n"},
    {"error_line_of_no_kind", "", "<Esc>", 3, "macro error 7 at line 1 of inline.TBM", false, false, "",
     "ASSIGN A1,1\n"},
    {"error_fifth_level", "", "<Esc><Esc>", 3, "macro error 101 at line 2 of inline.TBM", false, true, "",
     "#ASSIGN B1,[B1+1]\n'/FMRinline<Enter>\n:skipped\n"},
    {"error_missing_macro_goes_on", "", "<Esc>", 0, "", false, true, "",
     "'/FMRmissing<Enter>\n:skipped\n#ASSIGN A1,\"went on\"\n"},
    // Ctrl+F3 stops a macro only with the break switch on, also inside the
    // line editor.
    {"ctrl_f3_with_break_on", "", "<^F3>abc<Enter>", 3, "macro stopped at line 3 of inline.TBM", false, true, "",
     "#BREAK 1\n#KEY 1,1,A2,\"key\"\n#INPUT 1,2,A1,10,\"x\"\n#ASSIGN A3,\"not reached\"\n"},
    {"ctrl_f3_with_break_off", "", "<^F3>abc<Enter>", 0, "", false, true, "",
     "#KEY 1,1,A2,\"key\"\n#INPUT 1,2,A1,10,\"x\"\n#ASSIGN A3,\"reached\"\n"},
    // The debugger: Ctrl+F2 edits a cell and shows the same line again.
    {"debug_edit_cell", "", "<^F2>EB1<Enter>21<Enter>xx", 0, "", false, true, "",
     "#STEP 1\n#ASSIGN A1,1\n#ASSIGN A2,[B1*2]\n"},
    {"debug_continue_shows_the_line_again", "", "<^F2><Esc>", 3, "the keys ran out", true, false, "",
     "#STEP 1\n#ASSIGN A1,1\n#ASSIGN A2,2\n"},
    {"debug_option_box", "", "<^F2>", 3, "the keys ran out", true, false, "",
     "#STEP 1\n#ASSIGN A1,1\n"},
    // Keys that run out in the debugger's prompts stop the macro at the
    // line shown; nothing is stored.
    {"debug_cell_name_keys_run_out", "", "<^F2>E", 3, "the keys ran out at line 3 of inline.TBM", true, true, "",
     "#ASSIGN B1,7\n#STEP 1\n#ASSIGN A1,1\n"},
    {"debug_cell_contents_keys_run_out", "", "<^F2>EB1<Enter>", 3, "the keys ran out at line 3 of inline.TBM", true,
     true, "", "#ASSIGN B1,7\n#STEP 1\n#ASSIGN A1,1\n"},
    // Entries typed by a macro, then a screen that waits for a key: it shows
    // every entry, whatever came between (a menu, an error box, the screen
    // update switched off after the first entry, a wait after a loop, which
    // shows the cells as the loop left them).
    {"typed_entries_then_a_menu", "", "", 0, "", true, false, "",
     "#FOR C1,1,5,1\n'[C1]\n'<Enter>\n'8<Enter>\n#NEXT\n'/\n"},
    {"typed_entries_then_an_error_box", "", "", 3, "macro error 18 at line 3 of inline.TBM", true, false, "",
     "'5<Enter>\n'6<Enter>\n#ASSIGN ZZZ1,1\n"},
    {"typed_entry_then_update_off", "", "", 3, "the keys ran out at line 4 of inline.TBM", true, true, "",
     "'5<Enter>\n#UPDATE 0\n'6<Enter>\n#WAIT 1,22,\"x\"\n"},
    {"typed_loop_then_wait", "", "", 3, "the keys ran out at line 7 of inline.TBM", true, false, "",
     "#ASSIGN B1,0\n#FOR C1,1,40,1\n#INC B1\n'5<Enter>\n#NEXT\n#OUTPUT 1,21,\"after the loop\"\n"
     "#WAIT 1,22,\"end\"\n"},
    // Bracketed answers at the GoTo and block prompts.
    {"bracketed_goto", "", "'C5<Enter><F5>[A1]<Enter>", 0, "", true, false},
    {"bracketed_block", "", "1<Down>2<Down>'A1..A2<Enter>/bm[A3]<Enter>C1<Enter>", 0, "", false, true},
    // The recorder's question for a macro that exists.
    {"record_exists_question", "AltR.TBM", "<^F10><AltR>", 0, "", true, false, "", "", true},
    {"record_exists_replace", "AltR.TBM", "<^F10><AltR>R7<Enter><^F10>", 0, "", false, true, "AltR.TBM", "", true},
    {"record_exists_cancel", "AltR.TBM", "<^F10><AltR><Esc>", 0, "", false, false, "AltR.TBM", "", true},
    // Edit opens the macro in the editor and records nothing.
    {"record_exists_edit", "AltR.TBM", "<^F10><AltR>E<End>", 0, "", true, false, "AltR.TBM", "", true},
    // A macro key starts the file named after it; one without a file types
    // nothing.
    {"macro_key_starts_its_file", "AltR.TBM", "<AltQ><AltR>", 0, "", false, true, "", "", true},
    // F5 in the file list opens the macro editor on the file.
    {"file_list_f5_macro_editor", "AltR.TBM", "<^F6><Enter><F5>", 0, "", true, false, "", "", true},
    // The examples shipped with the program.
    {"example_data_entry", "examples/data_entry.TBM",
     "Ann<Enter>12.5<Enter><Enter>yBob<Enter>7<Enter><Down><Enter>n", 0, "", true, true},
    {"example_fill_and_report", "fill_and_report.TBM examples/fill_table.TBM examples/report.TBM", "", 0, "", false,
     true},
};

INSTANTIATE_TEST_SUITE_P(Macros, MacroRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<MacroRun>& param_info) { return std::string(param_info.param.name); });

}  // namespace
