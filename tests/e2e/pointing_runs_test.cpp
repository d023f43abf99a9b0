// Headless runs of the real program through the entry editor: formula
// pointing from an entry, F2 editing, and the editor reopened at a syntax
// error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"

namespace {

const e2e::KeyRun kPointingRuns[] = {
    // =A1+ then Up starts pointing at A1 (from A2); "*" appends the address
    // and the operator and goes back to the editor, where 2 ends the formula.
    {"pointing_formula", "5<Down>=A1+<Up>*2<Enter>", "", true, true},
    // Pointing shows the formula so far and the block on the contents line.
    {"pointing_formula_shown", "5<Down>=A1+<Up><Up>.<Right>", "", true, false},
    // A block pointed with "." and Enter, with F4 making its last corner
    // absolute; the entry then ends with a closing parenthesis and Enter.
    {"pointing_sum", "1<Down>2<Down>3<Right>=@SUM(<Up><Left><Up>.<Down><F4><Enter>)<Enter>", "", true, true},
    // Esc in unanchored pointing cancels it; the entry stays as typed.
    {"pointing_cancelled", "=1+<Up><Esc>1<Enter>", "", false, true},
    // Right in a new label stores it and moves the pointer right.
    {"pointing_label_right", "abc<Right>def<Enter>", "", true, true},
    // F2 editing with formula pointing: the edited formula gets a pointed
    // address appended.
    {"pointing_edit_key", "7<Down>=A1*2<Enter><F2><End>-<Up><Enter><Enter>", "", true, true},
    // F2, all text deleted, Enter: the cell keeps its contents.
    {"pointing_edit_emptied", "123<Enter><F2><^BkSp><Enter>", "", false, true},
    // A syntax error reopens the editor at the failing character: the
    // closing parenthesis typed there completes the formula.
    {"pointing_syntax_error", "=(1+2<Enter>)<Enter>", "", true, true},
    // Esc in the reopened editor leaves the cell as it was.
    {"pointing_syntax_error_esc", "9<Enter>=2*<Enter><Esc>", "", true, true},
};

using e2e::HeadlessRun;
INSTANTIATE_TEST_SUITE_P(Pointing, HeadlessRun, ::testing::ValuesIn(kPointingRuns), e2e::RunName);

}  // namespace
