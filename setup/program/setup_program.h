// The setup program: the main bar ("Colors", "Defaults", "Update", "Quit",
// and "Presets" for ready-made colour sets), the screens behind it, and the
// write of the configuration file on "Update".
#pragma once

#include <functional>
#include <string>

#include "platform/console.h"

namespace setup {

struct SetupRun {
  // Where the configuration is read from and written to.
  std::string config_path = "TBLITE.CFG";
  // Called once, with the screen as it stood, when the input ends.
  std::function<void()> on_input_end;
};

// Runs the program on `console` until "Update" or "Quit", or until the input
// ends, which writes nothing. Returns the exit status: 0, or 1 when the
// screen could not be set up.
int RunSetupProgram(platform::Console& console, const SetupRun& run);

}  // namespace setup
