// Printing through the real program, headless, from the menus: a block with
// borders, header and footer to a file, to the printer through a fake "lp"
// found on PATH (one that keeps what it reads, one that fails), to a PDF,
// and to the screen; the settings dialog and the printer setup editor. Each
// case types a small table, runs the program once and compares its screen
// and the files it wrote with golden/print_<name>.*.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

namespace fs = std::filesystem;

// A table in A1..C4 and the print block A2..C4 with column A and row 1 as
// borders.
constexpr const char* kTable =
    "Item<Right>\"Qty<Right>\"Price<Enter><Home><Down>"
    "Nuts<Right>12<Right>0.5<Enter><Home><Down><Down>"
    "Bolts<Right>7<Right>1.25<Enter><Home><Down><Down><Down>"
    "Total<Right>=B2+B3<Right>=C2*B2+C3*B3<Enter><Home>"
    "/pbB2..C4<Enter>"
    "ocA1..A4<Enter>"
    "rA1..C1<Enter><Esc>";
// Settings: header with the page number and date, footer, 12 lines a page.
constexpr const char* kSettings = "sHInventory|Page #|@<Enter>FEnd of page #<Enter>P<End><BkSp><BkSp>12<Enter><Esc>";

struct PrintRun {
  const char* name;
  std::string keys;
  const char* lp_script;  // a fake lp put first on PATH, "" for none
  bool screen;
  std::vector<const char*> golden_files;  // files the run writes, compared with golden/print_<name>.<file>
};

const PrintRun kRuns[] = {
    // Output File: the name asked for, the pages written to it.
    {"to_file", std::string(kTable) + kSettings + "sO<Esc>gstock.prn<Enter>", "", true, {"stock.prn"}},
    // Output Printer (the default): the fake lp reads the pages.
    {"to_lp", std::string(kTable) + kSettings + "g<Esc>", "cat > lp.out", false, {"lp.out"}},
    // The printer command fails: the error box says so, nothing is lost.
    {"lp_fails", std::string(kTable) + kSettings + "g", "cat > /dev/null; exit 1", true, {}},
    // The settings dialog with its values.
    {"settings_dialog", std::string(kTable) + kSettings + "s", "", true, {}},
    // Preview on the screen.
    {"preview", std::string(kTable) + kSettings + "v", "", true, {}},
    // The settings, the print block and the borders are kept with the
    // worksheet: saved, erased, retrieved and previewed.
    {"kept_with_the_worksheet",
     std::string(kTable) + kSettings + "<Esc><Esc>/fststock<Enter>/tety/frstock<Enter>/pv", "", true, {}},
    // Output Formula (three steps on from Printer): Go shows the pages on
    // the screen with each formula in place of its result.
    {"formulas", std::string(kTable) + kSettings + "sOOO<Esc>g", "", true, {}},
    // Contents mode to a file: one line per cell.
    {"contents_to_file", std::string(kTable) + "sMO<Esc>gcells.prn<Enter>", "", false, {"cells.prn"}},
};

