// Printing a graph through the real program, headless, from the Graph
// menu's Print with the print settings of the Print menu: to a text file
// and a PDF file, to the printer through a fake "lp" found on PATH (one
// that keeps what it reads, one that fails), to a file named for the
// printer port, to the screen, and on a page too small for it. Each case
// compares the screen and the files the run wrote with golden/<name>.*.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"
#include "tests/e2e/graph_keys.h"

namespace e2e {
namespace {

// A bar graph of the regions with a title, back at the ready state (the
// settings dialog closes the menus).
#define BARS REGIONS "/gtb<Esc>" RANGES LEGENDS "sTRegions<Enter><Esc>"
// The print settings' Output from Printer to File, and on to Display.
#define OUTPUT_FILE "/psO<Esc><Esc><Esc>"
#define OUTPUT_DISPLAY "/psOO<Esc><Esc><Esc>"

struct GraphPrintRun {
  const char* name;
  const char* keys;
  const char* lp_script;  // a fake lp put first on PATH, "" for none
  const char* port_file;  // the file TBLITE_LPT1 names, "" for none
  bool screen;
  std::vector<const char*> golden_files;  // compared with golden/<name>.<file>
};

const GraphPrintRun kRuns[] = {
    // A name without an extension: the graph in characters, as text.
    {"graph_print_text_file", BARS OUTPUT_FILE "/gpsales<Enter>" READY, "", "", true, {"sales.PRN"}},
    // The printer is the port's command: it reads a PDF page.
    {"graph_print_lp", BARS "/gp" READY, "cat > lp.out", "", true, {}},
    // The command fails: the print module's error, nothing lost.
    {"graph_print_lp_fails", BARS "/gp", "cat > /dev/null; exit 1", "", true, {}},
    // A file named for the port gets the characters as the printer would.
    {"graph_print_port_file", BARS "/gp", "", "lpt1.txt", false, {"lpt1.txt"}},
    // Output Display shows the graph on the screen.
    {"graph_print_display", BARS OUTPUT_DISPLAY "/gp", "", "", true, {}},
    // A page of 10 lines leaves 6 between the margins: too few.
    {"graph_print_page_too_small", BARS "/psP<End><BkSp><BkSp>10<Enter><Esc><Esc><Esc>/gp", "", "", true, {}},
    // F1 at the file prompt opens the page of the graph's print file.
    {"graph_print_file_help", BARS OUTPUT_FILE "/gp<F1>", "", "", true, {}},
    // A graph without data asks for no file name.
    {"graph_print_no_data", OUTPUT_FILE "/graE1..E4<Enter><Esc>p", "", "", true, {}},
};

class GraphPrintRuns : public testing::TestWithParam<GraphPrintRun> {
 protected:
  // Runs the program with the case's keys, a fake lp when it has one and
  // never the machine's own printer.
  void Run(const std::string& keys) {
    const GraphPrintRun& run = GetParam();
    Environment environment{{"TBLITE_LPT1", run.port_file}, {"TBLITE_LPT2", ""}};
    fs::create_directories(folder_ / "bin");
    std::ofstream(folder_ / "bin" / "lp") << "#!/bin/sh\n" << (*run.lp_script ? run.lp_script : "exit 1") << "\n";
    fs::permissions(folder_ / "bin" / "lp", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    environment.emplace_back("PATH", (folder_ / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    ASSERT_EQ(RunProgramFile(fs::path(TBLITE_BIN_DIR) / "tblite", folder_,
                             {"--headless", "--keys", keys, "--screen-out", "screen.txt"}, environment, 30),
              0);
  }

  ScratchFolder scratch_{std::string("e2e_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

TEST_P(GraphPrintRuns, MatchesItsGoldenFiles) {
  const GraphPrintRun& run = GetParam();
  Run(run.keys);
  if (run.screen) CompareWithGolden(folder_ / "screen.txt", std::string(run.name) + ".screen");
  for (const char* file : run.golden_files) {
    ASSERT_TRUE(fs::exists(folder_ / file)) << file;
    CompareWithGolden(folder_ / file, std::string(run.name) + "." + file);
  }
  if (std::string(run.name) == "graph_print_lp") {
    EXPECT_EQ(ReadFile(folder_ / "lp.out").substr(0, 5), "%PDF-") << "lp reads a PDF document";
  }
}

INSTANTIATE_TEST_SUITE_P(Graph, GraphPrintRuns, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<GraphPrintRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

// The fields of pdfinfo's report, one blank between words.
std::string PdfInfo(const fs::path& pdf, const fs::path& folder) {
  const fs::path info = folder / "pdfinfo.txt";
  if (std::system(("pdfinfo '" + pdf.string() + "' > '" + info.string() + "' 2>&1").c_str()) != 0) return {};
  std::string text;
  for (char c : ReadFile(info))
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  return text;
}

// The words of a PDF's text as pdftotext reads them, one blank apart.
std::string PdfWords(const fs::path& pdf, const fs::path& folder) {
  const fs::path text_file = folder / "pdftext.txt";
  if (std::system(("pdftotext '" + pdf.string() + "' '" + text_file.string() + "'").c_str()) != 0) return {};
  std::string words;
  for (const std::string& word : Words(ReadFile(text_file))) words += (words.empty() ? "" : " ") + word;
  return words;
}

// The PDF page of a print to a .PDF file and of a print through lp: one
// letter page (66 lines of six to the inch) with the graph's texts on it.
TEST(GraphPrintPdf, ThePageReadsBackWithItsTexts) {
  if (std::system("command -v pdfinfo > /dev/null 2>&1 && command -v pdftotext > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils are not installed";
  for (const bool through_lp : {false, true}) {
    ScratchFolder scratch(through_lp ? "e2e_graph_print_pdf_lp" : "e2e_graph_print_pdf");
    const fs::path folder = scratch.Path();
    Environment environment{{"TBLITE_LPT1", ""}, {"TBLITE_LPT2", ""}};
    fs::create_directories(folder / "bin");
    std::ofstream(folder / "bin" / "lp") << "#!/bin/sh\ncat > lp.pdf\n";
    fs::permissions(folder / "bin" / "lp", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    environment.emplace_back("PATH", (folder / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    const std::string keys = through_lp ? BARS "/gp" : BARS OUTPUT_FILE "/gpsales.pdf<Enter>";
    ASSERT_EQ(RunProgramFile(fs::path(TBLITE_BIN_DIR) / "tblite", folder, {"--headless", "--keys", keys}, environment,
                             30),
              0);
    const fs::path pdf = folder / (through_lp ? "lp.pdf" : "sales.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;
    const std::string info = PdfInfo(pdf, folder);
    EXPECT_NE(info.find("Pages: 1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
    const std::string words = PdfWords(pdf, folder);
    for (const char* text : {"Regions", "North", "West", "Sales", "Costs"})
      EXPECT_NE(words.find(text), std::string::npos) << text << " in: " << words;
  }
}

}  // namespace
}  // namespace e2e
