// The command line itself: --help and -h print the usage and end, an
// unknown option is refused with the usage, and --strict ends a headless
// run at its first error box.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the program with no terminal at all: standard input from /dev/null,
// the outputs into files.
Outcome RunWithoutTerminal(const fs::path& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.string() + "' && TBLITE_NOW=2026-12-22T12:00:00 '" +
                              TBLITE_BIN_DIR + "/tblite' " + arguments + " </dev/null >out.txt 2>err.txt";
  Outcome outcome;
  const int status = std::system(command.c_str());
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = Contents(folder / "out.txt");
  outcome.err = Contents(folder / "err.txt");
  return outcome;
}

class CommandLine : public testing::TestWithParam<const char*> {
 protected:
  e2e::ScratchFolder scratch_{"command_line"};
};

TEST_P(CommandLine, HelpPrintsTheUsageAndEnds) {
  const Outcome run = RunWithoutTerminal(scratch_.Path(), GetParam());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("usage: tblite [options]", 0), 0u) << run.out;
  for (const char* part : {"--headless", "--strict", "TBLITE_MOUSE", "TBLITE.CFG", "PATH", "TBLITE.SAV"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(scratch_.Path() / "TBLITE.CFG")) << "help starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Forms, CommandLine, testing::Values("--help", "-h", "--headless --help", "--keys x -h"));

TEST(CommandLineErrors, AnUnknownOptionIsRefusedWithTheUsage) {
  const e2e::ScratchFolder scratch("command_line_unknown");
  const Outcome run = RunWithoutTerminal(scratch.Path(), "--headles");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("tblite: unknown option --headles\nusage: tblite [options]", 0), 0u) << run.err;
}

// An error box in a script: without --strict the box takes the next key
// and the run goes on (O of OUT is lost, "UT" typed into A1); with it the
// run ends there with the box's text on standard error.
TEST(CommandLineErrors, StrictEndsTheRunAtTheFirstErrorBox) {
  const e2e::ScratchFolder scratch("command_line_strict");
  const std::string keys = "--headless --keys '/frNOSUCH<Enter>OUT<Enter>' --cells-out cells.txt";

  const Outcome lenient = RunWithoutTerminal(scratch.Path(), keys);
  EXPECT_EQ(lenient.status, 0);
  EXPECT_NE(Contents(scratch.Path() / "cells.txt").find("A1;1\tTEXT\t'UT"), std::string::npos)
      << Contents(scratch.Path() / "cells.txt");

  const Outcome strict = RunWithoutTerminal(scratch.Path(), keys + " --strict");
  EXPECT_EQ(strict.status, 3);
  EXPECT_EQ(strict.err.rfind("tblite: File Not Found\n  The file could not be\n", 0), 0u) << strict.err;
  EXPECT_EQ(Contents(scratch.Path() / "cells.txt"), "");
}

}  // namespace
