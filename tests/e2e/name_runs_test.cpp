// Range names and printer setup names through the main menu, headless:
// Block Names Create, Delete, Reset and List; names in formulas, in GoTo
// and picked with F3 while pointing or typing a formula; the setup picker
// of Cell Setup, Block Setup and Tierbook Global Setup. The setup runs use a
// user directory ("setup") whose print-setup file names the sixteen setups.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "frame/modules/print_setup_record.h"
#include "tests/e2e/golden_run.h"

namespace {

using e2e::KeyRun;

// Option words that stand for the user directory with named setups.
constexpr const char* kNamedSetups = "-Usetup";

constexpr std::array<std::string_view, modules::kSetupNameCount> kSetupNames{
    "Plain", "Bold",    "Wide",      "Narrow", "Draft", "Letter", "Legal", "Landscape",
    "Compact", "Italic", "Underline", "Double", "Small", "Large",  "Color", "Mono"};

// Seventeen names, NA to NQ, each for the current cell.
#define SEVENTEEN_NAMES                                                                                         \
  "/bncNA<Enter><Enter>/bncNB<Enter><Enter>/bncNC<Enter><Enter>/bncND<Enter><Enter>/bncNE<Enter><Enter>"       \
  "/bncNF<Enter><Enter>/bncNG<Enter><Enter>/bncNH<Enter><Enter>/bncNI<Enter><Enter>/bncNJ<Enter><Enter>"       \
  "/bncNK<Enter><Enter>/bncNL<Enter><Enter>/bncNM<Enter><Enter>/bncNN<Enter><Enter>/bncNO<Enter><Enter>"       \
  "/bncNP<Enter><Enter>/bncNQ<Enter><Enter>"

// A1..A3 hold 1, 2, 3 and are named TOTAL.
#define TOTAL_A1_A3 "1<Down>2<Down>3<Enter><Up><Up>/bncTOTAL<Enter>.<Down><Down><Enter>"

const KeyRun kNameRuns[] = {
    // ---- creating ----
    // B, A, ab: the list shows A, AB, B, each with its block.
    {"name_list_order", "/bncB<Enter><Enter>/bncA<Enter><Right><Enter>/bncab<Enter>.<Down><Enter>/bnl", "", true,
     false},
    {"name_create_asks_block", "/bnctotal<Enter>", "", true, false},
    // An existing name (typed in lower case) opens "Edit" on its block.
    {"name_create_existing_edits", TOTAL_A1_A3 "<Right><Right>/bnctotal<Enter>", "", true, false},
    // The edited block replaces the old one; still one record.
    {"name_edit_takes_new_block", TOTAL_A1_A3 "<Right><Right>/bnctotal<Enter><Right><Enter>/bnl", "", true, false},
    // Esc at the name or at its block: no name, the menu stays open.
    {"name_create_esc_at_name", "/bncX<Esc>", "", true, false},
    {"name_create_esc_at_block", "/bncX<Enter><Esc>", "", true, false},
    // A new name that begins with a cell address is refused with error 55;
    // after Esc the menu stays for another name, and no name was made.
    {"name_that_is_an_address_refused", "/bncB3;2<Enter>", "", true, false},
    {"name_beginning_with_an_address_refused", "/bncq1x<Enter><Esc>", "", true, false},
    {"name_refused_then_another", "/bncA1<Enter><Esc>cQ_1<Enter><Enter>/bnl", "", true, false},
    // ---- deleting ----
    {"name_delete", "/bncA<Enter><Enter>/bncB<Enter><Enter>/bnda<Enter>/bnl", "", true, false},
    // A name that does not exist: nothing changes, nothing is reported.
    {"name_delete_missing", "/bncA<Enter><Enter>/bncB<Enter><Enter>/bndNOPE<Enter>/bnl", "", true, false},
    // An empty answer opens the list; the name picked there goes.
    {"name_delete_opens_list", "/bncA<Enter><Enter>/bncB<Enter><Enter>/bnd<Enter>", "", true, false},
    {"name_delete_picked", "/bncA<Enter><Enter>/bncB<Enter><Enter>/bnd<Enter>b/bnl", "", true, false},
    // Reset: the formula shows its block again.
    {"name_delete_all", TOTAL_A1_A3 "<Right>=@SUM(TOTAL)<Enter>/bnr", "", false, true},
    // ---- the list, 16 to a page: PgDn shows the 17th, PgDn again the first
    // page ----
    {"name_list_first_page", SEVENTEEN_NAMES "/bnl", "", true, false},
    {"name_list_second_page", SEVENTEEN_NAMES "/bnl<PgDn>", "", true, false},
    {"name_list_wraps", SEVENTEEN_NAMES "/bnl<PgDn><PgDn>", "", true, false},
    // ---- names in use ----
    // A formula sums the named block; GoTo goes to its first corner.
    {"name_in_formula_and_goto", TOTAL_A1_A3 "<Right>=@SUM(total)<Enter><Right><Right><F5>total<Enter>", "", true,
     true},
    // TOT (A1) and TOTAL (A1..A3): the longest name that matches is read.
    {"name_longest_match", TOTAL_A1_A3 "/bncTOT<Enter><Enter><Right>=@SUM(TOTAL)<Enter><Down>=TOT*10<Enter>", "", false,
     true},
    // A row inserted above: the name's block follows, the formula still
    // shows the name.
    {"name_follows_insert", TOTAL_A1_A3 "<Right>=@SUM(TOTAL)<Enter><Left>/tir<Enter>", "", false, true},
    // F3 while typing a formula appends the picked name.
    {"name_f3_in_formula_lists", TOTAL_A1_A3 "<Right>=@SUM(<F3>", "", true, false},
    {"name_f3_in_formula", TOTAL_A1_A3 "<Right>=@SUM(<F3>a)<Enter>", "", false, true},
    // F3 in formula pointing (Left from the entry): the name's block ends
    // pointing and its name goes into the formula.
    {"name_f3_in_formula_pointing_lists", TOTAL_A1_A3 "<Right>=@SUM(<Left><F3>", "", true, false},
    {"name_f3_in_formula_pointing", TOTAL_A1_A3 "<Right>=@SUM(<Left><F3>a)<Enter>", "", false, true},
    // F3 in a block prompt: the picked name's block is the answer; here
    // rows 1 to 3 copied to rows 5 to 7.
    {"name_f3_in_block_prompt_lists", TOTAL_A1_A3 "/tcr<F3>", "", true, false},
    {"name_f3_in_block_prompt", TOTAL_A1_A3 "/tcr<F3>a<Down><Down><Down><Down><Enter>", "", false, true},
    // Esc in the list puts the block back and pointing goes on.
    {"name_f3_esc_in_block_prompt", TOTAL_A1_A3 "<Down>/tcr<F3><Esc>", "", true, false},
    // ---- printer setup names ----
    {"setup_picker", "1<Enter>/cs", kNamedSetups, true, false},
    // The third setup for the current cell: the status line names it.
    {"setup_cell", "1<Enter>/csc", kNamedSetups, true, false},
    // An empty cell: no picker, the menu closes.
    {"setup_cell_empty", "/cs", kNamedSetups, true, false},
    {"setup_cell_esc", "1<Enter>/cs<Esc>", kNamedSetups, true, false},
    {"setup_block_asks_block", "/bsb", kNamedSetups, true, false},
    // The second setup for A1..B1: B1 (a cell of the block) shows it, C1
    // (outside) keeps the default.
    {"setup_block", "1<Enter><Right>2<Enter><Right>3<Enter><Home>/bsb.<Right><Enter><Right>", kNamedSetups, true,
     false},
    {"setup_block_outside", "1<Enter><Right>2<Enter><Right>3<Enter><Home>/bsb.<Right><Enter><Right><Right>",
     kNamedSetups, true, false},
    // The default setup: a new cell takes it.
    {"setup_default", "/tgsd5<Enter>", kNamedSetups, true, false},
};

#undef SEVENTEEN_NAMES
#undef TOTAL_A1_A3

class NameRun : public e2e::HeadlessRun {
 protected:
  void SetUp() override {
    HeadlessRun::SetUp();
    modules::PrintSetupRecord record;
    for (int k = 1; k <= modules::kSetupNameCount; ++k) {
      record.SetSetupName(k, kSetupNames[static_cast<std::size_t>(k - 1)]);
    }
    std::filesystem::create_directories(folder_ / "setup");
    std::ofstream file(folder_ / "setup" / std::string(modules::kPrintSetupFileName), std::ios::binary);
    file.write(reinterpret_cast<const char*>(record.bytes().data()), static_cast<std::streamsize>(record.bytes().size()));
  }
};

TEST_P(NameRun, MatchesItsGoldenFiles) { RunAndCompare(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Names, NameRun, ::testing::ValuesIn(kNameRuns), e2e::RunName);

}  // namespace
