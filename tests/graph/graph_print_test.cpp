// Printing a graph from a program state: the page's measures from the print
// settings, the text-cell page, the PDF page, and the printer device (a
// file named for the port, a command that fails or is missing). A print
// that fails changes nothing and writes nothing.
#include "frame/modules/graph/graph_print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/modules/graph/graph_data.h"
#include "frame/modules/print/print_module.h"
#include "frame/modules/print/print_setup_extras.h"
#include "frame/modules/print/print_words.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"

namespace graph {
namespace {

namespace fs = std::filesystem;

class PrintTest : public testing::Test {
 protected:
  PrintTest() : state(console) {
    // Four regions in A1..A4, their numbers in B1..B4: a bar graph.
    const char* regions[] = {"'North", "'South", "'East", "'West"};
    const int values[] = {120, 80, -30, 45};
    for (std::int16_t row = 0; row < 4; ++row) {
      state.worksheet.cells.StoreCell({0, row, 0}, model::CellRecord::Label(regions[row]).data());
      state.worksheet.cells.StoreCell({1, row, 0}, model::CellRecord::Number(real::Real::FromInt(values[row])).data());
    }
    settings.type = chart::GraphType::kBar;
    settings.defined[0] = settings.defined[1] = true;
    settings.ranges[0] = {{0, 0, 0}, {0, 3, 0}};
    settings.ranges[1] = {{1, 0, 0}, {1, 3, 0}};
    settings.style.title = "Sales";
    state.read_key = [](platform::KeyPair&) { return false; };
    // Only the print-setup record names the ports here.
    ::unsetenv("TBLITE_LPT1");
    ::unsetenv("TBLITE_LPT2");
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~PrintTest() override { fs::remove_all(folder); }

  void SetLayout(print::PrintOutput output) {
    layout.output = output;
    print::StoreLayout(state, layout);
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  platform::VirtualConsole console;
  modules::ProgramState state;
  modules::GraphSettings settings;
  print::PrintLayout layout;
  fs::path folder = fs::temp_directory_path() / ("tblite_graph_print_" + std::to_string(::getpid()));
};

// The graph takes the columns between the margins and three quarters of
// their width in height (a line is five thirds of a column high), less on a
// short page; too little room is refused.
TEST_F(PrintTest, TheTextPageTakesItsMeasuresFromTheMargins) {
  struct Case {
    int left, right, top, bottom, length;
    int error;
    std::size_t lines;
  };
  const Case cases[] = {
      {4, 76, 2, 2, 66, 0, 32},                             // the standard page: 72 columns
      {0, 40, 0, 0, 66, 0, 18},                             // 40 columns
      {4, 76, 2, 2, 20, 0, 16},                             // a short page: its 16 lines
      {10, 29, 2, 2, 66, kPageTooSmallForGraphError, 0},    // 19 columns
      {4, 76, 2, 3, 12, kPageTooSmallForGraphError, 0},     // 7 lines
  };
  for (const Case& c : cases) {
    layout.left_margin = c.left;
    layout.right_margin = c.right;
    layout.top_margin = c.top;
    layout.bottom_margin = c.bottom;
    layout.page_length = c.length;
    std::vector<std::string> lines;
    ASSERT_EQ(GraphTextPage(state, settings, layout, lines), c.error) << c.right - c.left;
    ASSERT_EQ(lines.size(), c.lines) << c.right - c.left;
    bool drawn = false;
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      drawn = true;
      const std::size_t margin = static_cast<std::size_t>(c.left);
      EXPECT_GT(line.size(), margin);
      EXPECT_EQ(line.substr(0, margin), std::string(margin, ' ')) << "the left margin is blank";
      EXPECT_LE(line.size(), static_cast<std::size_t>(c.right));
      EXPECT_NE(line.back(), ' ');
    }
    EXPECT_EQ(drawn, c.error == 0);
  }
}

TEST_F(PrintTest, TheTextPageIsInCharactersWithoutColours) {
  std::vector<std::string> lines;
  ASSERT_EQ(GraphTextPage(state, settings, layout, lines), 0);
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  EXPECT_NE(all.find("Sales"), std::string::npos);
  EXPECT_NE(all.find("North"), std::string::npos);
  EXPECT_NE(all.find('\xDB'), std::string::npos) << "the bars in full blocks";
  for (const char c : all) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  // A graph that cannot be drawn has no page.
  settings.ranges[1] = {{5, 0, 0}, {5, 3, 0}};
  EXPECT_EQ(GraphTextPage(state, settings, layout, lines), kNoDataError);
  EXPECT_TRUE(lines.empty());
}

TEST_F(PrintTest, ThePdfPageIsThePrintsPage) {
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(GraphPdfPage(state, settings, layout, bytes), 0);
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "%PDF-");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos) << "a letter page of 66 lines";
  layout.page_length = 7;
  EXPECT_EQ(GraphPdfPage(state, settings, layout, bytes), kPageTooSmallForGraphError);
  EXPECT_TRUE(bytes.empty());
}

// A file named for the port gets the text page as printed pages go to the
// printer: through the translation table, lines ending in CR LF, the page
// ended by a form feed (or blank lines to the page length).
TEST_F(PrintTest, APortsFileGetsTheTextPageAsThePrinterDoes) {
  const fs::path device = folder / "lpt1.txt";
  print::SetRecordTarget(state.print_setup, 1, print::PrinterTarget{print::TargetKind::kFile, device.string()});
  state.print_setup.bytes()[modules::kTranslationOffset + 0xDB] = '#';
  for (const bool form_feed : {true, false}) {
    fs::remove(device);
    layout.form_feed = form_feed;
    SetLayout(print::PrintOutput::kPrinter);
    ASSERT_EQ(PrintGraph(state, settings, GraphPrintHooks{}), 0);
    EXPECT_EQ(state.status_note, kPrintedNote);
    std::vector<std::string> lines;
    ASSERT_EQ(GraphTextPage(state, settings, layout, lines), 0);
    std::string expected = "\r\n\r\n";  // the top margin
    for (std::string line : lines) {
      for (char& c : line)
        if (c == '\xDB') c = '#';
      expected += line + "\r\n";
    }
    if (form_feed) {
      expected += "\f";
    } else {
      for (int n = layout.top_margin + static_cast<int>(lines.size()); n < layout.page_length; ++n) expected += "\r\n";
    }
    EXPECT_EQ(ReadFile(device), expected) << form_feed;
  }
}

// The device's faults are the print module's errors, and nothing changes.
TEST_F(PrintTest, APrinterThatFailsGivesTheDevicesErrorAndChangesNothing) {
  struct Case {
    print::PrinterTarget target;
    int error;
  };
  const Case cases[] = {
      {{print::TargetKind::kCommand, "sh -c \"cat > /dev/null; exit 1\""}, print::kPrinterFailedError},
      {{print::TargetKind::kCommand, "tblite-no-such-printer-command"}, print::kPrinterNotFoundError},
      {{print::TargetKind::kFile, (folder / "no" / "such" / "folder").string()}, print::kPrinterFileError},
  };
  SetLayout(print::PrintOutput::kPrinter);
  for (const Case& c : cases) {
    print::SetRecordTarget(state.print_setup, 1, c.target);
    const auto module_data = state.module_data;
    state.worksheet.modified = false;
    state.status_note.clear();
    bool before_printer = false;
    GraphPrintHooks hooks;
    hooks.before_printer = [&before_printer] { before_printer = true; };
    EXPECT_EQ(PrintGraph(state, settings, hooks), c.error) << c.target.text;
    EXPECT_TRUE(before_printer) << "a macro's print ends before the device opens";
    EXPECT_EQ(state.module_data, module_data);
    EXPECT_FALSE(state.worksheet.modified);
    EXPECT_TRUE(state.status_note.empty());
  }
}

// A file print: PDF by the name, text otherwise (".PRN" added); the name is
// kept only when the file was written; a cancelled prompt or a graph that
// cannot be drawn writes nothing.
TEST_F(PrintTest, AFilePrintWritesTextOrPdfByTheName) {
  SetLayout(print::PrintOutput::kFile);
  auto print_to = [this](const std::string& answer, int& asked) {
    GraphPrintHooks hooks;
    hooks.ask_file_name = [&](std::string& name) {
      ++asked;
      name = answer;
      return answer == "<Esc>";
    };
    return PrintGraph(state, settings, hooks);
  };
  int asked = 0;
  ASSERT_EQ(print_to((folder / "sales").string(), asked), 0);
  const std::string text = ReadFile(folder / "sales.PRN");
  EXPECT_NE(text.find("Sales"), std::string::npos);
  EXPECT_NE(text.find("\xE2\x96\x88"), std::string::npos) << "full blocks in UTF-8";
  EXPECT_EQ(print::LayoutOf(state).file_name, (folder / "sales").string()) << "offered next time";

  ASSERT_EQ(print_to((folder / "sales.pdf").string(), asked), 0);
  EXPECT_EQ(ReadFile(folder / "sales.pdf").substr(0, 5), "%PDF-");
  EXPECT_EQ(state.status_note, std::string(kPrintedToFileNote) + (folder / "sales.pdf").string());

  const auto module_data = state.module_data;
  EXPECT_EQ(print_to("<Esc>", asked), 0);
  EXPECT_NE(print_to((folder / "missing" / "sales.prn").string(), asked), 0);
  EXPECT_EQ(state.module_data, module_data) << "a name that was not written is not kept";
  asked = 0;
  settings.ranges[1] = {{5, 0, 0}, {5, 3, 0}};
  EXPECT_EQ(print_to((folder / "empty.prn").string(), asked), kNoDataError);
  EXPECT_EQ(asked, 0) << "no name is asked for a graph that cannot be drawn";
  EXPECT_FALSE(fs::exists(folder / "empty.prn"));
}

}  // namespace
}  // namespace graph
