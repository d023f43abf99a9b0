// Starts the real tblite binary in a folder with the given arguments, the
// clock fixed and the default user directory inside the folder, and waits
// for it. Returns its exit code (128 + signal when a signal ended it). With a
// guard of some seconds, a run that takes longer is ended by SIGALRM.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace e2e {

// An empty folder of the test's own under the temporary directory, removed
// with everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("tblite_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Environment variables a run sets on top of the test's own; an empty value
// removes the variable.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts the program file in `folder` with the clock fixed and the default
// user directory in `folder`/.config (so that no configuration of the
// machine's user takes part), then `environment` on top, and returns its
// process id without waiting for it.
inline pid_t StartProgramFile(const std::filesystem::path& program, const std::filesystem::path& folder,
                              const std::vector<std::string>& arguments, const Environment& environment = {},
                              unsigned guard_seconds = 0) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (guard_seconds > 0) ::alarm(guard_seconds);  // kept across exec
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::setenv("TBLITE_NOW", "2026-12-22T12:00:00", 1);
    ::setenv("XDG_CONFIG_HOME", (folder / ".config").c_str(), 1);
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value.c_str(), 1);
      }
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

// The exit code of a started program, once it has ended (128 + signal when
// a signal ended it).
inline int WaitForProgram(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the program file as StartProgramFile starts it and waits for it.
inline int RunProgramFile(const std::filesystem::path& program, const std::filesystem::path& folder,
                          const std::vector<std::string>& arguments, const Environment& environment = {},
                          unsigned guard_seconds = 0) {
  return WaitForProgram(StartProgramFile(program, folder, arguments, environment, guard_seconds));
}

// Runs one of the built programs ("tblite", "tbsetup") the same way.
inline int RunBuiltProgram(const std::string& name, const std::filesystem::path& folder,
                           const std::vector<std::string>& arguments, unsigned guard_seconds = 0) {
  return RunProgramFile(std::filesystem::path(TBLITE_BIN_DIR) / name, folder, arguments, {}, guard_seconds);
}

inline pid_t StartProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                          unsigned guard_seconds = 0) {
  return StartProgramFile(std::filesystem::path(TBLITE_BIN_DIR) / "tblite", folder, arguments, {}, guard_seconds);
}

inline int RunProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                      unsigned guard_seconds = 0) {
  return RunBuiltProgram("tblite", folder, arguments, guard_seconds);
}

}  // namespace e2e
