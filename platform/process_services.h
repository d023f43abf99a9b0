// Process services: the environment, the command processor, and running a
// child program in the foreground while this program waits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_services.h"

namespace platform {

// The value of an environment variable: `name` is upper-cased and "=" is
// added unless it ends with one; the environment strings are searched in
// order and the text after the first that starts with the name is the
// value. Empty when none matches. "==" gives this program's own path.
std::string EnvironmentValue(std::string_view name);

// The program that runs commands: COMSPEC when it is set, else SHELL, else
// /bin/sh. A command processor whose name ends in .COM, .EXE, .BAT or .CMD
// takes a command as "/C text"; any other is a POSIX shell, which takes it
// as "-c text".
struct CommandProcessor {
  std::string program;
  bool posix = true;
};
CommandProcessor FindCommandProcessor();

// The arguments that make the command processor run `command`: none for an
// empty command (the processor alone, reading its commands from the user),
// else "-c"/"/C" and the command.
std::vector<std::string> CommandArguments(const CommandProcessor& processor, std::string_view command);

// How the child's standard files are set.
enum class ChildStreams {
  kTerminal,  // the terminal: the child becomes its foreground job
  kNoInput,   // input from /dev/null, output to this program's standard error
  kDiscard,   // input from /dev/null, output and errors to /dev/null
};

struct ChildRequest {
  std::string program;  // a path, or a name looked up in PATH
  std::vector<std::string> arguments;
  ChildStreams streams = ChildStreams::kTerminal;
};

struct ChildOutcome {
  // kIoOk when the program started and ended; otherwise why it could not
  // be started (kIoFileNotFound, kIoAccessDenied, ...).
  IoResult start_result = kIoOk;
  int exit_status = 0;  // its exit code, or 128 + the signal that ended it
  // A request to end this program (platform/signal_watch.h) arrived while
  // the child ran: the child was asked to end too and the wait cut short.
  bool end_requested = false;
};

// Runs the child and waits for it. The child starts with the default
// signal handling and an empty signal mask, in a process group of its own;
// with kTerminal that group is made the terminal's foreground group (keys
// such as Ctrl+C and Ctrl+Z reach the child, not this program) and the
// terminal's group and modes are put back afterwards. A child that is
// stopped is continued, since nobody else would. When a request to end
// arrives, the child's group gets the same signal, then SIGHUP after a
// second and SIGKILL after three, so the wait always ends.
ChildOutcome RunChild(const ChildRequest& request);

}  // namespace platform
