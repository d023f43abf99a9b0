// Notes on the status line about input the program did not take as typed:
// written over the status line at once, with a beep, and shown once more by
// the next ready screen.
#pragma once

#include <string>

#include "frame/program.h"

namespace frame {

void ShowStatusNote(Program& program, std::string note);

// Characters typed or pasted that the character set has no form for: how
// many, and the first of them.
void NoteRefusedCharacters(Program& program, int count, char32_t first);

// A character typed into a full field of `max_length` characters, which
// cost the last one there.
void NoteFullField(Program& program, int max_length);

}  // namespace frame
