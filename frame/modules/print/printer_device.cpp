/*
 * Sends print bytes to a file or to the standard input of a spawned command. Open sets up the
 * descriptor, Write collects bytes, Flush sends them, and Close sends the rest and waits for the
 * command; Abandon ends the print without sending the rest. The first fault is kept in the result,
 * later writes are then dropped, and Close returns it.
 */
#include "frame/modules/print/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace print {
namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr const char* kPortVariables[2] = {"TBLITE_LPT1", "TBLITE_LPT2"};

// SIGPIPE ignored while this lives, so that a command that stops reading
// makes the write fail instead of ending the program.
class PipeSignalIgnored {
 public:
  PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
  }
  // The signal's action belongs to the whole process, so the former one is put back as soon as the
  // flush is over.
  ~PipeSignalIgnored() { ::sigaction(SIGPIPE, &saved_, nullptr); }
  PipeSignalIgnored(const PipeSignalIgnored&) = delete;
  PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace

// Splits at spaces and tabs outside double quotes; no shell is involved. lp -d "my printer" gives
// three words, "" gives an empty word, and a quote left open runs to the end of the text.
std::vector<std::string> CommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : text) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word.push_back(c);
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

// The port's environment variable comes first and names a file, then the record's target, then the
// default command. Any port other than 2 is taken as 1.
PrinterTarget PortTarget(const modules::PrintSetupRecord& record, int port) {
  const int index = port == 2 ? 1 : 0;
  if (const char* named = std::getenv(kPortVariables[index]); named != nullptr && *named != '\0')
    return PrinterTarget{TargetKind::kFile, named};
  PrinterTarget target = RecordTarget(record, index + 1);
  if (target.text.empty()) target = PrinterTarget{TargetKind::kCommand, std::string(kDefaultPrinterCommand)};
  return target;
}

PrinterDevice::~PrinterDevice() {
  if (IsOpen()) Close();
}

bool PrinterDevice::Open(const PrinterTarget& target) {
  // Clears the fault of an earlier print, so one device object can be opened again after Close.
  result_ = {};
  buffer_.clear();
  if (target.kind == TargetKind::kFile) {
    fd_ = ::open(target.text.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail(DeviceFault::kFileFault);
    return fd_ >= 0;
  }
  const std::vector<std::string> words = CommandWords(target.text);
  if (words.empty()) {
    Fail(DeviceFault::kNoCommand);
    return false;
  }
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the command. If the command held a copy, it would
  // never see the end of its input.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    Fail(DeviceFault::kNoCommand);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // The command gets the default SIGPIPE action even if this program ignores the signal, since an
  // ignored signal would otherwise be inherited.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  // The pointers refer to the strings in `words`, which must stay unchanged until the spawn has
  // returned.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipe_fds[0]);
  if (spawned != 0) {
    ::close(pipe_fds[1]);
    Fail(DeviceFault::kNoCommand);
    return false;
  }
  child_ = pid;
  fd_ = pipe_fds[1];
  // Writes that would wait are waited for with poll, within the patience.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return true;
}

void PrinterDevice::Fail(DeviceFault fault) {
  // Only the first fault counts: when a command stops reading and then exits with an error, the
  // print is reported as stopped, not as failed.
  if (!result_.Ok()) return;
  result_.fault = fault;
  result_.status = fault == DeviceFault::kStopped ? kDeviceStopped : kDeviceFault;
}

void PrinterDevice::Write(std::string_view bytes) {
  if (!IsOpen() || !result_.Ok()) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void PrinterDevice::Flush() {
  if (!IsOpen() || !result_.Ok()) {
    buffer_.clear();
    return;
  }
  PipeSignalIgnored ignored;
  std::size_t sent = 0;
  while (sent < buffer_.size()) {
    // A write may take only part of the bytes; `sent` moves on by what was taken and the loop
    // offers the rest.
    const ssize_t n = ::write(fd_, buffer_.data() + sent, buffer_.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd ready{fd_, POLLOUT, 0};
      // The patience, in milliseconds, applies to each wait and not to the whole flush, so a slow
      // command that keeps reading is not cut off.
      const int polled = ::poll(&ready, 1, patience_);
      if (polled < 0 && errno == EINTR) continue;
      if (polled > 0) continue;  // room again, or an error the next write reports
      Fail(DeviceFault::kStopped);
      break;
    }
    if (n <= 0) {
      Fail(errno == EPIPE ? DeviceFault::kStopped : DeviceFault::kFileFault);
      break;
    }
    sent += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

DeviceResult PrinterDevice::Close() {
  if (IsOpen()) {
    Flush();
    // The pipe must be closed before the wait below, because the command sees the end of its input
    // only then. A close error counts only for a file; a command is judged by its exit status.
    if (::close(fd_) != 0 && child_ < 0) Fail(DeviceFault::kFileFault);
    fd_ = -1;
  }
  if (child_ > 0) {
    int status = 0;
    // A command that ended on the broken pipe it caused itself has already
    // been reported as stopped.
    if (!WaitForChild(status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(DeviceFault::kCommandFailed);
  }
  return result_;
}

// Looks every 10 milliseconds whether the command has ended. Once the patience is used up it is
// killed, and false makes Close record a failed command.
bool PrinterDevice::WaitForChild(int& status) {
  constexpr int kStepMilliseconds = 10;
  for (int waited = 0;; waited += kStepMilliseconds) {
    const pid_t ended = ::waitpid(child_, &status, WNOHANG);
    if (ended == child_ || (ended < 0 && errno != EINTR)) break;
    if (waited >= patience_) {
      ::kill(child_, SIGKILL);
      // Collects the killed process so that it does not stay behind as a zombie.
      while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
      child_ = -1;
      return false;
    }
    ::usleep(kStepMilliseconds * 1000);
  }
  child_ = -1;
  return true;
}

// The command is told to end before the pipe is closed; otherwise it could take the end of input
// for a complete print and print it. No fault is recorded.
void PrinterDevice::Abandon() {
  buffer_.clear();
  if (child_ > 0) {
    ::kill(child_, SIGTERM);
    if (IsOpen()) ::close(fd_);
    fd_ = -1;
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    return;
  }
  if (IsOpen()) ::close(fd_);
  fd_ = -1;
}

}  // namespace print
