// The graph module's entries, given the frame's prompts, pointing, lists
// and questions.
#pragma once

#include "frame/program.h"

namespace frame {

void InstallGraphEntries(Program& program);

}  // namespace frame
