#include "frame/status_note.h"

#include <cstdio>

#include "display/screen_layout.h"
#include "frame/ready_screen.h"

namespace frame {

void ShowStatusNote(Program& program, std::string note) {
  note.resize(kStatusLength, ' ');
  // Once is enough: a paste that runs past the end of a field would ring
  // the bell for every character.
  if (program.state.status_note == note) return;
  program.state.status_note = note;
  platform::ScreenGrid& screen = program.Screen();
  screen.PutText(1, display::kStatusRow, note.data(), static_cast<int>(note.size()),
                 screen.At(1, display::kStatusRow).attribute);
  program.console.Beep();
  program.console.Present();
}

void NoteRefusedCharacters(Program& program, int count, char32_t first) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(first));
  ShowStatusNote(program, count == 1 ? std::string("Not typed: ") + code + " is not in the character set"
                                     : "Not typed: " + std::to_string(count) +
                                           " characters not in the character set, the first " + code);
}

void NoteFullField(Program& program, int max_length) {
  ShowStatusNote(program, "Entry cut: the field holds " + std::to_string(max_length) + " characters at most");
}

}  // namespace frame
