// The program under a limit on its memory: a block fill that needs more
// than the limit stops with the "Not Enough Memory" box and the program goes
// on, instead of an exception ending it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(MemoryLimit, AFillPastTheLimitReportsNotEnoughMemoryAndTheRunGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than any limit leaves";
#endif
  const e2e::ScratchFolder scratch("memory_limit");
  // The run ends with the box on screen, waiting for its key.
  const std::string command = "cd '" + scratch.Path().string() + "' && prlimit --as=200000000 '" + TBLITE_BIN_DIR +
                              "/tblite' --headless --keys '/biA1;2..SR512;100<Enter>=#<Enter>' --screen-out box.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream box(scratch.Path() / "box.txt");
  std::ostringstream screen;
  screen << box.rdbuf();
  EXPECT_NE(screen.str().find("Not Enough Memory"), std::string::npos) << screen.str();
  EXPECT_NE(screen.str().find("Save your work"), std::string::npos) << screen.str();
}

}  // namespace
