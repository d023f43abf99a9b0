// The defaults screen: a list of the start-up defaults, each shown with its
// current setting by the item text hook, and the question that changes it.
#pragma once

#include <string>
#include <string_view>

#include "setup/program/setup_screen.h"

namespace setup {

void RunDefaultsScreen(SetupScreen& screen);

// The text the list shows for the item of `value`: the label, the arrow and
// the current setting, 78 characters.
std::string DefaultsItemText(const ConfigRecord& record, std::uint32_t value);

}  // namespace setup
