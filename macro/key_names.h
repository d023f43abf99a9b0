// Key codes and key names. A key travels as a pair (code, extended flag);
// routines that need one byte fold it into a key code. Macros, key scripts and
// the status line write a key as its name in angle brackets ("<AltF5>",
// "<Enter>") or as the character itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace macro {

using platform::KeyPair;

// ---------------------------------------------------------------------------
// Name tables. Each is declared once here; the fixed-slot tables of
// length-prefixed names are derived from them in key_names.cpp.

inline constexpr std::size_t kExtendedNameCount = 133;  // scan codes 0 to 132
inline constexpr std::size_t kExtendedNameSlot = 8;     // length byte + 7 characters
inline constexpr std::size_t kControlNameCount = 31;    // character codes 1 to 31
inline constexpr std::size_t kControlNameSlot = 6;      // length byte + 5 characters

// "?" marks a scan code without a name of its own. Alt+Backspace and Alt+.
// carry undo and redo, so scripts can name them.
inline constexpr std::array<std::string_view, kExtendedNameCount> kExtendedKeyNames = {
    "^Break", "?", "?", "^@", "?", "?", "?", "?", "?", "?",                              // 0-9
    "?", "?", "?", "?", "AltBkSp", "ShTab",                                              // 10-15
    "AltQ", "AltW", "AltE", "AltR", "AltT", "AltY", "AltU", "AltI", "AltO", "AltP",      // 16-25
    "?", "?", "?", "Ctrl",                                                               // 26-29
    "AltA", "AltS", "AltD", "AltF", "AltG", "AltH", "AltJ", "AltK", "AltL",              // 30-38
    "?", "?", "?", "LShift", "?",                                                        // 39-43
    "AltZ", "AltX", "AltC", "AltV", "AltB", "AltN", "AltM",                              // 44-50
    "?", "Alt.", "?", "RShift", "PrtSc", "Alt", "Space", "CapLock",                      // 51-58
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",                         // 59-68
    "NumLock", "ScrLock", "Home", "Up", "PgUp", "Minus", "Left", "Center", "Right",      // 69-77
    "Plus", "End", "Down", "PgDn", "Ins", "Del",                                         // 78-83
    "ShF1", "ShF2", "ShF3", "ShF4", "ShF5", "ShF6", "ShF7", "ShF8", "ShF9", "ShF10",     // 84-93
    "^F1", "^F2", "^F3", "^F4", "^F5", "^F6", "^F7", "^F8", "^F9", "^F10",               // 94-103
    "AltF1", "AltF2", "AltF3", "AltF4", "AltF5", "AltF6", "AltF7", "AltF8", "AltF9",     // 104-112
    "AltF10", "^PrtSc", "^Left", "^Right", "^End", "^PgDn", "^Home",                     // 113-119
    "Alt1", "Alt2", "Alt3", "Alt4", "Alt5", "Alt6", "Alt7", "Alt8", "Alt9", "Alt0",     // 120-129
    "Alt-", "Alt=", "^PgUp",                                                             // 130-132
};

// Index 0 holds character code 1.
inline constexpr std::array<std::string_view, kControlNameCount> kControlKeyNames = {
    "CtrlA", "CtrlB", "CtrlC", "CtrlD", "CtrlE", "CtrlF", "CtrlG",   // 1-7
    "BkSp",  "Tab",   "CtrlJ", "CtrlK", "CtrlL", "Enter",            // 8-13
    "CtrlN", "CtrlO", "CtrlP", "CtrlQ", "CtrlR", "CtrlS", "CtrlT",   // 14-20
    "CtrlU", "CtrlV", "CtrlW", "CtrlX", "CtrlY", "CtrlZ",            // 21-26
    "Esc",   "\\",    "]",     "^^",    "^_",                        // 27-31
};

// Text for code 127, known to both directions but kept in neither table.
inline constexpr std::string_view kDeleteCharName = "^BkSp";
inline constexpr std::uint8_t kDeleteChar = 127;

