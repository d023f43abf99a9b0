// The entry line of the ready state: the text typed into the current cell or
// edited with F2, on the contents row. Printable characters go in at the
// cursor (over the character there when insert mode is off); Left, Right,
// Home, End, BkSp and Del move and delete; Enter ends the entry; in entry
// mode the cursor keys that move the pointer end it too, so that the key can
// move the pointer afterwards; Esc cancels.
#pragma once

#include <cstdint>
#include <string>

#include "frame/program.h"
#include "platform/console.h"

namespace frame {

struct EntryLineOptions {
  int row = 3;
  int column = 1;
  int width = 80;
  int max_length = 240;
  bool entry_mode = false;  // the pointer keys end the entry
  std::uint8_t colour = 0x07;
};

struct EntryLineResult {
  bool cancelled = false;
  platform::KeyPair end_key;  // the key that ended the entry
};

// Edits `text` with the cursor at the 0-based `cursor`. Input that ends
// for good ends the entry as cancelled.
EntryLineResult EditEntryLine(Program& program, std::string& text, int cursor, const EntryLineOptions& options);

// True for the keys that end an entry in entry mode and then move the
// pointer.
bool EndsEntry(platform::KeyPair key);

}  // namespace frame
