// Graphs defined through the menus of the real program, headless: each
// graph type shown on the whole screen (golden screens) and saved as SVG
// (golden SVG files), with labels, legends, negative values, an error cell;
// the graph that cannot be drawn; named graphs; the batch conversion of a
// worksheet's graph to SVG, PNG and PDF.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/golden_run.h"
#include "tests/e2e/graph_keys.h"
#include "tests/e2e/run_program.h"

namespace e2e {
namespace {

struct GraphRun {
  const char* name;  // golden/<name>.screen and golden/<name>.svg
  const char* keys;  // from the start to the ready state with the graph defined
};

const GraphRun kGraphs[] = {
    {"graph_line", REGIONS "/gtl<Esc>" RANGES LEGENDS READY},
    {"graph_bar_labels_grids",
     REGIONS "/gtb<Esc>" RANGES "sTSales 2026<Enter>2by region<Enter>L<Left><Left>GGGYUnits<Enter>XRegion<Enter><Esc>"
             READY},
    {"graph_stacked_alternate", REGIONS "/gts<Esc>" RANGES LEGENDS "sA<Esc>" READY},
    {"graph_xy", POINTS "/gtx<Esc>rxA1..A5<Enter>aB1..B5<Enter><Esc>sL<Left><Left><Esc>" READY},
    // The X axis from 2 to 6: the points at 1, 8 and 10 are left out, the
    // lines towards them end at the edges.
    {"graph_xy_manual_x",
     POINTS "/gtx<Esc>rxA1..A5<Enter>aB1..B5<Enter><Esc>oxm2<Enter>6<Enter><Esc><Esc>sL<Left><Left><Esc>" READY},
    {"graph_pie", REGIONS "5<Up><Up>/gtp<Esc>rxA1..A4<Enter>aB1..B4<Enter><Esc>sTShares<Enter>PP<Esc>" READY},
    {"graph_error_cell", REGIONS "<Up><Up><Left>=1/0<Enter>/gtb<Esc>" RANGES READY},
    // Blue as the main color, the A range hatched, the title in Roman2, the
    // Y axis from -50 to 200.
    {"graph_options", REGIONS "/gtb<Esc>" RANGES "ocHBfACnACsm-50<Enter>200<Enter><Esc><Esc>sTStyled<Enter><Esc>" READY},
};

class GraphView : public ::testing::TestWithParam<GraphRun> {
 protected:
  ScratchFolder scratch_{std::string("e2e_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

std::string GraphName(const ::testing::TestParamInfo<GraphRun>& info) { return info.param.name; }

// F10 at the ready state shows the graph; the keys end while it is shown.
TEST_P(GraphView, ShownOnTheWholeScreen) {
  const std::string keys = std::string(GetParam().keys) + "<F10>";
  ASSERT_EQ(RunProgram(folder_, {"--headless", "--keys", keys, "--screen-out", "screen.txt"}), 0);
  CompareWithGolden(folder_ / "screen.txt", std::string(GetParam().name) + ".screen");
}

TEST_P(GraphView, SavedAsSvg) {
  const std::string keys = std::string(GetParam().keys) + "/gwgraph<Enter>";
  ASSERT_EQ(RunProgram(folder_, {"--headless", "--keys", keys, "--screen-out", "screen.txt"}), 0);
  ASSERT_TRUE(fs::exists(folder_ / "graph.SVG")) << "a name without an extension is saved as SVG";
  CompareWithGolden(folder_ / "graph.SVG", std::string(GetParam().name) + ".svg");
  EXPECT_NE(ReadFile(folder_ / "screen.txt").find("Graph saved as graph.SVG"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Types, GraphView, ::testing::ValuesIn(kGraphs), GraphName);

// The screens of the graph commands themselves.
const KeyRun kGraphScreens[] = {
    // A range of empty cells: a clear message, nothing drawn.
    {"graph_empty_range", REGIONS "/graE1..E4<Enter><Esc>v", "", true, false},
    {"graph_no_ranges_f10", "<F10>", "", true, false},
    {"graph_pie_without_positive_values", "-1<Down>-2<Down>/gtp<Esc>raA1..A2<Enter><Esc>v", "", true, false},
    {"graph_settings_dialog", REGIONS "/gsTSales<Enter>G", "", true, false},
    {"graph_dialog_f10_shows_it", REGIONS "/gtb<Esc>" RANGES "sTSales<Enter><F10>", "", true, false},
    // A key ends the view: the menu is back as it was.
    {"graph_view_any_key_returns", REGIONS "/gtb<Esc>" RANGES "vx", "", true, false},
    {"graph_colours_list", "/goc", "", true, false},
    // The long screen: the graph takes all 50 lines.
    {"graph_bar_50_lines", REGIONS "/gtb<Esc>" RANGES "v", "--lines 50", true, false},
    {"graph_manual_scale_refused", REGIONS "/gosm50<Enter>10<Enter>", "", true, false},
    {"graph_manual_x_scale_refused", POINTS "/goxm6<Enter>6<Enter>", "", true, false},
    // Named graphs: a line kept as LINES, the current graph cleared, LINES
    // used again and shown.
    {"graph_named_use", REGIONS "/gtl<Esc>" RANGES "ncLines<Enter><Esc>cy" "nulines<Enter><Esc>v", "", true, false},
    {"graph_named_unknown", "/gnunone<Enter>", "", true, false},
    {"graph_write_other_extension", REGIONS "/gtb<Esc>" RANGES "wg.gif<Enter>", "", true, false},
};

INSTANTIATE_TEST_SUITE_P(Graph, HeadlessRun, ::testing::ValuesIn(kGraphScreens), RunName);

// Saving over a file that exists asks "File exists": Cancel (and Esc) keeps
// the file, Replace writes the graph over it.
TEST(GraphWrite, AnExistingFileIsReplacedOnlyAfterReplace) {
  struct Case {
    const char* answer;
    bool replaced;
  };
  for (const Case& c : {Case{"c", false}, Case{"<Esc>", false}, Case{"r", true}}) {
    const ScratchFolder scratch("e2e_graph_write_exists");
    const fs::path file = scratch.Path() / "old.svg";
    std::ofstream(file) << "kept";
    const std::string keys = REGIONS "/gtb<Esc>" RANGES "wold.svg<Enter>" + std::string(c.answer);
    ASSERT_EQ(RunProgram(scratch.Path(), {"--headless", "--keys", keys, "--screen-out", "screen.txt"}), 0);
    EXPECT_EQ(ReadFile(file) == "kept", !c.replaced) << c.answer;
    if (c.replaced) {
      EXPECT_NE(ReadFile(file).find("<svg"), std::string::npos);
    } else {
      EXPECT_EQ(ReadFile(scratch.Path() / "screen.txt").find("Graph saved"), std::string::npos) << c.answer;
    }
  }
}

// A worksheet saved with two named graphs, converted from the shell.
class GraphConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string keys = REGIONS "/gtb<Esc>" RANGES "ncBARS<Enter><Esc>tp<Esc>ncPIE<Enter><Esc>" READY
                                     "/fstbook<Enter>";
    ASSERT_EQ(RunProgram(folder_, {"--headless", "--keys", keys}), 0);
    ASSERT_TRUE(fs::exists(folder_ / "book.TBS"));
  }
  // Runs tblite --convert book.TBS with `arguments`; standard error goes to
  // stderr.txt. The exit status.
  int Convert(const std::vector<std::string>& arguments) {
    std::string command = "cd '" + folder_.string() + "' && '" + TBLITE_BIN_DIR + "/tblite' --convert book.TBS";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ScratchFolder scratch_{"e2e_graph_convert"};
  fs::path folder_ = scratch_.Path();
};

TEST_F(GraphConvert, NamedGraphAsSvgMatchesTheMenusSave) {
  ASSERT_EQ(Convert({"bars.svg", "--graph", "bars"}), 0) << ReadFile(folder_ / "stderr.txt");
  CompareWithGolden(folder_ / "bars.svg", "graph_convert_bars.svg");
  // The current graph (the pie, last made current) without --graph.
  ASSERT_EQ(Convert({"current.svg"}), 0);
  ASSERT_EQ(Convert({"pie.svg", "--graph", "PIE"}), 0);
  EXPECT_EQ(ReadFile(folder_ / "current.svg"), ReadFile(folder_ / "pie.svg"));
}

TEST_F(GraphConvert, PngAndPdfAreWrittenWhole) {
  ASSERT_EQ(Convert({"bars.png", "--graph", "BARS"}), 0);
  const std::string png = ReadFile(folder_ / "bars.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Width and height in the header chunk, big-endian: 800 by 600.
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\x20\0\0\x02\x58", 8));
  ASSERT_EQ(Convert({"bars.pdf", "--graph", "BARS"}), 0);
  const fs::path info = folder_ / "pdfinfo.txt";
  ASSERT_EQ(std::system(("pdfinfo '" + (folder_ / "bars.pdf").string() + "' > '" + info.string() + "'").c_str()), 0);
  // pdfinfo pads its fields with blanks: one blank between words.
  std::string text;
  for (char c : ReadFile(info))
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  EXPECT_NE(text.find("Pages: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("800 x 600 pts"), std::string::npos) << text;
}

TEST_F(GraphConvert, RefusalsLeaveNoFile) {
  struct Case {
    std::vector<std::string> arguments;
    const char* output;
    const char* message;
  };
  const Case cases[] = {
      {{"x.svg", "--graph", "NONE"}, "x.svg", "Graph Not Found"},
      {{"x.csv", "--graph", "BARS"}, "x.csv", "--graph writes a .SVG, .PNG or .PDF file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(c.arguments), 1) << c.output;
    EXPECT_FALSE(fs::exists(folder_ / c.output)) << c.output;
    EXPECT_NE(ReadFile(folder_ / "stderr.txt").find(c.message), std::string::npos) << ReadFile(folder_ / "stderr.txt");
  }
}

// The drawing library is loaded only for PNG and PDF: a program whose
// library folder holds none still starts and writes SVG, and refuses PNG and
// PDF with error 126, leaving no file.
TEST_F(GraphConvert, WithoutTheDrawingLibraryOnlySvgIsWritten) {
  const fs::path alone = folder_ / "alone" / "bin";
  fs::create_directories(alone);
  fs::copy_file(fs::path(TBLITE_BIN_DIR) / "tblite", alone / "tblite");
  for (const char* record : {"TBLITE.HLP", "TBLITE.ERR"}) fs::copy_file(fs::path(TBLITE_BIN_DIR) / record, alone / record);
  const auto convert = [&](const std::string& output) {
    const std::string command = "cd '" + folder_.string() + "' && '" + (alone / "tblite").string() +
                                "' --convert book.TBS '" + output + "' --graph BARS 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(convert("bars.svg"), 0) << ReadFile(folder_ / "stderr.txt");
  CompareWithGolden(folder_ / "bars.svg", "graph_convert_bars.svg");
  for (const char* output : {"bars.png", "bars.pdf"}) {
    EXPECT_EQ(convert(output), 1) << output;
    EXPECT_FALSE(fs::exists(folder_ / output)) << output;
    EXPECT_NE(ReadFile(folder_ / "stderr.txt").find("Graph Not Drawn"), std::string::npos)
        << ReadFile(folder_ / "stderr.txt");
  }
}

}  // namespace
}  // namespace e2e
