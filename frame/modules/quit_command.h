// The quit entry: ends the program, asking first when the worksheet has
// changes that would be lost.
#pragma once

#include <functional>
#include <string_view>

#include "frame/modules/program_state.h"

namespace modules {

// The questions asked before a modified worksheet is given up.
inline constexpr std::string_view kQuitQuestion = "Worksheet modified. Quit anyway?";
inline constexpr std::string_view kRetrieveQuestion = "Worksheet modified. Retrieve anyway?";

// Asks `question` with the answers "No" (highlighted first) and "Yes";
// true only for "Yes" (Esc is "No").
using YesNoQuestion = std::function<bool(std::string_view question)>;

// True when the worksheet may be given up: at once when it is unmodified,
// else only when `ask` answers "Yes" to `question`.
bool MayGiveUpWorksheet(const ProgramState& state, const YesNoQuestion& ask, std::string_view question);

// Sets exit_requested and returns true when the program may end: at once
// for an unmodified worksheet, else only when `ask` answers "Yes". False
// keeps the menu open.
bool QuitCommand(ProgramState& state, const YesNoQuestion& ask);

// Sets state.entries.quit; the frame gives the question box.
void InstallQuitCommand(ProgramState& state, YesNoQuestion ask);

}  // namespace modules