// The fixed slots as stored: slot[0] is the name's length, then its
// characters; bytes past the name are zero.
using ExtendedNameSlot = std::array<std::uint8_t, kExtendedNameSlot>;
using ControlNameSlot = std::array<std::uint8_t, kControlNameSlot>;
const std::array<ExtendedNameSlot, kExtendedNameCount>& ExtendedNameSlots();
const std::array<ControlNameSlot, kControlNameCount>& ControlNameSlots();

// The name of a scan code ("?" beyond the table) and of a control character
// code 1 to 31 (empty for other codes).
std::string_view ExtendedKeyName(std::uint8_t scan);
std::string_view ControlKeyName(std::uint8_t code);

// ---------------------------------------------------------------------------
// Single-byte key codes: the character for an ordinary key, scan code + 128
// for an extended key. Scan codes 128 and above cannot be folded; they give 0,
// which no key-code reader takes for a key.

constexpr std::uint8_t FoldKey(KeyPair key) {
  if (!key.extended) return key.code;
  return key.code < 128 ? static_cast<std::uint8_t>(key.code + 128) : 0;
}

constexpr KeyPair UnfoldKey(std::uint8_t code) {
  if (code >= 128) return KeyPair{static_cast<std::uint8_t>(code - 128), true};
  return KeyPair{code, false};
}

// ---------------------------------------------------------------------------
// Named keys, looked up by their names at compile time so that a scan code is
// written only once, in the table above.

consteval KeyPair ExtendedKeyNamed(std::string_view name) {
  for (std::size_t scan = 0; scan < kExtendedNameCount; ++scan) {
    if (kExtendedKeyNames[scan] == name) return KeyPair{static_cast<std::uint8_t>(scan), true};
  }
  throw "no extended key of that name";  // fails the compile-time evaluation
}

consteval KeyPair ControlKeyNamed(std::string_view name) {
  for (std::size_t i = 0; i < kControlNameCount; ++i) {
    if (kControlKeyNames[i] == name) return KeyPair{static_cast<std::uint8_t>(i + 1), false};
  }
  throw "no control key of that name";
}

inline constexpr KeyPair kKeyEnter = ControlKeyNamed("Enter");
inline constexpr KeyPair kKeyEsc = ControlKeyNamed("Esc");
inline constexpr KeyPair kKeyTab = ControlKeyNamed("Tab");
inline constexpr KeyPair kKeyBkSp = ControlKeyNamed("BkSp");
inline constexpr KeyPair kKeySpace = KeyPair{' ', false};
inline constexpr KeyPair kKeyShTab = ExtendedKeyNamed("ShTab");
inline constexpr KeyPair kKeyF1 = ExtendedKeyNamed("F1");
inline constexpr KeyPair kKeyF2 = ExtendedKeyNamed("F2");
inline constexpr KeyPair kKeyF3 = ExtendedKeyNamed("F3");
inline constexpr KeyPair kKeyF4 = ExtendedKeyNamed("F4");
inline constexpr KeyPair kKeyF5 = ExtendedKeyNamed("F5");
inline constexpr KeyPair kKeyF6 = ExtendedKeyNamed("F6");
inline constexpr KeyPair kKeyF7 = ExtendedKeyNamed("F7");
inline constexpr KeyPair kKeyF8 = ExtendedKeyNamed("F8");
inline constexpr KeyPair kKeyF9 = ExtendedKeyNamed("F9");
inline constexpr KeyPair kKeyF10 = ExtendedKeyNamed("F10");
inline constexpr KeyPair kKeyHome = ExtendedKeyNamed("Home");
inline constexpr KeyPair kKeyUp = ExtendedKeyNamed("Up");
inline constexpr KeyPair kKeyPgUp = ExtendedKeyNamed("PgUp");
inline constexpr KeyPair kKeyLeft = ExtendedKeyNamed("Left");
inline constexpr KeyPair kKeyRight = ExtendedKeyNamed("Right");
inline constexpr KeyPair kKeyEnd = ExtendedKeyNamed("End");
inline constexpr KeyPair kKeyDown = ExtendedKeyNamed("Down");
inline constexpr KeyPair kKeyPgDn = ExtendedKeyNamed("PgDn");
inline constexpr KeyPair kKeyIns = ExtendedKeyNamed("Ins");
inline constexpr KeyPair kKeyDel = ExtendedKeyNamed("Del");
inline constexpr KeyPair kKeyCtrlLeft = ExtendedKeyNamed("^Left");
inline constexpr KeyPair kKeyCtrlRight = ExtendedKeyNamed("^Right");
inline constexpr KeyPair kKeyCtrlHome = ExtendedKeyNamed("^Home");
inline constexpr KeyPair kKeyCtrlEnd = ExtendedKeyNamed("^End");
inline constexpr KeyPair kKeyCtrlPgUp = ExtendedKeyNamed("^PgUp");
inline constexpr KeyPair kKeyCtrlPgDn = ExtendedKeyNamed("^PgDn");
inline constexpr KeyPair kKeyCtrlF3 = ExtendedKeyNamed("^F3");
inline constexpr KeyPair kKeyCtrlF10 = ExtendedKeyNamed("^F10");
inline constexpr KeyPair kKeyCtrlBreak = ExtendedKeyNamed("^Break");

