// Whole columns, rows and pages through the main menu (Tierbook Insert,
// Delete, Copy, Move), headless: what each does to the cells and to the
// formulas that refer to them, the count prompt typed and pointed, the
// protection refusal, the axis of the current view, and Esc at every prompt
// keeping the menu open, and the column widths that follow the lines. PgUp
// goes to the next page, PgDn to the previous. Each run starts in a folder
// that also holds WIDTHS.TBS, whose front view gives column B the width 15
// on page 1 and 4 on every page, for the runs that name it.
#include <gtest/gtest.h>

#include <optional>

#include "frame/modules/worksheet_file.h"
#include "model/worksheet.h"
#include "tests/e2e/golden_run.h"

namespace {

// Option words that retrieve the worksheet with column widths at start.
constexpr const char* kWidths = "WIDTHS.TBS";

const e2e::KeyRun kLineRuns[] = {
    // ---- insert ----
    // One column at B: B and C move right, the formula follows its cells.
    {"line_insert_column", "1<Enter><Right>2<Enter><Right>=A1+B1<Enter><Left>/tic<Enter>", "", true, true},
    // Two columns at B: SQ1 and SR1 of page 1 go first; page 2 keeps SR1.
    {"line_insert_columns_erase_the_last",
     "<F5>SR1<Enter>9<Enter><Left>8<Enter><F5>SR1;2<Enter>7<Enter><F5>A1;1<Enter>1<Enter><Right>2<Enter>/tic2<Enter>",
     "", false, true},
    // The count pointed out: B..D is three columns from B.
    {"line_insert_columns_pointed", "1<Enter><Right>2<Enter><Right>3<Enter><Left>/tic<Right><Right><Enter>", "", false,
     true},
    {"line_insert_asks_count", "/tir", "", true, false},
    // A row above a formula's block: the block follows.
    {"line_insert_row", "1<Down>2<Down>=@SUM(A1..A2)<Enter><Home>/tir<Enter>", "", false, true},
    // A page before page 1: page 1 becomes 2, page 2 becomes 3.
    {"line_insert_page", "1<Enter><PgUp>2<Enter><PgDn>/tip<Enter>", "", false, true},
    // In the right-side view a column is a front page: B1;1 (page 2 of the
    // view) moves to B1;2, A1;1 (its page 1) stays.
    {"line_insert_column_right_view", "1<Enter><Right>2<Enter>/tvr/tic<Enter>", "", true, true},
    // ---- delete ----
    // Rows 2 and 3: 4 and 5 move up, the reference to A5 becomes A3.
    {"line_delete_rows", "1<Down>2<Down>3<Down>4<Down>5<Enter><F5>B1<Enter>=A5<Enter><F5>A2<Enter>/tdr2<Enter>", "",
     true, true},
    {"line_delete_column", "1<Enter><Right>2<Enter><Right>=B1*3<Enter><Home>/tdc<Enter>", "", false, true},
    // Page 1 deleted from page 1: page 2 becomes page 1 with its formula.
    {"line_delete_page", "1<Enter><PgUp>2<Enter><PgUp>=A1;2<Enter><PgDn><PgDn>/tdp<Enter>", "", false, true},
    // Row 3 of Rent, Food and Power deleted under their total: the sum
    // shrinks to the two rows left; a reference to the deleted cell shows
    // as @ERROR and gives ERR.
    {"line_delete_row_under_a_sum",
     "<Right>1200<Down>400<Down>90<Down>=@SUM(B1..B3)<Right>=B3*2<Enter><Left><Up>/tdr<Enter><Right>", "", true,
     true},
    // Pages 2 and 3 pointed from page 3: those two go, page 4 becomes page 2.
    {"line_delete_pages_pointed", "1<Enter><PgUp>2<Enter><PgUp>3<Enter><PgUp>4<Enter><PgDn>/tdp<PgDn><Enter>", "",
     false, true},
    // ---- protection on: the count is asked, then error 0 and no change ----
    {"line_protection_insert_refused", "1<Enter><Right>=A1<Enter><Left>/tgpe/tic<Enter>", "", true, true},
    {"line_protection_delete_rows_refused", "1<Down>2<Down>3<Enter><Home>/tgpe/tdr2<Enter>", "", true, true},
    // ---- copy ----
    // Row 1 to row 3: the formula's references are relative.
    {"line_copy_row", "1<Enter><Right>2<Enter><Right>=A1+B1<Enter><Home>/tcr<Enter><Down><Down><Enter>", "", false,
     true},
    // Column A to the target block C..E: three copies.
    {"line_copy_column_to_block", "1<Down>=A1*2<Enter><Up>/tcc<Enter><Right><Right>.<Right><Right><Enter>", "", false,
     true},
    {"line_copy_page", "1<Enter><Right>=A1*2<Enter>/tcp<Enter><PgUp><Enter>", "", false, true},
    {"line_copy_asks_target", "/tcc<Enter>", "", true, false},
    // ---- move ----
    // Row 1 to row 5: the formula on row 3 follows the moved cells.
    {"line_move_row", "1<Enter><Right>2<Enter><Down><Down>=A1+B1<Enter><Home>/tmr<Enter><Down><Down><Down><Down><Enter>",
     "", false, true},
    // Page 1 to page 3: the formula on page 2 follows.
    {"line_move_page", "1<Enter><Right>2<Enter><PgUp>=A1;1+B1;1<Enter><PgDn>/tmp<Enter><PgUp><PgUp><Enter>", "",
     false, true},
    {"line_move_column", "1<Enter><Right>=A1<Enter><Left>/tmc<Enter><Right><Right><Right><Enter>", "", false, true},
    // Columns A..B moved to SR would pass the last column: error 74 and
    // nothing moves, widths included.
    {"line_move_columns_past_the_edge", "1<Right>2<Right>=B1<Enter><Home>/tmc.<Right><Enter>SR1<Enter>", "", true, true},
    // ---- column widths (B: 15 on page 1, 4 on every page) ----
    {"line_widths_retrieved", "<Right>", kWidths, true, false},
    // Three columns at B: page 1's width moves to E, the every-page width
    // stays at B; page 2 keeps its widths.
    {"line_insert_columns_move_widths", "<Right>/tic3<Enter>", kWidths, true, false},
    {"line_insert_columns_other_page_widths", "<Right>/tic3<Enter><PgUp>", kWidths, true, false},
    // Deleting column B takes page 1's width of B with it.
    {"line_delete_column_widths", "<Right>/tdc<Enter>", kWidths, true, false},
    // Page 1 copied to page 2 takes its widths along; moved to page 3, they
    // go with it and page 1 falls back to the every-page width.
    {"line_copy_page_widths", "/tcp<Enter><PgUp><Enter><PgUp>", kWidths, true, false},
    {"line_move_page_widths", "/tmp<Enter><PgUp><PgUp><Enter>", kWidths, true, false},
    {"line_move_page_widths_follow", "/tmp<Enter><PgUp><PgUp><Enter><PgUp><PgUp>", kWidths, true, false},
    // A page inserted before page 1: its widths are page 2's now.
    {"line_insert_page_widths", "/tip<Enter><PgUp>", kWidths, true, false},
    // ---- F1 at the prompts: the command's own help page ----
    {"line_insert_help", "/tic<F1>", "", true, false},
    {"line_delete_help", "/tdr<F1>", "", true, false},
    {"line_copy_help", "/tcr<F1>", "", true, false},
    {"line_move_help", "/tmp<Enter><F1>", "", true, false},
    // ---- Esc at each prompt: nothing changes, the menu stays open ----
    {"line_copy_esc_at_source", "1<Enter>/tcc<Esc>", "", true, true},
    {"line_copy_esc_at_target", "1<Enter>/tcr<Enter><Esc>", "", true, true},
    {"line_move_esc_at_target", "1<Enter>/tmp<Enter><Esc>", "", true, true},
    {"line_insert_esc", "1<Enter>/tic<Esc>", "", true, true},
    {"line_delete_esc", "1<Enter>/tdr<Esc>", "", true, true},
};

class LineRun : public e2e::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    model::Worksheet widths;
    widths.settings.views[0].widths = {{-1, 1, 4}, {0, 1, 15}};
    ASSERT_EQ(modules::WriteWorksheetFile((folder_ / kWidths).string(), widths, {}, std::nullopt), 0);
  }
};

TEST_P(LineRun, MatchesItsGoldenFiles) { RunAndCompare(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Lines, LineRun, ::testing::ValuesIn(kLineRuns), e2e::RunName);

}  // namespace
