// The printed pages of a small worksheet in each mode, compared with golden
// print files: borders, header and footer with their fields, page breaks,
// column bands, a block over two pages of the third axis, contents listing.
#include "tests/print/print_fixture.h"

#include <random>

#include "frame/modules/print/display_rows.h"
#include "model/column_widths.h"

namespace print {
namespace {

struct GoldenCase {
  const char* name;
  const char* first;
  const char* last;
  PrintMode mode;
  int page_length;
  int right_margin;
  const char* header;
  const char* footer;
  bool form_feed;
  const char* column_border_last;  // "" for none, else A1..<this>
  const char* row_border_last;     // "" for none, else A1..<this>
  int pages;
};

class GoldenPages : public PrintTest, public testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenPages, MatchGoldenFile) {
  const GoldenCase& c = GetParam();
  EnterSales();
  // A second page of the third axis with its own title and figures.
  EnterAll({{"A1;2", "Region 2"}, {"B2;2", "1"}, {"C2;2", "2"}, {"A3;2", "Far"}, {"B3;2", "3"}});
  PrintJob job;
  job.block = BlockOf(c.first, c.last);
  job.layout.mode = c.mode;
  job.layout.page_length = c.page_length;
  job.layout.right_margin = c.right_margin;
  job.layout.top_margin = 1;
  job.layout.bottom_margin = 1;
  job.layout.header = c.header;
  job.layout.footer = c.footer;
  job.layout.form_feed = c.form_feed;
  job.date = formula::DateTime{2026, 12, 22, 12, 0, 0};
  if (*c.column_border_last) job.borders[kColumnBorders] = BlockOf("A1", c.column_border_last);
  if (*c.row_border_last) job.borders[kRowBorders] = BlockOf("A1", c.row_border_last);
  ExpectGolden(PrintText(job), std::string(c.name) + ".txt");
  EXPECT_EQ(outcome.result, ComposeResult::kDone);
  EXPECT_EQ(outcome.pages, c.pages);
}

const GoldenCase kGoldenCases[] = {
    // The whole table on one page, header and footer with all three parts.
    {"display_one_page", "A1", "D5", PrintMode::kDisplay, 14, 76, "Sales|Page #|@", "Footer #", false, "", "", 1},
    // Rows 2..5 with row 1 as row border and column A as column border:
    // three body lines a page, so the figures run over two pages, each with
    // the titles; pages end with form feeds.
    {"display_borders_breaks", "B2", "D5", PrintMode::kDisplay, 8, 76, "Page #", "", true, "A1", "D1", 2},
    // Only two columns fit beside the column border: the third goes to
    // pages of its own after all rows of the first two.
    {"display_column_bands", "B1", "D5", PrintMode::kDisplay, 12, 4 + 9 + 18, "", "- # -", false, "A5", "", 2},
    // A block over two worksheet pages: each page of the block starts a
    // printed page.
    {"display_two_pages", "A1", "C3;2", PrintMode::kDisplay, 8, 76, "#", "", true, "", "", 2},
    // One line per cell with its contents, in row order, over two pages.
    {"contents_listing", "A1", "D3", PrintMode::kContents, 9, 76, "Contents @", "", true, "", "", 3},
};
INSTANTIATE_TEST_SUITE_P(Print, GoldenPages, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<GoldenCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(PrintTest, PageBordersTitleEachWorksheetPage) {
  EnterSales();
  EnterAll({{"A1;2", "Region 2"}, {"B2;2", "1"}});
  PrintJob job;
  job.block = BlockOf("A2", "B3;2");
  job.borders[kPageBorders] = BlockOf("A1", "A1");
  job.layout.top_margin = 0;
  job.layout.bottom_margin = 0;
  job.layout.page_length = 10;
  job.layout.left_margin = 0;
  job.layout.form_feed = true;
  // Page 2 has nothing in row 3: an empty line.
  EXPECT_EQ(PrintText(job), "Region\nNorth         120\nSouth          80\n\f"
                            "Region 2\n                1\n\n\f");
}

TEST_F(PrintTest, HiddenColumnsAndLabelsRunningOnStayInTheirRun) {
  EnterAll({{"A1", "A long label that runs on"}, {"C1", "5"}});
  // Column B hidden on page 1.
  state.Settings().CurrentView().widths.clear();
  model::SetWidthEntry(state.Settings().CurrentView().widths, 0, 1, 0, true);
  PrintJob job;
  job.block = BlockOf("A1", "C1");
  job.layout = PrintLayout{};
  job.layout.left_margin = 0;
  job.layout.top_margin = 0;
  job.layout.bottom_margin = 0;
  job.layout.page_length = 10;
  const std::string text = PrintText(job);
  // Column A (9) + C (9): the label runs into C's room only where C is empty.
  EXPECT_EQ(text.substr(0, text.find('\n')), "A long la       5");
}

TEST_F(PrintTest, NoRoomIsRefusedBeforeAnyPage) {
  EnterSales();
  struct Case {
    const char* name;
    int page_length, top, bottom;
    const char* header;
    int right_margin;
    const char* row_border_last;
  };
  const Case cases[] = {
      {"margins fill the page", 10, 5, 5, "", 76, ""},
      {"header and footer take the last lines", 10, 3, 3, "H", 76, ""},
      {"row borders take every body line", 10, 0, 0, "", 76, "D10"},
      {"column borders fill the width", 66, 2, 2, "", 4 + 9, ""},
  };
  for (const Case& c : cases) {
    PrintJob job;
    job.block = BlockOf("B2", "D5");
    job.layout.page_length = c.page_length;
    job.layout.top_margin = c.top;
    job.layout.bottom_margin = c.bottom;
    job.layout.header = c.header;
    job.layout.footer = c.header;
    job.layout.right_margin = c.right_margin;
    if (*c.row_border_last) job.borders[kRowBorders] = BlockOf("A1", c.row_border_last);
    if (c.right_margin < 20) job.borders[kColumnBorders] = BlockOf("A1", "A1");
    EXPECT_EQ(PrintText(job), "") << c.name;
    EXPECT_EQ(outcome.result, ComposeResult::kNoRoom) << c.name;
  }
}

TEST_F(PrintTest, EscStopsALongPrint) {
  for (int row = 1; row <= 400; ++row) Enter("A" + std::to_string(row), std::to_string(row));
  PrintJob job;
  job.block = BlockOf("A1", "A400");
  TextFileOutput out(job.layout);
  int asked = 0;
  outcome = ComposePages(state, job, out, [&asked] { return ++asked == 2; });
  EXPECT_EQ(outcome.result, ComposeResult::kStopped);
  EXPECT_LT(outcome.pages, 8);
}

TEST_F(PrintTest, SetupStringsGoBeforeTheirCellsOnlyWhenAsked) {
  EnterAll({{"A1", "Bold"}, {"B1", "plain"}});
  // Setup name 2 with an escape sequence; A1 carries it.
  state.print_setup.SetSetupName(2, "BOLD");
  SetSetupString(state.print_setup, 2, "\\027E");
  const std::uint8_t* a1 = state.worksheet.cells.FindCell(At("A1"));
  std::vector<std::uint8_t> record(a1, a1 + model::RecordSize(a1));
  record[2] = 2;
  ASSERT_TRUE(state.worksheet.cells.StoreCell(At("A1"), record.data()));
  PrintJob job;
  job.block = BlockOf("A1", "B1");
  job.layout.left_margin = 0;
  job.layout.top_margin = 0;
  job.setup_strings = true;
  std::string text = PrintText(job);
  EXPECT_EQ(text.substr(0, text.find('\n')), "\x1b" "EBold     plain");
  job.setup_strings = false;
  text = PrintText(job);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Bold     plain");
}

// Formula output: each formula cell (number, text and error results) shows
// its formula, running on into empty cells to its right and cut at the
// next cell that is not empty; numbers and labels print as usual.
TEST_F(PrintTest, FormulasShownPrintTheirFormulaText) {
  EnterSales();
  EnterAll({{"E1", "Notes"}, {"E2", "=B2*C2+B3*C3+B4*C4"}, {"E3", "=\"low"}, {"E4", "=@ERROR"}, {"F4", "x"},
            {"E5", "=D5/2"}});
  PrintJob job;
  job.block = BlockOf("A1", "F5");
  job.layout.page_length = 14;
  job.layout.top_margin = 1;
  job.layout.bottom_margin = 1;
  job.layout.header = "Formulas";
  job.layout.form_feed = false;
  job.formulas_shown = true;
  ExpectGolden(PrintText(job), "display_formulas.txt");
  EXPECT_EQ(outcome.pages, 1);
}

// A block read in one walk of the cell store gives the rows that finding
// each position gives, in every view: the walk's cells are put back at
// their column and row of the view.
TEST_F(PrintTest, RowsReadInOneWalkAreTheRowsFoundOneByOne) {
  std::mt19937 random(16);
  for (int i = 0; i < 400; ++i) {
    const std::string address = std::string(1, static_cast<char>('A' + random() % 8)) +
                                std::to_string(1 + random() % 12) + ";" + std::to_string(1 + random() % 3);
    const char* texts[] = {"12.5", "Long label running on", "\"r", "=A1+1", "-3", "=\"t", "'x"};
    Enter(address, texts[random() % 7]);
  }
  state.recalc.Recalculate(model::CellAddress{}, false);
  for (int view = 1; view <= model::kViewCount; ++view) {
    state.Settings().view = static_cast<model::View>(view);
    for (const bool formulas : {false, true}) {
      DisplayRows found(state, true, formulas), read(state, true, formulas);
      const std::array<ColumnRun, 2> runs{ColumnRun{0, 1}, ColumnRun{2, 9}};
      for (int page = 0; page < 12; ++page) {
        read.ReadBlock(runs[1], 1, 10, page);
        for (int row = 0; row < 12; ++row) {
          std::string by_position, by_walk;
          found.AppendRow(by_position, runs, row, page);
          read.AppendRow(by_walk, runs, row, page);
          ASSERT_EQ(by_walk, by_position) << "view " << view << " page " << page << " row " << row;
        }
      }
    }
  }
}

}  // namespace
}  // namespace print
