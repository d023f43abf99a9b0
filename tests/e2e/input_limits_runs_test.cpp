// Typing past the end of a full entry: each character beyond it takes the
// last place, as the editor has it, and a note on the status line says that
// the entry was cut, in overwrite and insert mode alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

class FullEntry : public testing::TestWithParam<const char*> {};

TEST_P(FullEntry, SaysThatTheEntryWasCut) {
  const e2e::ScratchFolder scratch("full_entry");
  const std::string fits(240, 'a');
  const std::string keys = std::string(GetParam()) + fits + "bcd<Enter>";
  ASSERT_EQ(e2e::RunProgram(scratch.Path(), {"--headless", "--keys", keys, "--screen-out", "screen.txt", "--cells-out",
                                             "cells.txt"}),
            0);
  EXPECT_EQ(FirstLine(scratch.Path() / "screen.txt").rfind("Entry cut: the field holds 240 characters at most", 0),
            0u)
      << FirstLine(scratch.Path() / "screen.txt");
  const std::string kept = std::string(239, 'a') + "d";
  EXPECT_EQ(FirstLine(scratch.Path() / "cells.txt"), "A1;1\tTEXT\t'" + kept + "\t" + kept);
}

INSTANTIATE_TEST_SUITE_P(Modes, FullEntry, testing::Values("", "<Ins>"),
                         [](const testing::TestParamInfo<const char*>& param_info) {
                           return std::string(param_info.param).empty() ? "Overwrite" : "Insert";
                         });

}  // namespace
