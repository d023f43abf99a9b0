// The environment lookup, the choice of command processor, and running a
// child: its exit code, the reasons it cannot start, the signal handling
// it starts with, and a request to end that arrives while it runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process_services.h"
#include "platform/signal_watch.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Sets or removes environment variables for one test, putting them back
// afterwards.
class ScopedEnvironment {
 public:
  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    if (value.empty()) {
      ::unsetenv(name.c_str());
    } else {
      ::setenv(name.c_str(), value.c_str(), 1);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value, was_set] : saved_) {
      if (was_set) {
        ::setenv(name.c_str(), value.c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  void Remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.push_back({name, value != nullptr ? value : "", value != nullptr});
  }
  struct Saved {
    std::string name;
    std::string value;
    bool was_set;
  };
  std::vector<Saved> saved_;
};

TEST(EnvironmentValue, NamesAreUpperCasedAndMatchUpToTheirEqualsSign) {
  ScopedEnvironment environment;
  environment.Set("TBLITE_PROBE1", "first value");
  environment.Set("TBLITE_PROBE", "");
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"TBLITE_PROBE1", "first value"},
      {"tblite_probe1", "first value"},
      {"TBLITE_PROBE1=", "first value"},
      {"TBLITE_PROBE", ""},  // a name is not matched by a longer one
      {"TBLITE_PROBE1X", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EnvironmentValue(c.name), c.value) << c.name;
}

TEST(EnvironmentValue, DoubleEqualsIsTheProgramsOwnPath) {
  const fs::path own = EnvironmentValue("==");
  EXPECT_TRUE(own.is_absolute()) << own;
  EXPECT_EQ(own.filename(), "test_platform");
}

TEST(CommandProcessor, ComspecThenShellThenBinSh) {
  struct Case {
    const char* comspec;
    const char* shell;
    const char* program;
    bool posix;
    std::vector<std::string> clear_arguments;
  };
  const Case cases[] = {
      {"/opt/dos/COMMAND.COM", "/bin/bash", "/opt/dos/COMMAND.COM", false, {"/C", "CLS"}},
      {"/opt/dos/cmd.exe", "", "/opt/dos/cmd.exe", false, {"/C", "CLS"}},
      {"/usr/bin/zsh", "/bin/bash", "/usr/bin/zsh", true, {"-c", "CLS"}},
      {"", "/bin/bash", "/bin/bash", true, {"-c", "CLS"}},
      {"", "", "/bin/sh", true, {"-c", "CLS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comspec) + " / " + c.shell);
    ScopedEnvironment environment;
    environment.Set("COMSPEC", c.comspec);
    environment.Set("SHELL", c.shell);
    const CommandProcessor processor = FindCommandProcessor();
    EXPECT_EQ(processor.program, c.program);
    EXPECT_EQ(processor.posix, c.posix);
    EXPECT_EQ(CommandArguments(processor, "CLS"), c.clear_arguments);
    EXPECT_TRUE(CommandArguments(processor, "").empty()) << "the processor alone takes no arguments";
  }
}

ChildOutcome RunQuietly(const std::string& program, std::vector<std::string> arguments) {
  ChildRequest request;
  request.program = program;
  request.arguments = std::move(arguments);
  request.streams = ChildStreams::kDiscard;
  return RunChild(request);
}

TEST(RunChild, ExitCodesAndStartFailures) {
  const fs::path folder = fs::temp_directory_path() / ("tblite_child_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path not_runnable = folder / "plain.txt";
  std::ofstream(not_runnable) << "echo never\n";
  struct Case {
    std::string program;
    std::vector<std::string> arguments;
    IoResult start_result;
    int exit_status;
  };
  const Case cases[] = {
      {"/bin/sh", {"-c", "exit 7"}, kIoOk, 7},
      {"sh", {"-c", "exit 0"}, kIoOk, 0},  // looked up in PATH
      {"/bin/sh", {"-c", "kill -TERM $$"}, kIoOk, 128 + SIGTERM},
      {(folder / "missing").string(), {}, kIoFileNotFound, 0},
      {"no-such-program-tblite", {}, kIoFileNotFound, 0},
      {not_runnable.string(), {}, kIoAccessDenied, 0},
      {folder.string(), {}, kIoAccessDenied, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const ChildOutcome outcome = RunQuietly(c.program, c.arguments);
    EXPECT_EQ(outcome.start_result, c.start_result);
    EXPECT_EQ(outcome.exit_status, c.exit_status);
    EXPECT_FALSE(outcome.end_requested);
  }
  fs::remove_all(folder);
}

// Signals this program ignores or blocks are the child's own again: a
// shell started from it can be interrupted.
TEST(RunChild, ChildStartsWithDefaultSignalHandling) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGINT, &ignore, &before);
  sigset_t block;
  sigset_t mask_before;
  sigemptyset(&block);
  sigaddset(&block, SIGQUIT);
  ::sigprocmask(SIG_BLOCK, &block, &mask_before);
  const ChildOutcome interrupted = RunQuietly("/bin/sh", {"-c", "kill -INT $$; exit 0"});
  const ChildOutcome quit = RunQuietly("/bin/sh", {"-c", "kill -QUIT $$; exit 0"});
  ::sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  ::sigaction(SIGINT, &before, nullptr);
  EXPECT_EQ(interrupted.exit_status, 128 + SIGINT);
  EXPECT_EQ(quit.exit_status, 128 + SIGQUIT);
}

// A request to end this program while the child runs (the child itself
// sends it) ends the child too, even one that ignores the request: it is
// hung up on, so the wait never lasts. (In a process of its own: the
// request stays pending.)
TEST(RunChildDeathTest, RequestToEndEndsTheChild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [](const char* script, int expected_status) {
    WatchSignals();
    const auto started = std::chrono::steady_clock::now();
    const ChildOutcome outcome = RunQuietly("/bin/sh", {"-c", script});
    const auto waited = std::chrono::steady_clock::now() - started;
    const bool ok = outcome.start_result == kIoOk && outcome.end_requested && outcome.exit_status == expected_status &&
                    PendingEndSignal() == SIGTERM && waited < std::chrono::seconds(10);
    std::exit(ok ? 0 : 1);
  };
  EXPECT_EXIT(run("kill -TERM $PPID; sleep 30", 128 + SIGTERM), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(run("trap '' TERM; kill -TERM $PPID; sleep 30 & wait", 128 + SIGHUP), ::testing::ExitedWithCode(0),
              "");
}

}  // namespace
}  // namespace platform
