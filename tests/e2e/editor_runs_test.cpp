// The macro editor through the real program, headless: opened from the
// File Macro Edit command ("Macro to edit") and from F5 in the file list,
// editing and saving, the question on Esc, a new file. Each case starts in a
// folder holding DEMO.TBM, compares the last screen with
// golden/editor_<name>.screen and the file afterwards with its expected text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/golden_run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemo =
    "! fills a column\n"
    "#FOR A1,1,3,1\n"
    "'[A1*10]<Down>\n"
    "#NEXT\n"
    ":done\n"
    "#BOGUS 1\n";

struct EditorRun {
  const char* name;
  const char* keys;
  const char* file;   // the file compared afterwards
  const char* saved;  // its expected text
  const char* lines = "25";  // the screen's length
};

const EditorRun kEditorRuns[] = {
    // File Macro Edit asks for the macro; the extension is put on the name.
    {"macro_to_edit", "/FMEdemo<Enter>", "DEMO.TBM", kDemo},
    // F5 in the file list opens the picked file.
    {"file_list_f5", "<^F6><Enter><F5><Down><Down><End>", "DEMO.TBM", kDemo},
    // Typed, saved with F2, closed with Esc: back at the worksheet.
    {"edit_save_close", "/FMEdemo<Enter><Down><Down><End><Left><Left><Left><Left><Left><Left><Left><Left><BkSp>2<F2><Esc>",
     "DEMO.TBM",
     "! fills a column\n#FOR A1,1,3,1\n'[A1*20]<Down>\n#NEXT\n:done\n#BOGUS 1\n"},
    // Esc with changes asks; the keys end while it asks.
    {"esc_asks", "/FMEdemo<Enter>x<Esc>", "DEMO.TBM", kDemo},
    // No leaves the file as it was.
    {"esc_no_keeps_the_file", "/FMEdemo<Enter>x<Esc>N", "DEMO.TBM", kDemo},
    // A new name is a new file, written when saved.
    {"new_file", "/FMEnew<Enter>#EXIT<F2>", "new.TBM", "#EXIT"},
    // Blocks: lines 2 to 4 marked and copied above the last line.
    {"block_copy", "/FMEdemo<Enter><Down><F7><Down><Down><F7><^End><F8>", "DEMO.TBM", kDemo},
    // The long screen: the text fills its rows, the bars its first and last.
    {"fifty_lines", "/FMEdemo<Enter><Down><Down><F7>", "DEMO.TBM", kDemo, "50"},
    // F1 shows the editor's help page; Esc returns to the text.
    {"help", "/FMEdemo<Enter><F1>", "DEMO.TBM", kDemo},
    {"help_back", "/FMEdemo<Enter><F1><Esc><Down>", "DEMO.TBM", kDemo},
};

class EditorRunTest : public ::testing::TestWithParam<EditorRun> {
 protected:
  e2e::ScratchFolder scratch_{std::string("e2e_editor_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

TEST_P(EditorRunTest, ShowsAndSavesWhatTheKeysDid) {
  const EditorRun& run = GetParam();
  std::ofstream(folder_ / "DEMO.TBM", std::ios::binary) << kDemo;
  ASSERT_EQ(
      e2e::RunProgram(folder_, {"--headless", "--lines", run.lines, "--keys", run.keys, "--screen-out", "screen.txt"}), 0);
  e2e::CompareWithGolden(folder_ / "screen.txt", std::string("editor_") + run.name + ".screen");
  EXPECT_EQ(e2e::ReadFile(folder_ / run.file), run.saved);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorRunTest, ::testing::ValuesIn(kEditorRuns),
                         [](const ::testing::TestParamInfo<EditorRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
