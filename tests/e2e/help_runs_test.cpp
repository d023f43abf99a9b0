// Headless runs of the real program through its help: F1 at the ready state,
// in a prompt and on a menu item, following labels, the index, and Esc back
// to where the user was. The folder's golden-run test (headless_test.cpp) runs them
// against golden/help_*.
#include <gtest/gtest.h>

#include "tests/e2e/golden_run.h"

namespace {

using e2e::HeadlessRun;
using e2e::KeyRun;

const KeyRun kHelpRuns[] = {
    // The ready state's page; the run ends in help, so it is the last screen.
    {"help_ready", "<F1>", "", true, false},
    // The page on pasting, by the ready page's label.
    {"help_pasting", "<F1>p", "", true, false},
    // The second label of the ready page.
    {"help_follow_label", "<F1><Right><Enter>", "", true, false},
    // A label picked by its letter, then F1 to the index.
    {"help_letter_then_index", "<F1>t<F1>", "", true, false},
    // Esc leaves help; the worksheet is as it was and typing goes on.
    {"help_esc_back", "12<Enter><F1><Esc><Down>34<Enter>", "", true, true},
    // F1 in the GoTo prompt shows the prompt's page; Esc returns to the
    // prompt, which still takes the answer.
    {"help_prompt_goes_on", "<F5><F1><Esc>c7<Enter>x<Enter>", "", true, true},
    // F1 on a menu item shows the item's page: the Block menu's Format.
    {"help_menu_item", "/b<F1>", "", true, false},
    // Esc leaves help: the menu is on screen as it was, and goes on.
    {"help_menu_back", "/b<F1><Esc>", "", true, false},
    {"help_menu_goes_on", "/b<F1><Esc><Esc><Esc>7<Enter>", "", true, true},
};

INSTANTIATE_TEST_SUITE_P(Help, HeadlessRun, ::testing::ValuesIn(kHelpRuns), e2e::RunName);

}  // namespace
