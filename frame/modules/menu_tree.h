// The main menu tree: the words, pick letters, description lines, command
// codes and help topics of every item, and the tree built from them in the
// menu style of the configuration.
//
// Item value: the command code (group << 8 | item) in the low 16 bits, the
// help topic in the high 16 bits. An item that only opens a sub-menu has
// command code 0 and a help topic of its own, so that F1 on it explains the
// sub-menu.
//
// Two styles:
// - cascading: a framed horizontal bar over the top three rows, vertical
//   lists dropping from it and opening to the right of each other, the
//   description of the highlighted item on the bottom row;
// - single-line: one line of words on the menu row with the description on
//   the row below; a sub-menu replaces the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/program_state.h"

namespace modules {

constexpr std::uint32_t MenuItemValue(std::uint16_t code, std::uint16_t topic) {
  return (std::uint32_t{topic} << 16) | code;
}
constexpr std::uint16_t MenuItemCode(std::uint32_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t MenuItemTopic(std::uint32_t value) { return static_cast<std::uint16_t>(value >> 16); }

// The first help topic of the menu items' own table; topics below it are
// the command topics that the commands themselves set.
inline constexpr std::uint16_t kFirstMenuTopic = 100;
// The topics of the items under Graph (the Graph item itself has one of the
// menu's own).
inline constexpr std::uint16_t kFirstGraphTopic = 190;
inline constexpr std::uint16_t kLastGraphTopic = 199;
// The command modules number the help pages of their own menu items from
// here (sort and query 180 to 189).
inline constexpr std::uint16_t kFirstModuleTopic = 160;

// One item of the tree, as the tests and the help texts walk it.
struct MenuTreeEntry {
  std::vector<std::string> path;  // labels from the root item down to this one
  std::string description;
  char pick = 0;                  // the pick letter as it appears in the label
  std::uint32_t value = 0;
  bool opens_sub_menu = false;
};

// Every item of the tree in menu order, each sub-menu right after the item
// that opens it.
std::vector<MenuTreeEntry> MenuTreeEntries();

// The labels that a root item with no commands yet stands for, and the
// status-line note shown when one is chosen; empty for every other value.
std::string_view ComingLaterNote(std::uint32_t value);

// Builds the tree in the configuration's menu style into state.main_menu,
// replacing a tree built before. The sizes follow the screen.
void BuildMainMenu(ProgramState& state);

// Fits a tree that is not on screen to the screen's current number of lines
// (the cascading style keeps its descriptions on the bottom row).
void FitMainMenuToScreen(ProgramState& state);

// Sets the start-up entry that builds the tree (state.entries.set_up).
void InstallMenuTree(ProgramState& state);

}  // namespace modules
