// The setup picker: the 16 printer-setup names of the print-setup record as
// entries A to P of the list picker titled "Setup"; a cell's setup index
// selects one of them.
#pragma once

#include "frame/program.h"

namespace frame {

inline constexpr std::uint16_t kSetupPickerHelpTopic = 69;

// Sets help topic 69 and shows the list. Returns the cancelled flag; unless
// cancelled, `index` is the chosen setup index (1 to 16) and the worksheet
// modified flag is set.
bool SetupPicker(Program& program, int& index);

}  // namespace frame
