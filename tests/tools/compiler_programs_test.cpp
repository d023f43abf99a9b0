// The compilers as the build runs them: a faulty source fails the program
// with a diagnostic and leaves an earlier output file as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/setup/temp_folder.h"

namespace tools {
namespace {

using testing_files::TempFolder;

const std::string kToolsDir = std::string(TBLITE_BIN_DIR) + "/../tools/";

// Runs the command through the shell with its error output thrown away, and gives the exit code. A
// program ended by a signal has no exit code and gives -1, so a crash cannot pass for the 0 of a
// good run.
int RunTool(const std::string& command) {
  int status = std::system((command + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ToolCase {
  const char* tool;
  const char* good_source;
  const char* bad_source;
  std::size_t record_size;
};

// The bad line for errc has 31 characters, one more than a line may hold; the bad source for helpc
// has a label to topic 3, which it does not define.
const ToolCase kTools[] = {
    {"errc", "error 2 Title\n|line\n", "error 2 Title\n|" "0123456789012345678901234567890" "\n", 238},
    {"helpc", "topic 0 Index\n|line\nlabel 0 Index\n", "topic 0 Index\nlabel 3 Nowhere\n", 1841},
};

TEST(CompilerPrograms, GoodSourceGivesTheRecordFile) {
  for (const ToolCase& tool : kTools) {
    TempFolder folder;
    std::string source(tool.good_source);
    folder.Write("source.txt", std::vector<std::uint8_t>(source.begin(), source.end()));
    ASSERT_EQ(RunTool(kToolsDir + tool.tool + " " + folder.Path("source.txt") + " " + folder.Path("OUT")), 0) << tool.tool;
    // Records are numbered from 0 and unused numbers still take a slot: error 2 alone gives 3 *
    // 238 = 714 bytes, topic 0 alone 1841.
    std::size_t records = std::string(tool.tool) == "errc" ? 3 : 1;
    EXPECT_EQ(folder.Read("OUT").size(), records * tool.record_size) << tool.tool;
  }
}

TEST(CompilerPrograms, FaultySourceFailsAndKeepsTheOldOutput) {
  for (const ToolCase& tool : kTools) {
    TempFolder folder;
    std::string source(tool.bad_source);
    folder.Write("source.txt", std::vector<std::uint8_t>(source.begin(), source.end()));
    // Three bytes are no whole record, so a rewritten file would show.
    folder.Write("OUT", {1, 2, 3});
    EXPECT_NE(RunTool(kToolsDir + tool.tool + " " + folder.Path("source.txt") + " " + folder.Path("OUT")), 0)
        << tool.tool;
    EXPECT_EQ(folder.Read("OUT"), (std::vector<std::uint8_t>{1, 2, 3})) << tool.tool;
  }
}

TEST(CompilerPrograms, MissingSourceFails) {
  TempFolder folder;
  for (const ToolCase& tool : kTools) {
    EXPECT_NE(RunTool(kToolsDir + tool.tool + " " + folder.Path("none.txt") + " " + folder.Path("OUT")), 0) << tool.tool;
  }
  // Both runs share the folder, and neither may leave an output file.
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace tools
