// The data commands' way to the frame's prompts: their blocks are pointed
// as in any block prompt, their questions asked in the choice box, and Esc
// typed meanwhile stops a long sort or query.
#pragma once

#include "frame/program.h"

namespace frame {

void InstallDataEntries(Program& program);

}  // namespace frame
