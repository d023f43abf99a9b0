// The command dispatcher: carries out the command code of a menu item (high
// byte the command group, low byte the item), asking for what the command
// still needs, and says whether the menu stays open.
#pragma once

#include <cstdint>

#include "frame/program.h"

namespace frame {

// The result that keeps the menu open: F1 as the menu sees it.
inline constexpr std::uint8_t kStayInMenu = 0xBB;
inline constexpr std::uint8_t kCommandDone = 0;

constexpr std::uint8_t CommandGroup(std::uint16_t code) { return static_cast<std::uint8_t>(code >> 8); }
constexpr std::uint8_t CommandItem(std::uint16_t code) { return static_cast<std::uint8_t>(code & 0xFF); }

// Hides the open menus, runs the command, then shows the menus again (unless
// a command module took them over) and closes them unless the menu stays.
std::uint8_t Dispatch(Program& program, std::uint16_t code);

// The command itself, without the menu handling around it.
std::uint8_t RunCommand(Program& program, std::uint16_t code);

}  // namespace frame