// The same keys as single-byte key codes.
inline constexpr std::uint8_t kCodeEnter = FoldKey(kKeyEnter);
inline constexpr std::uint8_t kCodeEsc = FoldKey(kKeyEsc);
inline constexpr std::uint8_t kCodeTab = FoldKey(kKeyTab);
inline constexpr std::uint8_t kCodeBkSp = FoldKey(kKeyBkSp);
inline constexpr std::uint8_t kCodeShTab = FoldKey(kKeyShTab);
inline constexpr std::uint8_t kCodeF1 = FoldKey(kKeyF1);
inline constexpr std::uint8_t kCodeF10 = FoldKey(kKeyF10);
inline constexpr std::uint8_t kCodeHome = FoldKey(kKeyHome);
inline constexpr std::uint8_t kCodeUp = FoldKey(kKeyUp);
inline constexpr std::uint8_t kCodePgUp = FoldKey(kKeyPgUp);
inline constexpr std::uint8_t kCodeLeft = FoldKey(kKeyLeft);
inline constexpr std::uint8_t kCodeRight = FoldKey(kKeyRight);
inline constexpr std::uint8_t kCodeEnd = FoldKey(kKeyEnd);
inline constexpr std::uint8_t kCodeDown = FoldKey(kKeyDown);
inline constexpr std::uint8_t kCodePgDn = FoldKey(kKeyPgDn);
inline constexpr std::uint8_t kCodeIns = FoldKey(kKeyIns);
inline constexpr std::uint8_t kCodeDel = FoldKey(kKeyDel);
inline constexpr std::uint8_t kCodeCtrlF3 = FoldKey(kKeyCtrlF3);
inline constexpr std::uint8_t kCodeCtrlF10 = FoldKey(kKeyCtrlF10);

// ---------------------------------------------------------------------------
// Key text.

// "<name>" for an extended key or a control character, "<^BkSp>" for 127,
// "<#255>" for 255, and the character itself for any other code (including
// 0). An extended scan code without a name is written "<?>".
std::string KeyToText(KeyPair key);

// Reads one key from `text` at the 1-based `position` and moves `position`
// past it. A name in angle brackets is matched without regard to the case of
// a-z, control names first, then extended names, then "<^BkSp>"; a "<" that
// starts no known name stands for itself. A position outside the text gives
// the key (0, not extended) and leaves `position` where it is.
KeyPair TextToKey(std::string_view text, int& position);

// Every key of a key text, in order (as --keys and the macro files write
// them).
std::vector<KeyPair> TextToKeys(std::string_view text);

// The key text of a key file ("-" is standard input), for --keys-file of
// both programs: its line ends end its lines and are no keys. False when the
// file cannot be read.
bool ReadKeyTextFile(const std::string& name, std::string& keys);

// Keys to which a macro may be bound: Alt with a letter or digit, ShF1 to
// ShF10, AltF1 to AltF10, and the control characters other than BkSp, Tab and
// Enter (codes 1-7, 10-12, 14-26).
bool MayStartMacro(KeyPair key);

// The base name of the macro file bound to a key: its key text without the
// angle brackets ("AltA"); empty for a key that may not start a macro.
std::string MacroKeyFileName(KeyPair key);

}  // namespace macro
