// The Data menu's Fill and Distribution (items 60h and 61h of group 66h):
// each asks for its blocks and numbers, starting from the settings the
// worksheet keeps, runs, keeps the answers with the worksheet and
// recalculates the worksheet.
#pragma once

#include "frame/modules/data/data_commands.h"

namespace data {

// "Fill which block?", then the start, the step and the stop (blank for
// none); a typed text that is not a number shows error 155 and fills
// nothing.
void FillCommand(modules::ProgramState& state, const DataCommandHooks& hooks);

// "Values block?", then "Bins block?"; the counts go into the column
// beside the bins.
void DistributionCommand(modules::ProgramState& state, const DataCommandHooks& hooks);

}  // namespace data
