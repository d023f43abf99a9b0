// File Shell in the real program, headless, with a scripted command
// processor (COMSPEC or SHELL naming a script of the test's own): the
// worksheet comes back byte for byte, the swap file exists only while the
// shell runs and only for its owner, a full disk runs the shell without
// swapping, a swap file damaged while the shell runs ends the program with
// the worksheet kept, and a request to end while the shell runs ends both
// with the unsaved work kept and no swap file left.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/golden_run.h"
#include "tests/e2e/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSwapName = "TBSWAP.$$$";
constexpr const char* kKeptName = "TBLITE.SAV";
// A worksheet of 300 numbers; its memory takes more than one page.
constexpr const char* kFillKeys = "/biA1..C100<Enter>#*1.5<Enter>";

class ShellRun : public ::testing::Test {
 protected:
  ShellRun() : scratch_(std::string("shell_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void SetUp() override { fs::create_directories(User()); }

  fs::path Folder() const { return scratch_.Path(); }
  fs::path User() const { return Folder() / "user"; }
  fs::path Log() const { return Folder() / "child.log"; }

  // A command processor: logs its arguments; when asked to run a command
  // (the screen clearing) it ends at once, otherwise it runs `body`.
  fs::path Script(const std::string& body) const {
    const fs::path script = Folder() / "processor.sh";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "echo \"args:$*\" >> '" << Log().string() << "'\n"
                          << "[ \"$1\" = -c ] && exit 0\n"
                          << "swap='" << (User() / kSwapName).string() << "'\n"
                          << "kept='" << (User() / kKeptName).string() << "'\n"
                          << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  // Runs tblite headless in the folder with -U and the keys; standard error
  // goes to err.txt. `file_size_limit` (bytes, 0 = none) stands for a disk
  // that fills up.
  int Run(const std::string& keys, const e2e::Environment& environment, int file_size_limit = 0,
          const std::vector<std::string>& more = {}) {
    std::vector<std::string> words = {"-c", "exec 2>err.txt; exec \"$@\"", "sh"};
    if (file_size_limit != 0) words.insert(words.end(), {"prlimit", "--fsize=" + std::to_string(file_size_limit), "--"});
    words.insert(words.end(), {std::string(TBLITE_BIN_DIR) + "/tblite", "--headless", "-U" + User().string(), "--keys",
                               keys, "--screen-out", "screen.txt"});
    words.insert(words.end(), more.begin(), more.end());
    return e2e::RunProgramFile("/bin/sh", Folder(), words, environment, 60);
  }

  std::string Text(const fs::path& path) const { return e2e::ReadFile(path); }
  bool SameBytes(const fs::path& a, const fs::path& b) const {
    return fs::exists(a) && fs::exists(b) && Text(a) == Text(b);
  }

  e2e::ScratchFolder scratch_;
};

// While the shell runs, the swap file is there for its owner only, with the
// worksheet's copy beside it; afterwards neither is, and the worksheet
// saves to the same bytes as before. The line mode is kept.
TEST_F(ShellRun, WorksheetSurvivesByteForByte) {
  const fs::path script = Script(
      "stat -c 'swap %a' \"$swap\" >> '" + Log().string() + "'\n"
      "[ -s \"$swap\" ] && echo 'swap has bytes' >> '" + Log().string() + "'\n"
      "[ -f \"$kept\" ] && echo 'copy kept' >> '" + Log().string() + "'\n"
      "exit 3");
  const int code = Run(std::string(kFillKeys) + "=A1*2<Enter>'label<Enter>/fstbefore.tbs<Enter>/fh/fstafter.tbs<Enter>",
                       {{"COMSPEC", script.string()}}, 0, {"--lines", "50"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Text(Log()), "args:-c clear\nargs:\nswap 600\nswap has bytes\ncopy kept\n");
  EXPECT_TRUE(SameBytes(Folder() / "before.tbs", Folder() / "after.tbs"));
  EXPECT_FALSE(fs::exists(User() / kSwapName));
  EXPECT_FALSE(fs::exists(User() / kKeptName));
  EXPECT_EQ(Text(Folder() / "err.txt"), "Type \"EXIT\" to return to Tablion\nSwapping...\n");
  const std::string screen = Text(Folder() / "screen.txt");
  EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), 50) << "still the 50-line screen";
}

// COMSPEC first, then SHELL, then /bin/sh.
TEST_F(ShellRun, CommandProcessorFromComspecShellOrBinSh) {
  const fs::path script = Script("exit 0");
  struct Case {
    const char* name;
    e2e::Environment environment;
    bool script_ran;
  };
  const Case cases[] = {
      {"COMSPEC", {{"COMSPEC", script.string()}, {"SHELL", "/bin/false"}}, true},
      {"SHELL", {{"COMSPEC", ""}, {"SHELL", script.string()}}, true},
      {"neither", {{"COMSPEC", ""}, {"SHELL", ""}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(Log());
    EXPECT_EQ(Run("5<Enter>/fh", c.environment), 0);
    EXPECT_EQ(fs::exists(Log()), c.script_ran);
    // /bin/sh cleared the screen and ran, reading no input: no error box.
    EXPECT_EQ(Text(Folder() / "err.txt"), "Type \"EXIT\" to return to Tablion\nSwapping...\n");
    EXPECT_EQ(Text(Folder() / "screen.txt").find("Shell Not Started"), std::string::npos);
  }
}

TEST_F(ShellRun, MissingCommandProcessorShowsErrorTwo) {
  EXPECT_EQ(Run("5<Enter>/fh", {{"COMSPEC", (Folder() / "no-such-shell").string()}}), 0);
  e2e::CompareWithGolden(Folder() / "screen.txt", "shell_not_started.screen");
  EXPECT_EQ(Text(Folder() / "err.txt"), "");
  EXPECT_FALSE(fs::exists(User() / kSwapName));
}

// The swap file cannot be written (the disk is full): the shell runs
// without swapping, and the worksheet is as it was.
TEST_F(ShellRun, FullDiskRunsTheShellWithoutSwapping) {
  const fs::path script = Script(
      "[ -e \"$swap\" ] && echo 'swap file there' >> '" + Log().string() + "'\n"
      "[ -e \"$kept\" ] && echo 'copy there' >> '" + Log().string() + "'\n"
      "exit 0");
  EXPECT_EQ(Run(std::string(kFillKeys) + "/fstbefore.tbs<Enter>/fh/fstafter.tbs<Enter>",
                {{"COMSPEC", script.string()}}, 8192),
            0);
  EXPECT_EQ(Text(Log()), "args:-c clear\nargs:\n");
  EXPECT_TRUE(SameBytes(Folder() / "before.tbs", Folder() / "after.tbs"));
  EXPECT_FALSE(fs::exists(User() / kSwapName));
}

// The swap file is changed while the shell runs: the program says so and
// ends with 254; the worksheet is in the emergency file, the swap file is
// gone.
TEST_F(ShellRun, SwapFileDamagedWhileTheShellRuns) {
  const fs::path script = Script("printf 'XXXX' | dd of=\"$swap\" bs=1 seek=5000 conv=notrunc 2>/dev/null\nexit 0");
  EXPECT_EQ(Run(std::string(kFillKeys) + "/fstbefore.tbs<Enter>/fh<Esc>", {{"COMSPEC", script.string()}}),
            254);
  EXPECT_FALSE(fs::exists(User() / kSwapName));
  EXPECT_TRUE(SameBytes(Folder() / "before.tbs", User() / kKeptName));
  const std::string errors = Text(Folder() / "err.txt");
  EXPECT_NE(errors.find("could not be read back after the shell (piece 1)"), std::string::npos) << errors;
  EXPECT_NE(errors.find(kKeptName), std::string::npos) << errors;
}

// A request to end (SIGTERM, or SIGHUP of a closed terminal) while the
// shell runs: the shell is ended, the memory read back, the unsaved work
// kept, no swap file left.
TEST_F(ShellRun, RequestToEndWhileTheShellRuns) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    fs::remove(User() / kKeptName);
    const fs::path script = Script("kill -" + std::to_string(signal_number) + " $PPID\nexec sleep 20");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(std::string(kFillKeys) + "/fh", {{"COMSPEC", script.string()}}), 128 + signal_number);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    EXPECT_FALSE(fs::exists(User() / kSwapName));
    EXPECT_TRUE(fs::exists(User() / kKeptName));
  }
}

}  // namespace
