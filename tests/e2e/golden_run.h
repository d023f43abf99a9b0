// The golden-file runs of the real program: each case is one headless run
// with key text whose final screen and cell listing are compared with
// golden/<name>.screen and golden/<name>.cells. Any test file of this folder
// adds its own table of runs with
//   INSTANTIATE_TEST_SUITE_P(Prefix, e2e::HeadlessRun, ::testing::ValuesIn(table), e2e::RunName);
// TBLITE_UPDATE_GOLDEN=1 writes the golden files from the current program
// instead of comparing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace e2e {

namespace fs = std::filesystem;

struct KeyRun {
  const char* name;      // golden file base name
  const char* keys;      // key text
  const char* options;   // further command-line words, blank-separated
  bool screen;           // compare the screen
  bool cells;            // compare the cell listing
};

// Each case is one run; the golden files are golden/<name>.screen and
// golden/<name>.cells.
inline std::string RunName(const ::testing::TestParamInfo<KeyRun>& param_info) {
  return std::string(param_info.param.name);
}

inline fs::path GoldenDir() { return fs::path(TBLITE_SOURCE_DIR) / "tests" / "e2e" / "golden"; }

inline std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Compares a file a run produced with <golden_dir>/<golden_name> (or writes
// the golden file under TBLITE_UPDATE_GOLDEN).
inline void CompareWithGolden(const fs::path& produced, const std::string& golden_name,
                              const fs::path& golden_dir = GoldenDir()) {
  const fs::path golden = golden_dir / golden_name;
  const std::string text = ReadFile(produced);
  if (std::getenv("TBLITE_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(text, ReadFile(golden)) << golden_name;
}

class HeadlessRun : public ::testing::TestWithParam<KeyRun> {
 protected:
  void Compare(const fs::path& produced, const std::string& golden_name) { CompareWithGolden(produced, golden_name); }

  // Runs the program with the run's keys and options and compares what the
  // run asks for with its golden files.
  void RunAndCompare(const KeyRun& run) {
    std::vector<std::string> arguments{"--headless", "--keys", run.keys, "--screen-out", "screen.txt", "--cells-out",
                                       "cells.txt"};
    for (const std::string& word : Words(run.options)) arguments.push_back(word);
    ASSERT_EQ(RunProgram(folder_, arguments), 0);
    if (run.screen) Compare(folder_ / "screen.txt", std::string(run.name) + ".screen");
    if (run.cells) Compare(folder_ / "cells.txt", std::string(run.name) + ".cells");
  }

  // Each run starts in an empty folder of its own.
  ScratchFolder scratch_{std::string("e2e_") + GetParam().name};
  fs::path folder_ = scratch_.Path();
};

}  // namespace e2e
