// The machine's screen and keyboard as one interface. The terminal back end
// (ncursesw) and the virtual back end (headless runs and tests) implement it;
// nothing above platform/ knows which one it has.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen_grid.h"

namespace platform {

// A key as the keyboard reports it: the character for an ordinary key, the
// scan code for an extended key (function keys, cursor keys, Alt keys).
struct KeyPair {
  std::uint8_t code = 0;
  bool extended = false;
  friend bool operator==(const KeyPair&, const KeyPair&) = default;
};

// The key that stands for a paste the terminal sent whole (bracketed
// paste): a scan code beyond the keyboard's, which folds to no key code, so
// that whatever reads keys without knowing of pastes passes it over. Its
// text is taken from the console with TakePaste.
inline constexpr KeyPair kPasteKey{200, true};

// The text of one paste, in code page 437 (line ends and Tabs kept).
struct PastedText {
  std::string text;
  bool too_large = false;  // over the paste limit: refused whole, no text
  int refused = 0;         // characters without a form in the character set, left out
  char32_t first_refused = 0;
};

// Shift-state bits, as the keyboard's shift flag byte holds them.
enum ShiftBits : std::uint8_t {
  kShiftRight = 0x01,
  kShiftLeft = 0x02,
  kShiftCtrl = 0x04,
  kShiftAlt = 0x08,
  kShiftScrollLock = 0x10,
  kShiftNumLock = 0x20,
  kShiftCapsLock = 0x40,
  kShiftInsert = 0x80,
};

struct MouseState {
  bool present = false;
  int column = 1;  // 1-based screen position of the mouse cursor
  int row = 1;
  bool left = false;
  bool right = false;
  bool middle = false;
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

// A press and release of one button, seen whole by the back end.
struct MouseClick {
  int button = 0;  // 0 left, 1 middle, 2 right
  int column = 1;  // 1-based screen position of the press
  int row = 1;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual ScreenGrid& Grid() = 0;
  // Shows the grid: the terminal back end sends only what changed.
  virtual void Present() = 0;
  // True when ReadKey would return at once: a key is waiting, or the input
  // has ended (ReadKey then gives false), so that a loop polling for keys
  // always reaches the end.
  virtual bool KeyAvailable() = 0;
  // Waits at most `milliseconds` for input (a key, a mouse change, a resize)
  // so that a loop watching the shift state or the mouse need not spin.
  // True when something arrived. Back ends that never wait return at once.
  virtual bool WaitForInput(int milliseconds) {
    (void)milliseconds;
    return KeyAvailable();
  }
  // Waits for a key. False when the input has ended for good (a headless
  // key script used up, or the terminal gone): the caller ends the run.
  virtual bool ReadKey(KeyPair& key) = 0;
  virtual std::uint8_t ShiftState() = 0;
  virtual MouseState Mouse() = 0;
  // The oldest click not yet taken; false when none waits. A click can be
  // over before the state is looked at (both reports in one read), so the
  // back ends that see clicks whole keep them; the others give none.
  virtual bool TakeMouseClick(MouseClick& click) {
    (void)click;
    return false;
  }
  // Characters typed or pasted that the screen's character set has no form
  // for are refused, not read as keys: how many since the last call, and
  // the first of them (`first`).
  virtual int TakeRefusedCharacters(char32_t& first) {
    first = 0;
    return 0;
  }
  // The text of the oldest paste key handed out by ReadKey whose text has
  // not been taken; false when none waits (back ends without pastes).
  virtual bool TakePaste(PastedText& paste) {
    (void)paste;
    return false;
  }
  virtual void Beep() = 0;
  // Switches between 25 and 43/50 lines; false when the device cannot.
  virtual bool SetLines(int lines) = 0;
  // Hands the terminal to another program (a command shell): line mode,
  // the cursor shown, mouse reporting off, the normal screen. False when
  // the back end has no terminal to hand over (headless).
  virtual bool HandOver() { return false; }
  // Takes the terminal back after HandOver, at its size now, and shows the
  // whole grid again.
  virtual void TakeBack() {}
};

}  // namespace platform
