// Import and export through the real program, headless: the File Import and
// File Export items, the Esc rule of the export's block prompt, the file
// list's F4, the report window and its saved copy. Each case writes its
// input files into an empty folder, runs the program once with its keys and
// compares the screen and cell listing with golden/exchange_<name>.*, and
// the files the run wrote with what the case expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

namespace fs = std::filesystem;

struct ExchangeRun {
  const char* name;
  std::vector<std::pair<const char*, std::string>> inputs;   // file, contents
  const char* keys;
  bool screen;
  bool cells;
  std::vector<std::pair<const char*, std::string>> outputs;  // file, expected contents
};

const std::string kMixedCsv =
    "Item,Qty,Price,Total\r\n"
    "Widget,3,1.25,=B2*C2\r\n"
    "\"Gadget, large\",-4,2.5,=B3*C3\r\n"
    ",,,=SUM(D2:D3)\r\n";

const ExchangeRun kRuns[] = {
    // Cells land at the cell pointer, formulas are translated and calculated.
    {"import_csv", {{"data.csv", kMixedCsv}}, "<Right><Down>/fiadata.csv<Enter>", true, true, {}},
    // A formula without an equivalent and a character code page 437 lacks:
    // the report window lists both.
    {"import_report", {{"odd.csv", "=INT(2.5),\xE2\x82\xAC" "9\n"}}, "/fiaodd.csv<Enter>", true, true, {}},
    // S saves the report; Esc closes the window.
    {"import_report_saved",
     {{"odd.csv", "=INT(2.5)\n"}},
     "/fiaodd.csv<Enter>sreport.txt<Enter><Esc>",
     true,
     false,
     {{"report.txt", "cell A1;1: formula kept as a label: the function INT with 1 argument(s) has no equivalent here\n"}}},
    // The block pointed at the range prompt, then the file name.
    {"export_csv",
     {},
     "1.5<Enter><Right>\"a, b<Enter><Down>=A1*2<Enter><Home>/fea.<Right><Down><Enter>out.csv<Enter>",
     false,
     false,
     {{"out.csv", "1.5,\"a, b\"\r\n,3\r\n"}}},
    // Esc at the range prompt exports the current cell alone.
    {"export_esc_keeps_the_current_cell",
     {},
     "7<Enter><Down>8<Enter><Up>/fea<Esc>one.prn<Enter>",
     false,
     false,
     {{"one.prn", "       7\n"}}},
    // A name without an extension is written as PRN.
    {"export_prn_by_default",
     {},
     "Total<Enter><Right>12.5<Enter><Left>/fea.<Right><Enter>sheet<Enter>",
     false,
     false,
     {{"sheet.PRN", "Total        12.5\n"}}},
    // F4 in the file list imports the picked file by its extension.
    {"file_list_imports_with_f4", {{"data.csv", kMixedCsv}}, "<^F6>*.csv<Enter><F4>", true, true, {}},
    // A type this version cannot read says so; nothing changes.
    {"import_dbase_unreadable", {{"table.dbf", "x"}}, "5<Enter><^F6>*.dbf<Enter><F4>", true, true, {}},
    // A 1-2-3 file of another writer in at the pointer: the report lists
    // what has no counterpart here.
    {"import_lotus",
     {{"probe.wk1", e2e::ReadFile(fs::path(TBLITE_SOURCE_DIR) / "tests/exchange/lotus_samples/formula_ops.wk1")}},
     "<Right>/fi1probe.wk1<Enter>",
     true,
     true,
     {}},
    // A block as WK1 (the report says which page), read back beside it.
    {"lotus_export_then_import",
     {},
     "4<Enter><Right>=A1*2+1<Enter><Right>\"ab<Enter><Home>/fe1w.<Right><Right><Enter>pair<Enter><Esc>"
     "<Down><Down>/fi1pair.wk1<Enter>",
     false,
     true,
     {}},
    // Export over an existing file asks "File exists" as a save does: Cancel
    // and Esc write nothing, Replace writes over it, Backup keeps the old
    // file as .BAK first; the Tierbook item asks too.
    {"export_over_file_asks", {{"out.csv", "old\r\n"}}, "1.5<Enter>/fea<Enter>out.csv<Enter>", true, false, {}},
    {"export_over_file_cancel",
     {{"out.csv", "old\r\n"}},
     "1.5<Enter>/fea<Enter>out.csv<Enter>c",
     false,
     false,
     {{"out.csv", "old\r\n"}}},
    {"export_over_file_esc",
     {{"out.csv", "old\r\n"}},
     "1.5<Enter>/fea<Enter>out.csv<Enter><Esc>",
     true,
     false,
     {{"out.csv", "old\r\n"}}},
    {"export_over_file_replace",
     {{"out.csv", "old\r\n"}},
     "1.5<Enter>/fea<Enter>OUT.CSV<Enter>r",
     false,
     false,
     {{"out.csv", "1.5\r\n"}}},
    {"export_over_file_backup",
     {{"out.csv", "old\r\n"}},
     "1.5<Enter>/fea<Enter>out.csv<Enter>b",
     false,
     false,
     {{"out.csv", "1.5\r\n"}, {"out.BAK", "old\r\n"}}},
    {"tierbook_export_over_file_cancel",
     {{"whole.TBS", "keep"}},
     "4<Enter>/fetwhole<Enter>c",
     false,
     false,
     {{"whole.TBS", "keep"}}},
    // The whole worksheet through the Tierbook items, read back at the pointer.
    {"tierbook_export_then_import",
     {},
     "4<Enter><Right>=A1+1<Enter>/fetwhole<Enter><Down><Down>/fitwhole<Enter>",
     false,
     true,
     {}},
};

class ExchangeRuns : public testing::TestWithParam<ExchangeRun> {
 protected:
  e2e::ScratchFolder scratch_{std::string("e2e_exchange_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

TEST_P(ExchangeRuns, MatchesItsGoldenFiles) {
  const ExchangeRun& run = GetParam();
  for (const auto& [file, contents] : run.inputs) std::ofstream(folder_ / file, std::ios::binary) << contents;
  ASSERT_EQ(e2e::RunProgram(folder_, {"--headless", "--keys", run.keys, "--screen-out", "screen.txt", "--cells-out",
                                      "cells.txt"}),
            0);
  const std::string base = std::string("exchange_") + run.name;
  if (run.screen) e2e::CompareWithGolden(folder_ / "screen.txt", base + ".screen");
  if (run.cells) e2e::CompareWithGolden(folder_ / "cells.txt", base + ".cells");
  for (const auto& [file, expected] : run.outputs) {
    ASSERT_TRUE(fs::exists(folder_ / file)) << file;
    EXPECT_EQ(e2e::ReadFile(folder_ / file), expected) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeRuns, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<ExchangeRun>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
