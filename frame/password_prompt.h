// The hidden-entry question for the password of a password-protected
// worksheet file.
#pragma once

#include <cstdint>
#include <string_view>

#include "frame/modules/worksheet_file_encryption.h"
#include "frame/program.h"

namespace frame {

inline constexpr std::uint16_t kPasswordFileHelpTopic = 150;

// `prompt` followed by ": " in the prompt window; the field shows FEh in
// every position whatever is typed, so neither the password nor its length
// shows. The keys come from the keyboard alone: no macro plays into the
// field and the recorder records none of them, so a password never reaches
// a macro file. F1 shows the help on password-protected files. The answer
// goes into `password`; the editor's copy of it is wiped. Returns the
// cancelled flag.
bool PasswordPrompt(Program& program, std::string_view prompt, modules::PasswordText& password);

}  // namespace frame
