// Turns the bytes a terminal sends for a keystroke into the key pair the PC
// keyboard would give: plain characters (UTF-8, mapped to code page 437),
// control characters, and the escape sequences of xterm, VTE terminals,
// tmux/screen, rxvt and the Linux console for cursor, editing and function
// keys with their Shift, Ctrl and Alt modifiers, Alt with letters and digits
// sent as an Esc prefix, xterm mouse reports, and the start of a bracketed
// paste.
//
// The decoder is a pure function over a byte buffer; the terminal back end
// keeps the buffer and the Esc timeout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/console.h"

namespace platform {

enum class InputKind : std::uint8_t {
  Key,       // `key` holds a key
  Mouse,     // `mouse` holds a mouse report
  Nothing,   // the bytes are used up but give no key (an unknown sequence,
             // a key the keyboard has no code for, a character outside code
             // page 437)
  NeedMore,  // the bytes may be the start of a longer sequence
  PasteStart,  // the start marker of a bracketed paste (platform/bracketed_paste.h):
               // the bytes after it are pasted text, up to the end marker
};

struct MouseReport {
  int column = 1;  // 1-based screen position
  int row = 1;
  int button = 0;  // 0 left, 1 middle, 2 right, 3 unknown (a legacy release)
  bool pressed = false;  // false: released
  bool motion = false;   // moved with the button held
  bool wheel = false;    // a wheel step: `button` 0 up, 1 down
};

struct DecodedInput {
  InputKind kind = InputKind::NeedMore;
  std::size_t length = 0;  // bytes used (0 for NeedMore)
  KeyPair key;
  std::uint8_t shift = 0;  // the ShiftBits that the bytes say were held
  MouseReport mouse;
  // Nothing: the character typed when it is one that code page 437 has no
  // form for (so that it can be refused aloud), else 0.
  char32_t refused = 0;
};

// Decodes the first key or report in `bytes`. `complete` says that no more
// bytes are coming for now (the Esc timeout has passed): a lone Esc is then
// the Esc key, and an unfinished sequence gives up its first byte as Esc.
DecodedInput DecodeInput(std::string_view bytes, bool complete);

}  // namespace platform

namespace platform {

// The key that `key` becomes when the modifiers in `shift` (ShiftBits) are
// held: for a terminal that sends the plain sequence and reports the shift
// state separately (the Linux console). Keys without such a form come back
// unchanged.
KeyPair WithHeldModifiers(KeyPair key, std::uint8_t shift);

}  // namespace platform
