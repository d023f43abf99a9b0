/*
 * Runs another program as a child in its own process group and waits for it, lending it the
 * terminal when this program holds the foreground. RunChild resolves the program, forks, and
 * learns through a close-on-exec pipe whether exec worked; only then does WaitForChild watch for
 * the child's end and pass on end requests. Afterwards the terminal's group and modes are put
 * back. FindCommandProcessor and CommandArguments pick a shell and its switch from the
 * environment.
 */
#include "platform/process_services.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/signal_watch.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long a child asked to end has before it is told more firmly.
constexpr auto kHangUpAfter = std::chrono::seconds(1);
// Both limits count from the first request, so SIGKILL comes about two seconds after SIGHUP.
constexpr auto kKillAfter = std::chrono::seconds(3);

// The endings of the names of DOS-style command processors.
constexpr std::array<std::string_view, 4> kDosProgramEndings = {".COM", ".EXE", ".BAT", ".CMD"};

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  const std::string_view tail = text.substr(text.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (UpperAscii(tail[i]) != UpperAscii(ending[i])) return false;
  return true;
}

std::string OwnProgramPath() {
  std::array<char, PATH_MAX> path{};
  // readlink adds no terminator, so its count bounds the string.
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string();
}

bool IsRunnableFile(const std::string& path) {
  struct stat info {};
  // Folders may carry execute permission too, hence the regular-file test.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A program name without a "/" is looked for in PATH, as a shell would;
// empty when it is nowhere.
std::string ResolveProgram(const std::string& program) {
  if (program.empty()) return {};
  // Returned unchecked; RunChild tests the result.
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    std::string folder(folders.substr(0, colon));
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty entry between colons means the current folder: "/bin::/usr/bin" tries "./name"
    // second.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    if (IsRunnableFile(candidate)) return candidate;
  }
  return {};
}

// The terminal's foreground group is set from a process that may be in a
// background group: SIGTTOU is held back meanwhile, as the terminal
// requires.
void GiveTerminalTo(pid_t group) {
  sigset_t hold;
  sigset_t before;
  sigemptyset(&hold);
  sigaddset(&hold, SIGTTOU);
  sigprocmask(SIG_BLOCK, &hold, &before);
  ::tcsetpgrp(STDIN_FILENO, group);
  // Restoring the earlier mask keeps SIGTTOU blocked for a caller that had it blocked already.
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void StartChild(const char* path, char* const* argv, ChildStreams streams, bool foreground,
                             int null_fd, int report_fd) {
  ::setpgid(0, 0);
  if (foreground) GiveTerminalTo(::getpid());
  // Ignored signals stay ignored across exec, so each is reset; SIGKILL and SIGSTOP cannot be
  // changed.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
  // Unblocked only after the reset, so that a pending signal meets its default action and not a
  // handler inherited from the parent.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (streams != ChildStreams::kTerminal) {
    ::dup2(null_fd, STDIN_FILENO);
    if (streams == ChildStreams::kDiscard) {
      ::dup2(null_fd, STDOUT_FILENO);
      ::dup2(null_fd, STDERR_FILENO);
    } else {
      ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
  }
  ::execv(path, argv);
  // Reached only when execv failed; errno is saved before write can change it. _exit then skips
  // the exit handlers and stdio buffers copied from the parent.
  const int error = errno;
  [[maybe_unused]] const ssize_t n = ::write(report_fd, &error, sizeof error);
  ::_exit(127);
}

// The errno of a failed exec, or 0 once the child runs its program (the
// report pipe closes on exec).
int ExecError(int report_fd) {
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(report_fd, &error, sizeof error);
    if (n < 0 && errno == EINTR) continue;
    // End of file without data means that exec closed the pipe, which is success.
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
  }
}

// Exit code 3 gives 3; an end by SIGKILL (9) gives 137.
int ExitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits for the child; asks it to end when this program is asked to.
int WaitForChild(pid_t pid, bool foreground, bool& end_requested) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  Clock::time_point asked{};
  bool hung_up = false;
  bool killed = false;
  int status = 0;
  for (;;) {
    // WNOHANG keeps the loop free to notice end requests, and WUNTRACED also reports a stopped
    // child.
    const pid_t seen = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (seen == pid && WIFSTOPPED(status)) {
      // Stopped (Ctrl+Z): this program is not the one to take the
      // terminal over, so the child goes on.
      if (foreground) GiveTerminalTo(pid);
      ::kill(-pid, SIGCONT);
    } else if (seen == pid || (seen < 0 && errno == ECHILD)) {
      // ECHILD means no such child is left to wait for, so looping on would never end.
      break;
    }
    const int request = PendingEndSignal();
    // Passed on once, to the whole group (negative pid), so that processes the child started in it
    // are asked too.
    if (request != 0 && !end_requested) {
      end_requested = true;
      asked = Clock::now();
      ::kill(-pid, request);
    }
    if (end_requested) {
      const auto waited = Clock::now() - asked;
      if (!hung_up && waited >= kHangUpAfter) {
        // SIGCONT goes first because a stopped process would not act on SIGHUP until continued.
        hung_up = true;
        ::kill(-pid, SIGCONT);
        ::kill(-pid, SIGHUP);
      }
      if (!killed && waited >= kKillAfter) {
        killed = true;
        ::kill(-pid, SIGKILL);
      }
    }
    pollfd fds[2] = {{SignalWakeDescriptor(), POLLIN, 0}, {pidfd, POLLIN, 0}};
    // poll skips a negative pidfd, so the child's end is then found by the 100 ms tick. The same
    // short tick keeps the deadlines after an end request.
    const int timeout_ms = end_requested || pidfd < 0 ? 100 : 1000;
    if (::poll(fds, 2, timeout_ms) > 0 && (fds[0].revents & POLLIN)) DrainWake();
  }
  if (pidfd >= 0) ::close(pidfd);
  return ExitStatusOf(status);
}

}  // namespace

