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
  if (!fixtures.empty()) {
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
    // The examples shipped with the program.
    {"example_data_entry", "examples/data_entry.TBM",
     "Ann<Enter>12.5<Enter><Enter>yBob<Enter>7<Enter><Down><Enter>n", 0, "", true, true},
    {"example_fill_and_report", "fill_and_report.TBM examples/fill_table.TBM examples/report.TBM", "", 0, "", false,
     true},
};

INSTANTIATE_TEST_SUITE_P(Macros, MacroRunTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<MacroRun>& param_info) { return std::string(param_info.param.name); });

}  // namespace
