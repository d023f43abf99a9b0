#include "frame/shell_command.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/main_loop.h"
#include "frame/run_emergency.h"
#include "model/swap_engine.h"
#include "platform/file_services.h"
#include "platform/process_services.h"
#include "platform/signal_watch.h"
#include "platform/terminal_console.h"

namespace frame {
namespace {

// The command that clears the screen, in the words of a DOS-style command
// processor and of a POSIX shell.
struct CommandWords {
  std::string_view dos;
  std::string_view posix;
};
constexpr CommandWords kClearScreen = {"CLS", "clear"};

struct Shell {
  Program& program;
  bool terminal = false;  // the terminal was handed over
  platform::CommandProcessor processor = platform::FindCommandProcessor();

  // The shell's own lines go where the command processor's output goes.
  void Say(std::string_view text) const {
    std::FILE* out = terminal ? stdout : stderr;
    std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(out);
  }

  // Runs the command processor with `command` (empty: the processor alone,
  // taking its commands from the user); the start result, 0 when it ran.
  int Run(std::string_view command, bool quiet) const {
    platform::ChildRequest request;
    request.program = processor.program;
    request.arguments = platform::CommandArguments(processor, command);
    request.streams = terminal ? platform::ChildStreams::kTerminal
                               : (quiet ? platform::ChildStreams::kDiscard : platform::ChildStreams::kNoInput);
    return platform::RunChild(request).start_result;
  }

  // The command processor alone, in the memory the program holds; what is
  // free in the allocator is given back to the system first.
  void RunUnswapped() const {
    malloc_trim(0);
    Run({}, false);
  }
};

// The memory could not be had back whole: nothing of the worksheet in
// memory may be used. Says so, and ends with the swap's exit code; the
// emergency file holds the worksheet as it was before the shell.
[[noreturn]] void EndWithoutMemory(Program& program, const model::SwapRunResult& result, bool kept,
                                   const std::string& kept_path) {
  program.state.ReportError(kSwapReadBackError);
  platform::TerminalConsole::RestoreAfterFatalError();
  std::fprintf(stderr, "tblite: the worksheet's memory could not be read back after the shell (piece %zu); ",
               result.bad_piece + 1);
  if (kept) {
    std::fprintf(stderr, "the worksheet was kept in %s\n", kept_path.c_str());
  } else {
    std::fprintf(stderr, "no copy of the worksheet could be kept\n");
  }
  std::_Exit(result.failed_exit_code);
}

// Runs the command processor with the record memory swapped out; false
// when the swap could not be made (nothing was run).
bool RunSwapped(Shell& shell) {
  Program& program = shell.program;
  modules::ProgramState& state = program.state;
  const std::string swap_path = UserDirectoryFile(state, model::kSwapFileName);
  if (!model::SwapPrepare(state.worksheet.heap.UsedRegions(), swap_path)) return false;
  shell.Say(kSwappingMessage);
  const std::string kept_path = EmergencyFilePath(state);
  bool kept = false;
  model::SwapRunSteps steps;
  // The worksheet is written to the emergency file before its memory is
  // given up, so that it outlives a swap that cannot be read back. An
  // emergency file of an earlier run is left as it is; without a copy of
  // its own the shell does not swap.
  steps.keep_elsewhere = [&] {
    if (platform::FindExisting(kept_path)) return false;
    kept = WriteEmergencyFile(program, kept_path);
    return kept;
  };
  steps.run_child = [&shell] { return shell.Run({}, false); };
  const model::SwapRunResult result = model::SwapRun(steps);
  model::SwapRelease();
  if (result.failed_exit_code != 0) EndWithoutMemory(program, result, kept, kept_path);
  if (kept) std::remove(kept_path.c_str());
  return result.child_ran;
}

}  // namespace

void ShellCommand(Program& program) {
  if (platform::PendingEndSignal() != 0) return;
  Shell shell{program};
  shell.terminal = program.console.HandOver();
  const std::string_view clear = shell.processor.posix ? kClearScreen.posix : kClearScreen.dos;
  if (shell.Run(clear, !shell.terminal) != 0) {
    program.console.TakeBack();
    RedrawWorksheet(program);
    program.state.ReportError(kShellNotStartedError);
    return;
  }
  shell.Say(kShellReturnMessage);
  if (!RunSwapped(shell)) shell.RunUnswapped();
  program.console.TakeBack();
  program.Screen().Clear();
  RedrawWorksheet(program);
}

void ReleaseSwapAtExit() { model::SwapRelease(); }

}  // namespace frame