class PrintRuns : public testing::TestWithParam<PrintRun> {
 protected:
  e2e::ScratchFolder scratch_{std::string("e2e_print_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

TEST_P(PrintRuns, MatchesItsGoldenFiles) {
  const PrintRun& run = GetParam();
  e2e::Environment environment{{"TBLITE_LPT1", ""}, {"TBLITE_LPT2", ""}};
  if (*run.lp_script) {
    fs::create_directories(folder_ / "bin");
    std::ofstream(folder_ / "bin" / "lp") << "#!/bin/sh\n" << run.lp_script << "\n";
    fs::permissions(folder_ / "bin" / "lp", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    environment.emplace_back("PATH", (folder_ / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
  }
  ASSERT_EQ(e2e::RunProgramFile(fs::path(TBLITE_BIN_DIR) / "tblite", folder_,
                                {"--headless", "--keys", run.keys, "--screen-out", "screen.txt", "--cells-out",
                                 "cells.txt"},
                                environment, 30),
            0);
  const std::string base = std::string("print_") + run.name;
  if (run.screen) e2e::CompareWithGolden(folder_ / "screen.txt", base + ".screen");
  for (const char* file : run.golden_files) {
    ASSERT_TRUE(fs::exists(folder_ / file)) << file;
    e2e::CompareWithGolden(folder_ / file, base + "." + file);
  }
}

INSTANTIATE_TEST_SUITE_P(Print, PrintRuns, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<PrintRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The same print as a PDF: its pages read back as text by pdftotext.
TEST(PrintPdf, PagesReadBackAsText) {
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  e2e::ScratchFolder scratch("e2e_print_pdf");
  const fs::path folder = scratch.Path();
  ASSERT_EQ(e2e::RunProgram(folder, {"--headless", "--keys", std::string(kTable) + kSettings + "sO<Esc>gstock.pdf<Enter>"}),
            0);
  ASSERT_TRUE(fs::exists(folder / "stock.pdf"));
  const std::string command = "pdftotext -layout '" + (folder / "stock.pdf").string() + "' '" +
                              (folder / "stock.txt").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::istringstream text(e2e::ReadFile(folder / "stock.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    std::istringstream words(line);
    std::string joined;
    for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  const std::vector<std::string> expected{"Inventory Page 1 22-Dec-26", "Item Qty Price", "Nuts 12 0.5",
                                          "Bolts 7 1.25", "Total 19 14.75", "End of page 1"};
  EXPECT_EQ(lines, expected);
}

// The printer setup editor: a setup name with its setup string, the LPT1
// command, LPT2 switched to a file, a translation; Esc saves TBLITE.SET in
// the user directory, and the next print uses it.
TEST(PrinterSetup, EditorSavesTheRecordAndThePrintUsesIt) {
  e2e::ScratchFolder scratch("e2e_print_setup");
  const fs::path folder = scratch.Path();
  const std::string keys =
      "Bold<Enter>/pbA1<Enter>"
      "p<Enter>BOLD<Enter>\\027E<Enter>"                // setup name A and its string
      "<Home><Up><Up><Up>"                                // LPT1 (from A upwards, wrapping)
      "<Enter>./lp -x<Enter>"                             // LPT1's command
      "<Down> <Enter>lpt2.txt<Enter>"                     // LPT2: a file
      "<End><Enter>111=48<Enter>";                        // 'o' sent as '0'
  ASSERT_EQ(e2e::RunProgramFile(fs::path(TBLITE_BIN_DIR) / "tblite", folder,
                                {"-U" + folder.string(), "--headless", "--keys", keys, "--screen-out", "screen.txt"},
                                {{"TBLITE_LPT1", ""}, {"TBLITE_LPT2", ""}}, 30),
            0);
  e2e::CompareWithGolden(folder / "screen.txt", "print_setup_editor.screen");
  EXPECT_FALSE(fs::exists(folder / "TBLITE.SET")) << "keys that ran out save nothing";
  // Esc saves; then Go prints through LPT1's command to a script that keeps
  // its arguments and input.
  std::ofstream(folder / "lp") << "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\ncat > \"$(dirname \"$0\")/lp.out\"\n";
  fs::permissions(folder / "lp", fs::perms::owner_all);
  ASSERT_EQ(e2e::RunProgramFile(fs::path(TBLITE_BIN_DIR) / "tblite", folder,
                                {"-U" + folder.string(), "--headless", "--keys", keys + "<Esc>g"},
                                {{"TBLITE_LPT1", ""}, {"TBLITE_LPT2", ""}}, 30),
            0);
  const std::string record = e2e::ReadFile(folder / "TBLITE.SET");
  ASSERT_EQ(record.size(), 1455u);
  EXPECT_EQ(record.substr(287, 5), "\x04" "BOLD");
  EXPECT_EQ(record.substr(463, 6), "\x05\\027E");
  EXPECT_EQ(record[31 + 'o'], '0');
  EXPECT_EQ(record[1119 + 162], '\x01') << "LPT2 is a file";
  EXPECT_EQ(e2e::ReadFile(folder / "args"), "-x\n");
  const std::string printed = e2e::ReadFile(folder / "lp.out");
  EXPECT_NE(printed.find("\x1b" "EB0ld"), std::string::npos) << printed;
}

}  // namespace
