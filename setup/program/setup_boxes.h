// The setup program's boxes on the top three rows of the screen: a question
// answered from up to four choices, a one-line text box and a number box.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "setup/program/setup_screen.h"

namespace setup {

// Empty choices after the first two are left out. Returns the chosen
// number, 1 to 4; Esc (or the end of the input) gives `default_choice`.
int QuestionBox(SetupScreen& screen, std::string_view question, const std::array<std::string_view, 4>& choices,
                int default_choice);

// Edits `current` after the prompt; at most `max_length` characters.
// `cancelled` (when given) tells whether the user left with Esc, in which
// case the old text comes back.
std::string TextBox(SetupScreen& screen, std::string_view prompt, std::string_view current, std::size_t max_length,
                    bool* cancelled = nullptr);

// Asks again until the answer reads as a whole number from `minimum` to
// `maximum`; the end of the input gives `current`.
long NumberBox(SetupScreen& screen, std::string_view prompt, long current, long minimum, long maximum);

}  // namespace setup
