// The choice box: a question on the prompt window's middle row followed by a
// one-line menu of two to four answers, each picked by its first letter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "frame/program.h"

namespace frame {

struct ChoiceBoxRequest {
  std::string_view question;
  // The first two are always offered; the third and fourth only when not
  // empty.
  std::array<std::string_view, 4> choices;
  int cancel_value = 0;
  // F1: shows the help of the box; the box then runs again. When not set,
  // the key source's help (the current help topic) is shown.
  std::function<void()> show_help;
};

// Returns the chosen answer, 1 to 4, or the cancel value on Esc (and when
// the input ends or the box cannot be shown).
int ChoiceBox(Program& program, const ChoiceBoxRequest& request);

}  // namespace frame
