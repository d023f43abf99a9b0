#include "frame/modules/quit_command.h"

namespace modules {

bool QuitCommand(ProgramState& state, const YesNoQuestion& ask) {
  if (state.worksheet.modified && !(ask && ask(kQuitQuestion))) return false;
  state.exit_requested = true;
  return true;
}

void InstallQuitCommand(ProgramState& state, YesNoQuestion ask) {
  state.entries.quit = [&state, ask = std::move(ask)] { return QuitCommand(state, ask); };
}

}  // namespace modules
