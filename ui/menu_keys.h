// Keys as the menu library reads them: one byte per key, the character for an
// ordinary key and the scan code + 128 for an extended key (one the keyboard
// reports with a zero character). The codes the library acts on are declared
// here once; both programs fold their keys the same way.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>

#include "platform/console.h"

namespace ui {

inline constexpr std::uint8_t kExtendedKeyOffset = 128;

// Folds a key pair into its one-byte key code.
constexpr std::uint8_t FoldKeyCode(platform::KeyPair key) {
  return key.extended ? static_cast<std::uint8_t>(key.code + kExtendedKeyOffset) : key.code;
}

inline constexpr std::uint8_t kKeyCodeEnter = 13;
inline constexpr std::uint8_t kKeyCodeEsc = 27;
inline constexpr std::uint8_t kKeyCodeF1 = 59 + kExtendedKeyOffset;    // 187
inline constexpr std::uint8_t kKeyCodeHome = 71 + kExtendedKeyOffset;  // 199
inline constexpr std::uint8_t kKeyCodeUp = 72 + kExtendedKeyOffset;    // 200
inline constexpr std::uint8_t kKeyCodePgUp = 73 + kExtendedKeyOffset;  // 201
inline constexpr std::uint8_t kKeyCodeLeft = 75 + kExtendedKeyOffset;  // 203
inline constexpr std::uint8_t kKeyCodeRight = 77 + kExtendedKeyOffset; // 205
inline constexpr std::uint8_t kKeyCodeEnd = 79 + kExtendedKeyOffset;   // 207
inline constexpr std::uint8_t kKeyCodeDown = 80 + kExtendedKeyOffset;  // 208
inline constexpr std::uint8_t kKeyCodePgDn = 81 + kExtendedKeyOffset;  // 209
static_assert(kKeyCodeF1 == 187 && kKeyCodeHome == 199 && kKeyCodeDown == 208);

// A set of key codes, one bit per code.
using KeySet = std::bitset<256>;

// Where the menu library gets its keys. It stores one key code in `code`
// and returns true, or returns false when input has ended for good. The
// spreadsheet passes its macro-aware key source, the setup program the
// keyboard itself.
using KeySource = std::function<bool(std::uint8_t& code)>;

// A key source reading the console directly, folding each key.
inline KeySource ConsoleKeySource(platform::Console& console) {
  return [&console](std::uint8_t& code) {
    platform::KeyPair key;
    if (!console.ReadKey(key)) return false;
    code = FoldKeyCode(key);
    return true;
  };
}

}  // namespace ui
