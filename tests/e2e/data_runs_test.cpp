// The data commands through the real program, headless, from the Data
// menu by pick letters: the sort dialog and sorts by two keys, Esc in the
// dialog and at the key questions, the query dialogs of Find, Extract,
// Unique and Delete with their blocks typed as addresses, an output block
// too small, and the settings kept in the worksheet file; the sort block
// following an inserted row, and undo putting it back; Fill and
// Distribution with their prompts, errors and kept settings.
#include <gtest/gtest.h>

#include "tests/e2e/golden_run.h"

namespace {

using e2e::KeyRun;

// Six records under the names Name, Dept and Pay in A1..C6.
#define TABLE                                                                                              \
  "Name<Right>Dept<Right>Pay<Enter><Home><Down>Smith<Right>Sales<Right>100<Enter><Home><Down><Down>"     \
  "Jones<Right>Parts<Right>250<Enter><Home><Down><Down><Down>Brown<Right>Admin<Right>120<Enter>"        \
  "<Home><Down><Down><Down><Down>Ames<Right>Sales<Right>80<Enter><Home><Down><Down><Down><Down><Down>"   \
  "Smyth<Right>Parts<Right>100<Enter><Home>"
// The criteria block E1..E2 asks for Dept Sales.
#define CRITERIA_SALES "<F5>E1<Enter>Dept<Down>Sales<Enter><Home>"

const KeyRun kDataRuns[] = {
    {"data_menu", "/d", "", true, false},
    {"data_query_menu", "/dq", "", true, false},
    {"data_sort_dialog", "/ds", "", true, false},
    // F1 in the dialog explains the sort.
    {"data_sort_help", "/ds<F1>", "", true, false},
    // Dept ascending, then Pay descending, over the records A2..C6.
    {"data_sort_two_keys",
     TABLE "/dsbA2..C6<Enter>1B2<Enter>an2C2<Enter>dn", "", true, false},
    {"data_sort_started", TABLE "/dsbA2..C6<Enter>1B2<Enter>an2C2<Enter>dns", "", true, true},
    // Esc at the order question leaves the key as it was; Esc ends the
    // dialog without sorting.
    {"data_sort_esc_key_question", TABLE "/dsbA2..C6<Enter>1B2<Enter><Esc>", "", true, false},
    {"data_sort_esc_dialog", TABLE "/dsbA2..C6<Enter>1B2<Enter>an<Esc>", "", true, true},
    // Esc typed behind Start stops the sort before it writes anything.
    {"data_sort_esc_stops_before_writing", TABLE "/dsbA2..C6<Enter>1B2<Enter>ans<Esc>", "", true, true},
    // Start without a key: the error says what is missing.
    {"data_sort_without_key", TABLE "/dsbA2..C6<Enter>s", "", true, false},
    {"data_find_first_record", TABLE CRITERIA_SALES "/dqfiA1..C6<Enter>cE1..E2<Enter>f", "", true, false},
    {"data_find_next_record", TABLE CRITERIA_SALES "/dqfiA1..C6<Enter>cE1..E2<Enter>f<Down>", "", true, false},
    {"data_find_enter_stays", TABLE CRITERIA_SALES "/dqfiA1..C6<Enter>cE1..E2<Enter>f<Down><Enter>", "", true,
     false},
    {"data_extract", TABLE CRITERIA_SALES "<F5>G1<Enter>Name<Right>Pay<Enter>/dqeiA1..C6<Enter>cE1..E2<Enter>oG1..H4<Enter>e",
     "", true, true},
    {"data_extract_too_small",
     TABLE CRITERIA_SALES "<F5>G1<Enter>Name<Enter>/dqeiA1..C6<Enter>cE1..E2<Enter>oG1..G2<Enter>e", "", true, true},
    {"data_unique", TABLE "<F5>E1<Enter>Dept<Enter><F5>G1<Enter>Dept<Enter>/dquiA1..C6<Enter>cE1..E2<Enter>oG1<Enter>u",
     "", false, true},
    {"data_delete_question", TABLE CRITERIA_SALES "/dqdiA1..C6<Enter>cE1..E2<Enter>d", "", true, false},
    {"data_delete", TABLE CRITERIA_SALES "/dqdiA1..C6<Enter>cE1..E2<Enter>dd", "", true, true},
    // The settings go with the file: after a new worksheet the dialog is
    // empty, after retrieving the file it shows the block and key again
    // (leaving the dialog recalculates, which counts as a change).
    {"data_settings_saved_with_the_file",
     TABLE "/dsbA2..C6<Enter>1B2<Enter>dt<Esc><F8>people<Enter>/tety/ds<Esc>/frpeople<Enter>y/ds", "", true, false},
    // A row inserted above the records moves the sort block with them: the
    // label typed into the new row is not sorted among the records.
    {"data_sort_after_a_row_is_inserted",
     TABLE "/dsbA2..C6<Enter>1B2<Enter>an<Esc><Home><Down>/tir<Enter>Staff<Enter>/dss", "", true, true},
    {"data_sort_block_after_undo_of_the_insert",
     TABLE "/dsbA2..C6<Enter>1B2<Enter>an<Esc><Home><Down>/tir<Enter><AltBkSp>/ds", "", true, false},
    // ---- fill and distribution ----
    {"data_fill_prompt", "/df", "", true, false},
    // The Data menu stays open after Fill and Distribution.
    {"data_fill_columns", "/dfA1..B3<Enter>1<Enter>2<Enter><Enter>", "", true, true},
    {"data_fill_columns_menu_closed", "/dfA1..B3<Enter>1<Enter>2<Enter><Enter><Esc><Esc>", "", true, false},
    {"data_fill_stop", "/dfA1..A10<Enter><Enter>0.5<Enter>2<Enter><Esc><Esc>", "", false, true},
    {"data_fill_not_a_number", "/dfA1..A3<Enter>one<Enter><Enter><Enter>", "", true, false},
    {"data_fill_settings_saved_with_the_file",
     "/dfA1..A3<Enter>5<Enter>5<Enter>20<Enter><Esc><Esc><F8>fills<Enter>/tet/frfills<Enter>/df<Enter><Enter><Enter>",
     "", true, false},
    {"data_distribution",
     TABLE "<F5>E1<Enter>100<Down>150<Down>200<Enter>/ddC2..C6<Enter>E1..E3<Enter><Esc><Esc>", "", true, true},
    {"data_distribution_bin_not_a_number",
     TABLE "<F5>E1<Enter>100<Down>many<Enter>/ddC2..C6<Enter>E1..E2<Enter>", "", true, false},
};

class DataRun : public e2e::HeadlessRun {};

TEST_P(DataRun, MatchesItsGoldenFiles) { RunAndCompare(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Data, DataRun, ::testing::ValuesIn(kDataRuns), e2e::RunName);

}  // namespace