std::string EnvironmentValue(std::string_view name) {
  if (name == "==") return OwnProgramPath();
  std::string key;
  for (const char c : name) key += UpperAscii(c);
  // The "=" stops "PATH" from matching "PATHEXT=...". "comspec" is looked up as "COMSPEC=", and a
  // name already ending in "=" is kept.
  if (key.empty() || key.back() != '=') key += '=';
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (text.starts_with(key)) return std::string(text.substr(key.size()));
  }
  return {};
}

CommandProcessor FindCommandProcessor() {
  CommandProcessor processor;
  // Unset and empty variables both read as empty, so either falls through to the next choice.
  processor.program = EnvironmentValue("COMSPEC");
  if (processor.program.empty()) processor.program = EnvironmentValue("SHELL");
  if (processor.program.empty()) processor.program = "/bin/sh";
  processor.posix = true;
  for (const std::string_view ending : kDosProgramEndings)
    if (EndsWithIgnoringCase(processor.program, ending)) processor.posix = false;
  return processor;
}

std::vector<std::string> CommandArguments(const CommandProcessor& processor, std::string_view command) {
  // No arguments at all start the processor without a command. Otherwise "dir" becomes "-c" or
  // "/C" plus "dir", left unsplit for the processor to parse.
  if (command.empty()) return {};
  return {processor.posix ? "-c" : "/C", std::string(command)};
}

ChildOutcome RunChild(const ChildRequest& request) {
  ChildOutcome outcome;
  const std::string path = ResolveProgram(request.program);
  if (path.empty() || !IsRunnableFile(path)) {
    struct stat info {};
    // Something that exists but cannot be run, such as a folder, counts as access denied.
    outcome.start_result = !path.empty() && ::stat(path.c_str(), &info) == 0 ? kIoAccessDenied : kIoFileNotFound;
    return outcome;
  }
  std::vector<std::string> words;
  words.push_back(request.program);
  words.insert(words.end(), request.arguments.begin(), request.arguments.end());
  std::vector<char*> argv;
  // argv points into `words`, which must not change from here until exec.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // Without the group test, a background run would take the terminal from another job.
  const bool foreground = request.streams == ChildStreams::kTerminal && ::isatty(STDIN_FILENO) &&
                          ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
  struct termios modes {};
  const bool modes_saved = foreground && ::tcgetattr(STDIN_FILENO, &modes) == 0;
  const int null_fd = request.streams == ChildStreams::kTerminal ? -1 : ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int report[2] = {-1, -1};
  if ((request.streams != ChildStreams::kTerminal && null_fd < 0) || ::pipe2(report, O_CLOEXEC) != 0) {
    if (null_fd >= 0) ::close(null_fd);
    outcome.start_result = IoResultFromErrno(errno, false);
    return outcome;
  }
  // Text still buffered here would otherwise appear after the child's output.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) StartChild(path.c_str(), argv.data(), request.streams, foreground, null_fd, report[1]);
  // Saved before close can change errno. The parent's write end must be closed, or ExecError would
  // never see end of file.
  const int fork_error = errno;
  ::close(report[1]);
  if (null_fd >= 0) ::close(null_fd);
  if (pid < 0) {
    ::close(report[0]);
    outcome.start_result = IoResultFromErrno(fork_error, false);
    return outcome;
  }
  ::setpgid(pid, pid);  // also here, so that it holds whichever runs first
  if (foreground) GiveTerminalTo(pid);
  const int exec_error = ExecError(report[0]);
  ::close(report[0]);
  if (exec_error != 0) {
    int status = 0;
    // The child that failed to exec has to be reaped, or it stays a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.start_result = IoResultFromErrno(exec_error, false);
  } else {
    outcome.exit_status = WaitForChild(pid, foreground, outcome.end_requested);
  }
  if (foreground) {
    // The group comes back before the modes, since tcsetattr from a background group would raise
    // SIGTTOU.
    GiveTerminalTo(::getpgrp());
    if (modes_saved) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  }
  return outcome;
}

}  // namespace platform
