#include "frame/modules/quit_command.h"

namespace modules {

bool MayGiveUpWorksheet(const ProgramState& state, const YesNoQuestion& ask, std::string_view question) {
  return !state.worksheet.modified || (ask && ask(question));
}

bool QuitCommand(ProgramState& state, const YesNoQuestion& ask) {
  if (!MayGiveUpWorksheet(state, ask, kQuitQuestion)) return false;
  state.exit_requested = true;
  return true;
}

void InstallQuitCommand(ProgramState& state, YesNoQuestion ask) {
  state.entries.quit = [&state, ask = std::move(ask)] { return QuitCommand(state, ask); };
}

}  // namespace modules
