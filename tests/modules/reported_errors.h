// The key reader of program states in tests without a keyboard: the error
// box waits for a key while it shows "ERROR #n" in its frame, so each read
// notes the number shown into `errors` and ends the input.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/screen_dump.h"
#include "platform/virtual_console.h"

namespace modules {

inline std::function<bool(platform::KeyPair&)> KeysNotingErrors(platform::VirtualConsole& console,
                                                                std::vector<int>& errors) {
  return [&console, &errors](platform::KeyPair&) {
    for (const std::string& line : platform::ScreenTextLines(console.Grid()))
      if (std::size_t at = line.find("ERROR #"); at != std::string::npos) {
        errors.push_back(std::atoi(line.c_str() + at + 7));
        break;
      }
    return false;
  };
}

}  // namespace modules
