// The real program fed long runs of random keys, headless: menus, prompts,
// pointing, help, entries and function keys in any order. Every run must end
// by itself when its keys are used up, with exit code 0: no crash, no hang
// (a run that takes longer than the guard is killed and fails), no key that
// the program cannot take. The sanitizer tree runs this too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

// What a user types: the menu key and pick letters, digits and formula
// characters, the editing and movement keys, and the function keys. The
// letters are weighted up so that menus are followed several levels deep.
const std::vector<std::string> kKeys = {
    "/",       "/",      "/",      "A",     "B",     "C",     "D",      "E",     "F",     "G",
    "H",       "I",      "L",      "M",     "N",     "O",     "P",      "Q",     "R",     "S",
    "T",       "U",      "V",      "W",     "X",     "Y",     "Z",      "0",     "1",     "5",
    "9",       "=",      "+",      "*",     ".",     ",",     "@",      "(",     ")",     "\"",
    "'",       "<Enter>", "<Enter>", "<Enter>", "<Esc>", "<Esc>", "<Left>", "<Right>", "<Up>", "<Down>",
    "<PgUp>",  "<PgDn>", "<Home>", "<End>", "<BkSp>", "<Del>", "<Ins>",  "<Tab>", "<F1>",  "<F2>",
    "<F3>",    "<F4>",   "<F5>",   "<F6>",  "<F9>",   "<^F1>", "<^F4>",  "<^F5>", "<^F8>", "<^F9>",
    "<^Left>", "<^Right>", "<^PgUp>", "<^PgDn>",
};

std::string RandomKeys(std::mt19937& random, int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += kKeys[random() % kKeys.size()];
  return keys;
}

TEST(RandomKeys, EveryRunEndsCleanly) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    const e2e::ScratchFolder folder("random_keys");
    std::mt19937 random(seed);
    const std::string keys = RandomKeys(random, 400);
    // A user directory of the run's own (random keys may save the printer
    // setup, which the other runs must not read) and printer ports that are
    // files (random keys may print).
    const int code = e2e::RunProgramFile(
        fs::path(TBLITE_BIN_DIR) / "tblite", folder.Path(),
        {"-U" + folder.Path().string(), "--headless", "--keys", keys, "--screen-out", "screen.txt"},
        {{"TBLITE_LPT1", (folder.Path() / "lpt1.prn").string()}, {"TBLITE_LPT2", (folder.Path() / "lpt2.prn").string()}},
        60);
    EXPECT_EQ(code, 0) << "seed " << seed << " keys: " << keys;
    EXPECT_TRUE(fs::exists(folder.Path() / "screen.txt")) << "seed " << seed;
  }
}

}  // namespace
