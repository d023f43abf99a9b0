// Pastes that a terminal sends whole, given to the headless program as the
// key <Paste> with the text of --paste-file: lines and Tab-separated fields
// fill the cells from the pointer, each entered as typed; the question
// before cells are written over; protection, the edge of the worksheet and
// a paste too large refuse it before anything is written; in an entry or a
// prompt a paste types its first line. Screens and cell listings are
// compared with golden/paste_<name>.*.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

namespace fs = std::filesystem;

struct PasteRun {
  const char* name;  // golden files golden/paste_<name>.screen and .cells
  std::string text;  // the bytes pasted
  const char* keys;  // key text; <Paste> pastes the text
  bool screen;
  bool cells;
};

const std::string kTable = "1\t2\t3\r\n4\t5\t6\r\n";

const PasteRun kPasteRuns[] = {
    // lines and fields, with each kind of line end; one line alone
    {"table_crlf", kTable, "<Paste>", true, true},
    {"line_ends_lf_cr", "a\nb\rc\r\n\r\nd", "<Paste>", false, true},
    {"one_line", "hello world", "<Right><Down><Down><Paste>", true, true},
    // empty fields leave their cells alone; ragged rows
    {"empty_fields", "1\t\t3\n\t5\n7", "<Paste>", false, true},
    // every field entered as typed: numbers, labels, formulas, a date in a
    // date cell, a number-like label with its note, a formula that does
    // not compile kept as a label with a note
    {"entry_kinds", "12.5\t=A1*2\tlabel\t'123\t-4e2\r\n=@SUM(A1..B1)\t\"right\t^mid", "<Paste>", false, true},
    {"date_cell", "12/25/2026\t7", "/bfdb<Enter><Paste>", false, true},
    {"label_note", "1,200", "<Paste>", true, true},
    {"formula_kept_as_label", "1\t=1+\t=A1+(", "<Paste>", true, true},
    // over cells that hold something: the question, then No or Yes
    {"overwrite_question", "x\ty", "9<Enter><Paste>", true, false},
    {"overwrite_no", "x\ty", "9<Enter><Paste>N", false, true},
    {"overwrite_yes", "x\ty", "9<Enter><Paste>Y", false, true},
    {"overwrite_esc", "x\ty", "9<Enter><Paste><Esc>", false, true},
    // a protected cell among the targets: nothing written
    {"protected", kTable, "<Right><Right>/cpu<Left><Left>/tgpe<Paste>", true, true},
    {"protected_all_unprotected", "1\t2", "/cpu<Right>/cpu<Left>/tgpe<Paste>", false, true},
    // past the last row or column: nothing written
    {"past_last_row", "1\n2\n3", "<F5>B511;1<Enter><Paste>", true, true},
    {"past_last_column", "1\t2", "<F5>SR1;1<Enter><Paste>", true, true},
    {"last_row_fits", "1\n2", "<F5>B511;1<Enter><Paste>", false, true},
    // a hundred thousand lines: refused at the first field past the edge
    {"many_lines_past_last_row", std::string(100000, '\n') + "x", "<Paste>", true, true},
    // a field longer than an entry is cut, and the status line says so
    {"long_field", std::string(300, 'z') + "\tok", "<Paste>", true, true},
    // a character the character set lacks is left out, with a note
    {"refused_character", "caf\xc3\xa9 \xe2\x82\xac 5", "<Paste>", true, true},
    // in the entry editor and in a prompt: the first line is typed
    {"into_entry", "def\tg\r\nsecond line", "abc<Paste><Enter>", false, true},
    {"into_entry_shown", "def\tg\r\nsecond line", "abc<Paste>", true, false},
    {"into_goto_prompt", "C3;1\r\n", "<F5><Paste><Enter>9<Enter>", false, true},
    // a formula of 10,000 parentheses typed by a paste: cut to an entry,
    // then refused for its depth with the editor left open where it failed
    {"ten_thousand_parentheses", std::string(10000, '('), "=<Paste>", true, false},
    {"ten_thousand_parentheses_refused", std::string(10000, '('), "=<Paste><Enter>", true, false},
    {"ten_thousand_parentheses_editor_open", std::string(10000, '('), "=<Paste><Enter><Esc>", true, true},
    // at the ready state such a field is kept as a label
    {"ten_thousand_parentheses_cell", "=" + std::string(10000, '('), "<Paste>", true, true},
    // a menu passes a paste over and goes on with the keys after it
    {"menu_passes_over", "x\ty", "/<Paste><Esc>7<Enter>", false, true},
    // in a view other than the front one, down and right as it shows them
    {"side_view", kTable, "/tvr<Paste>", false, true},
};

class PasteRuns : public testing::TestWithParam<PasteRun> {};

TEST_P(PasteRuns, MatchTheirGoldenFiles) {
  const PasteRun& run = GetParam();
  const e2e::ScratchFolder scratch(std::string("paste_") + run.name);
  const fs::path paste = scratch.Path() / "paste.txt";
  std::ofstream(paste, std::ios::binary) << run.text;
  ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--paste-file", paste.string(), "--keys", run.keys,
                                             "--screen-out", "screen.txt", "--cells-out", "cells.txt"}),
            0);
  const std::string golden = std::string("paste_") + run.name;
  if (run.screen) e2e::CompareWithGolden(scratch.Path() / "screen.txt", golden + ".screen");
  if (run.cells) e2e::CompareWithGolden(scratch.Path() / "cells.txt", golden + ".cells");
}

INSTANTIATE_TEST_SUITE_P(Paste, PasteRuns, testing::ValuesIn(kPasteRuns),
                         [](const testing::TestParamInfo<PasteRun>& param_info) { return param_info.param.name; });

// Each <Paste> takes the next paste file; a paste over 16 MiB is refused
// whole with its error; a paste key without a file pastes nothing.
TEST(PasteFiles, EachPasteTakesTheNextFileAndATooLargeOneIsRefused) {
  const e2e::ScratchFolder scratch("paste_files");
  std::ofstream(scratch.Path() / "first.txt", std::ios::binary) << "first";
  std::ofstream(scratch.Path() / "huge.txt", std::ios::binary) << std::string(16 * 1024 * 1024 + 1, 'h');
  std::ofstream(scratch.Path() / "third.txt", std::ios::binary) << "third";
  ASSERT_EQ(e2e::RunProgram(scratch.Path(),
                            {"--headless", "--paste-file", "first.txt", "--paste-file", "huge.txt", "--paste-file",
                             "third.txt", "--keys", "<Paste><Down><Paste><Esc><Down><Paste><Down><Paste><Down><Paste>",
                             "--screen-out", "screen.txt", "--cells-out", "cells.txt"}),
            0);
  e2e::CompareWithGolden(scratch.Path() / "cells.txt", "paste_files.cells");
  ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--paste-file", "huge.txt", "--keys", "<Paste>",
                                             "--screen-out", "screen.txt"}),
            0);
  e2e::CompareWithGolden(scratch.Path() / "screen.txt", "paste_too_large.screen");
  EXPECT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--paste-file", "missing.txt"}), 2);
}

}  // namespace
