// The real tblite binary in a pseudo-terminal: its path, the start options
// with the clock fixed, and the bytes an xterm sends for the keys the tests
// press.
#pragma once

#include <filesystem>
#include <string>

#include "tests/e2e/run_program.h"
#include "tests/pty/pty_session.h"

namespace terminal {

inline const std::string kProgram = std::string(TBLITE_BIN_DIR) + "/tblite";
inline constexpr const char* kFixedClock = "2026-12-22T12:00:00";

// The clock fixed, and a default user directory that holds no configuration,
// so that the program's own one beside it is used and none of the machine's
// user takes part.
inline ptyharness::PtyOptions ClockFixedOptions() {
  ptyharness::PtyOptions options;
  const std::string no_user_directory = (std::filesystem::temp_directory_path() / "tblite_pty_user").string();
  options.environment = {{"TBLITE_NOW", kFixedClock}, {"XDG_CONFIG_HOME", no_user_directory}};
  return options;
}

// A user directory of the test's own ("-U" and the folder): a run ended by
// a request to end keeps its unsaved work there, out of other tests' way.
class PrivateUserDirectory {
 public:
  explicit PrivateUserDirectory(const std::string& name) : folder_(name) {}
  std::string Argument() const { return "-U" + folder_.Path().string(); }

 private:
  e2e::ScratchFolder folder_;
};

inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kHome = "\x1b[H";
inline constexpr const char* kEnd = "\x1b[F";
inline constexpr const char* kPgUp = "\x1b[5~";
inline constexpr const char* kPgDn = "\x1b[6~";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF6 = "\x1b[17~";
inline constexpr const char* kF7 = "\x1b[18~";
inline constexpr const char* kF8 = "\x1b[19~";
inline constexpr const char* kF9 = "\x1b[20~";

}  // namespace terminal
