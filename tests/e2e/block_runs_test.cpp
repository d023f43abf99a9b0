// The block commands through the real program, headless, chosen through
// the main menu by pick letters: block formats and widths, the default
// width, erasing and aligning a block, copying and moving the current cell
// and blocks, fill and modify by equation, block protection, values and the
// calc block. Blocks are pointed with the arrow keys and "." or typed as
// addresses; Esc at each prompt keeps the menu open. LOCKED.TBS (protection
// on, password lock) is in every run's folder for the runs that name it.
#include <gtest/gtest.h>

#include "tests/e2e/golden_run.h"
#include "tests/e2e/locked_worksheet.h"

namespace {

using e2e::KeyRun;

constexpr const char* kLocked = e2e::kLockedWorksheet;

const KeyRun kBlockRuns[] = {
    // ---- Block Format: the decimals first (from the worksheet default),
    // then the block, anchored at the cell pointer ----
    {"block_format_fixed", "1234.5<Enter><Down>7<Enter><Down>8<Enter><Up><Up>/bffc1<Enter><Down><Enter>", "", true,
     false},
    {"block_format_default_decimals", "/tgffn4<Enter>/bffc", "", true, false},
    {"block_format_block_prompt", "/bffc3<Enter><Down><Right>", "", true, false},
    {"block_format_date_no_decimals", "36000<Enter><Down>36001<Enter><Up>/bfdb<Down><Enter>", "", true, false},
    // Each position keeps its unprotected bit: A1 still takes an entry
    // under protection.
    {"block_format_keeps_unprotected", "5<Enter>/cpu/bffc1<Enter><Enter>/tgpe6<Enter>", "", false, true},
    {"block_format_esc_decimals_stays", "/bffc<Esc>", "", true, false},
    // Esc in an anchored prompt releases the anchor, the second cancels.
    {"block_format_esc_block_stays", "5<Enter>/bffc1<Enter><Down><Esc><Esc>", "", true, true},
    // ---- Block Width and the default width ----
    {"block_width_prompt_previews", "/bws<Right><Enter><Right><Right>", "", true, false},
    {"block_width_set", "/bws<Right><Enter><Right><Right><Right><Enter>", "", true, false},
    // Every page: the width shows on the block's pages and beyond them.
    {"block_width_every_page", "/bwe<Right><PgUp><Enter>5<Enter><PgUp><PgUp>", "", true, false},
    {"block_width_reset", "/bws<Right><Enter>4<Enter>/bwr<Enter>", "", true, false},
    {"block_width_esc_block_stays", "/bws<Right><Esc><Esc>", "", true, false},
    {"block_width_esc_width_stays", "/bws<Right><Enter><Right><Right><Esc>", "", true, false},
    {"cell_width_set", "/cws<Left><Left><Enter>", "", true, false},
    // Columns with a width of their own keep it.
    {"default_width", "/cws<Right><Right><Enter><Right>/tgw<Left><Left><Left><Enter>", "", true, false},
    {"default_width_esc_stays", "/tgw<Left><Left><Esc>", "", true, false},
    // ---- Block Erase ----
    {"erase_block_pointed", "1<Enter><Down>2<Enter><Down>3<Enter><Right>4<Enter>/be<Up><Left><Enter>", "", false,
     true},
    {"erase_block_typed", "1<Enter><Down>2<Enter><Down>3<Enter>/beA1..A2<Enter>", "", false, true},
    {"erase_block_prompt", "1<Enter>/be<Down><Right>", "", true, false},
    {"erase_block_esc_stays", "1<Enter>/be<Esc><Esc>", "", true, true},
    // Under protection a block of protected cells stays and the error shows
    // once for the whole block: one Esc and the worksheet is back.
    {"erase_block_protected_reports_once",
     "1<Enter><Down>2<Enter><Down>3<Enter>/tgpe/beA1..A3<Enter><Esc>", "", true, true},
    // ---- Block Align ----
    {"align_block", "abc<Enter><Down>def<Enter><Down>5<Enter><Up><Up>/bac<Down><Down><Enter>", "", true, true},
    {"align_block_esc_stays", "abc<Enter>/bar<Esc><Esc>", "", true, true},
    // ---- Cell Copy and Cell Move ----
    // Unanchored: the pointer carries the block until "." anchors it.
    {"copy_cell_to_block", "7<Enter>/cc<Right>.<Right><Down><Enter>", "", true, true},
    {"copy_cell_prompt", "7<Enter>/cc<Right>.<Right><Down>", "", true, false},
    // A formula's relative references follow the copy.
    {"copy_cell_formula", "1<Enter><Down>=A1*2<Enter><Up><Down>/cc<Right><Enter>", "", false, true},
    // Esc: the block is the current cell itself, which the copy skips.
    {"copy_cell_esc_stays", "7<Enter>/cc<Right><Esc>", "", true, true},
    {"move_cell_typed", "5<Enter><Right>=A1+1<Enter><Left>/cmC3<Enter>", "", true, true},
    {"move_cell_esc_stays", "5<Enter>/cm<Right><Esc>", "", true, true},
    // ---- Block Copy ----
    {"copy_block_formulas",
     "1<Enter><Down>=A1*2<Enter><Up>/bc.<Down><Enter><Right>.<Right><Enter>", "", true, true},
    {"copy_block_typed", "1<Enter><Down>=A1+10<Enter>/bcA1..A2<Enter>D5<Enter>", "", false, true},
    // F1 at a prompt explains the command.
    {"copy_block_help", "/bc<F1>", "", true, false},
    // Keys typed while the repeated copies run come after them in the order
    // typed, however many copies there are.
    {"copy_block_keys_after_it_in_order", "1<Enter>/bcA1<Enter>B1..B12<Enter>abcdefghijklmn<Enter>", "", false, true},
    {"copy_block_second_prompt", "1<Enter>/bc<Enter><Right>", "", true, false},
    {"copy_block_esc_first_stays", "1<Enter>/bc<Esc>", "", true, false},
    {"copy_block_esc_second_stays", "1<Enter>/bc<Enter><Right><Esc>", "", true, true},
    // The copies stop at the first cell that cannot be stored: B1 is
    // protected, so C1 (unprotected) gets nothing either.
    {"copy_block_stops_at_protected_cell",
     "1<Enter><Right><Right>/cpu<Left><Left>/tgpe/bc<Enter><Right>.<Right><Enter>", "", true, true},
    // ---- Block Move ----
    // The formula that adds A1 and A2 follows them to D4 and D5.
    {"move_block_references_follow",
     "5<Enter><Down>6<Enter><Right>=A1+A2<Enter><Left><Up>/bm.<Down><Enter>D4<Enter>", "", true, true},
    // A moved formula still refers to the cell outside the block.
    {"move_block_formula_keeps_outside_reference", "5<Enter><Right>=A1*2<Enter>/bm<Enter><Down><Down><Enter>", "",
     false, true},
    {"move_block_esc_second_stays", "5<Enter>/bm<Enter><Down><Esc>", "", true, true},
    // A block that would pass the last row there is not moved: error 74,
    // and the cells and the formula that refers into them stay as they were.
    {"move_block_past_the_edge",
     "1<Down>2<Down>3<Right><Right>=A3<Enter><Left><Left><Up><Up>/bm.<Down><Down><Enter><F5>A511<Enter><Enter>", "",
     true, true},
    // A copy near the last row: the relative reference one row down from
    // row 512 wraps round to row 1, as one row up from row 1 gives row 512.
    {"copy_cell_reference_wraps_at_the_edge", "=A2<Enter>/ccA512<Enter>", "", false, true},
    // ---- Block Fill and Block Modify by equation ----
    {"fill_empty_equation", "/bi<Down><Down><Enter><Enter>", "", true, true},
    {"fill_hash_down_columns", "/bi<Down><Right><Enter>#*10<Enter>", "", false, true},
    // The equation's references are offsets from the cell pointer.
    {"fill_relative_equation", "5<Enter><Right>/bi<Down><Enter>A1*2<Enter>", "", false, true},
    {"fill_equation_prompt", "/bi<Down><Enter>", "", true, false},
    {"fill_equation_help", "/bi<Down><Enter><F1>", "", true, false},
    {"fill_bad_equation_error", "/bi<Down><Enter>A1+<Enter>", "", true, false},
    {"fill_bad_equation_reopens", "/bi<Down><Enter>A1+<Enter><Esc>", "", true, false},
    {"fill_bad_equation_then_good", "/bi<Down><Enter>A1+<Enter><Esc>#+100<Enter>", "", false, true},
    {"fill_esc_equation_stays", "/bi<Enter><Esc>", "", true, false},
    {"fill_esc_block_stays", "/bi<Down><Esc><Esc>", "", true, false},
    {"modify_numbers_only", "3<Enter><Down>abc<Enter><Up>/bo<Down><Enter>#*2<Enter>", "", true, true},
    {"modify_bad_equation_error", "3<Enter>/bo<Enter>=1+<Enter>", "", true, true},
    // ---- Block Protection ----
    {"protect_block_unprotect",
     "/bpu<Down><Enter>/tgpe7<Enter><Down>8<Enter><Down>9<Enter>", "", false, true},
    {"protect_block_lock_refuses", "/bpu", kLocked, true, false},
    {"protect_block_esc_stays", "/bpp<Esc><Esc>", "", true, false},
    // ---- Block Values ----
    {"values_block",
     "1<Enter><Down>=A1*2<Enter><Down>=1/0<Enter><Down>=@UPPER(\"ab\")<Enter>/bv<Up><Up><Up><Enter>", "", true,
     true},
    {"values_esc_stays", "=1+1<Enter>/bv<Esc><Esc>", "", true, true},
    // ---- Tierbook Global Recalc Block ----
    // Manual recalculation over the calc block A2: B2 keeps its old value.
    {"calc_block_limits_recalc", "1<Enter><Down>=A1*2<Enter><Right>=A1*3<Enter>/tgrm<Left><Up>9<Enter>/tgrbA2<Enter><F9>",
     "", false, true},
    {"calc_block_prompt", "/tgrb<Right>", "", true, false},
    {"calc_block_esc_stays", "/tgrb<Esc>", "", true, false},
};

using BlockRun = e2e::LockedWorksheetRun;

TEST_P(BlockRun, MatchesItsGoldenFiles) { RunAndCompare(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Blocks, BlockRun, ::testing::ValuesIn(kBlockRuns), e2e::RunName);

}  // namespace
