// The help viewer: a full-screen page of the help file in use for the topic
// of the help context, with a row of cross-reference labels that lead to
// other pages. Enter follows the highlighted label (a label is also picked
// by its first letter), F1 goes to the help index (topic 0), Esc leaves.
// The viewer keeps nothing between calls and leaves the help context as it
// was; it is the key source's F1 action, and the menus and pickers call it
// for F1 themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/program.h"

namespace frame {

inline constexpr std::uint16_t kHelpIndexTopic = 0;
// Shown when the help file in use cannot be opened: the main help file, or
// another one that a macro named.
inline constexpr int kMainHelpMissingError = 4;
inline constexpr int kOtherHelpMissingError = 8;

// The program's own help file: the program directory + "TBLITE.HLP".
std::string MainHelpFile(const modules::ProgramState& state);

// Shows the help for the help context's topic until the user leaves with Esc.
void ShowHelp(Program& program);

// A run whose keys end inside the help viewer or a list shows it as its
// last screen: the cells on screen before the viewer or list is taken down,
// put back after it when the input has ended.
std::vector<platform::Cell> ScreenCells(const Program& program);
void KeepLastScreen(Program& program, const std::vector<platform::Cell>& cells);

}  // namespace frame
