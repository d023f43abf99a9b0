// The print commands of the dispatcher: the print block and the border
// blocks pointed with the block prompt, and the print entries of the print
// module (begin, run and end; the settings and setup actions), with the
// prompts and the dialog editing of the frame handed to the module.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/program.h"

namespace frame {

inline constexpr std::string_view kPrintBlockPrompt = "Print which block?:";
inline constexpr std::string_view kBorderPromptStart = "Border ";
inline constexpr std::string_view kBorderPromptEnd = "s: ";
inline constexpr std::string_view kBorderWords[3] = {"column", "row", "page"};

std::uint8_t PrintBlock(Program& program);                  // 22h
std::uint8_t PrintBorders(Program& program, std::uint8_t item);  // 4Dh
// 25h, 26h and 27h: stay in the menu unless a file or device failure was
// reported.
std::uint8_t PrintCommand(Program& program, std::uint16_t code);

// Makes the print module of the program and installs its entries.
void InstallPrintModule(Program& program);

}  // namespace frame
