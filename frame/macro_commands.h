// The macro commands of the menus: the macro to edit (45h), to delete (47h),
// the list of macro files (48h) and the macro to run (49h).
#pragma once

#include <cstdint>

#include "frame/program.h"

namespace frame {

inline constexpr std::string_view kMacroMask = "*.TBM";
inline constexpr std::uint16_t kMacroHelpTopic = 149;

std::uint8_t RunMacroCommand(Program& program, std::uint16_t code);

// Sets the macro editor entry, asking through the frame's prompts and
// choice box.
void InstallMacroEditorEntry(Program& program);

}  // namespace frame
