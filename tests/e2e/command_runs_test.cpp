// The dispatcher's command groups through the real program, headless,
// chosen through the main menu by pick letters: what each does to the
// worksheet and the screen, Esc at a prompt keeping the menu open, and the
// errors it shows. Each run starts in a folder that also holds LOCKED.TBS,
// a worksheet with protection on and a password lock ("secret"), for the
// runs that name it on the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"
#include "tests/e2e/locked_worksheet.h"

namespace {

using e2e::KeyRun;

constexpr const char* kLocked = e2e::kLockedWorksheet;

const KeyRun kCommandRuns[] = {
    // ---- formats: Cell Format, Tierbook Global Format, Tierbook Page ----
    {"command_cell_fixed_decimals", "1234.5<Enter>/cffc1<Enter>", "", true, true},
    {"command_cell_format_asks_decimals", "1234.5<Enter>/cfcn", "", true, false},
    // Esc at the decimals still sets the format and the menu stays open.
    {"command_cell_format_esc_stays", "1234.5<Enter>/cffn<Esc>", "", true, true},
    {"command_cell_percent", ".125<Enter>/cfpn1<Enter>", "", true, true},
    {"command_global_format", "3.14159<Enter><Down>2<Enter>/tgffn3<Enter>", "", true, false},
    {"command_global_format_esc_stays", "/tgffn<Esc>", "", true, false},
    {"command_page_format", "-5<Enter><PgUp>-5<Enter>/tpcn0<Enter>", "", true, false},
    {"command_zero_suppression", "0<Enter><Down>=A1*3<Enter>/tgzy", "", true, true},
    // ---- erasing the worksheet: the menu's own No/Yes, then the question
    // for a modified worksheet ----
    {"command_erase_modified_question", "1<Enter>/tety", "", true, false},
    {"command_erase_modified_yes", "1<Enter>/tety<Right><Enter>", "", true, true},
    {"command_erase_modified_no", "1<Enter>/tety<Enter><Down>2<Enter>", "", false, true},
    {"command_erase_modified_esc_stays", "1<Enter>/tety<Esc>", "", true, true},
    // ---- protection ----
    // Protection on: a protected cell refuses an entry (error 0), an
    // unprotected one takes it.
    {"command_protection_refuses", "1<Enter><Down>/cpu/tgpe<Up>7<Enter>", "", true, true},
    {"command_protection_unprotected_takes", "1<Enter><Down>/cpu/tgpe8<Enter>", "", false, true},
    // The lock: cell protection changes refused (error 25); a wrong password
    // refused (error 15); the right one turns protection off.
    {"command_lock_refuses_cell_protection", "/cpu", kLocked, true, false},
    {"command_lock_wrong_password", "/tgpdsecreT<Enter>", kLocked, true, false},
    {"command_lock_password_hidden", "/tgpdsec", kLocked, true, false},
    {"command_lock_right_password", "/tgpdsecret<Enter>9<Enter>", kLocked, false, true},
    // ---- recalculation ----
    // Manual: "CALC" shows and the formula waits; back to automatic, the
    // pending recalculation runs.
    {"command_recalc_manual_calc_shown", "1<Enter><Down>=A1*2<Enter><Up>/tgrm5<Enter>", "", true, true},
    {"command_recalc_back_to_auto", "1<Enter><Down>=A1*2<Enter><Up>/tgrm5<Enter>/tgra", "", true, true},
    // ---- titles, widths, description ----
    // Titles at B2: row 1 and column A stay on screen while the rest
    // scrolls, and the pointer cannot go into them.
    {"command_titles",
     "top<Enter><Down>side<Enter><Right>/tt<Left><Up>"
     "<PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><PgDn><^PgDn><^PgDn><^Right><^Right>",
     "", true, false},
    {"command_description", "<^F1>Budget 2027<Enter><^F1>", "", true, false},
    {"command_description_esc", "<^F1>Budget<Enter><^F1>xyz<Esc><^F1>", "", true, false},
    // ---- number prompts: a refused answer beeps and says what is taken ----
    {"command_width_refused", "/cws71<Enter>", "", true, false},
    {"command_decimals_refused", "1234.5<Enter>/cffcab<Enter>", "", true, false},
    {"command_count_refused", "/tic600<Enter>", "", true, false},
    // The prompt still takes a good answer after a refused one.
    {"command_width_refused_then_taken", "/cws71<Enter><BkSp><BkSp>12<Enter>", "", true, false},
};

using CommandRun = e2e::LockedWorksheetRun;

TEST_P(CommandRun, MatchesItsGoldenFiles) {
  RunAndCompare(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandRun, ::testing::ValuesIn(kCommandRuns), e2e::RunName);

}  // namespace
