// Scan codes of the PC keyboard, as an extended key pair carries them. These
// are the keyboard's own numbers; the key names of the macro layer are
// indexed by them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::scan {

inline constexpr std::uint8_t kCtrlAt = 3;  // Ctrl+@ (Ctrl+Space): a zero character
inline constexpr std::uint8_t kAltBackspace = 14;
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltPeriod = 52;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kCenter = 76;  // keypad 5
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPgUp = 132;

// F1 to F10 are consecutive in each shift state.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kShiftF1 = 84;
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;

// Alt with the digit keys 1 to 9 and 0 (in that order), minus and equals.
inline constexpr std::uint8_t kAlt1 = 120;
inline constexpr std::uint8_t kAltMinus = 130;
inline constexpr std::uint8_t kAltEquals = 131;

// Alt with a letter gives the letter key's scan code; the letter keys are
// numbered along the three rows of the keyboard.
struct LetterRow {
  std::string_view letters;
  std::uint8_t first_scan;
};
inline constexpr LetterRow kLetterRows[] = {{"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};

// The scan code of a letter key (either case), 0 for anything else.
constexpr std::uint8_t LetterScan(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const LetterRow& row : kLetterRows) {
    const std::size_t at = row.letters.find(letter);
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
  }
  return 0;
}

// The Alt scan code of a digit, minus or equals key, 0 for anything else.
constexpr std::uint8_t AltDigitScan(char c) {
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(kAlt1 + (c - '1'));
  if (c == '0') return static_cast<std::uint8_t>(kAlt1 + 9);
  if (c == '-') return kAltMinus;
  if (c == '=') return kAltEquals;
  return 0;
}

static_assert(LetterScan('q') == 16 && LetterScan('L') == 38 && LetterScan('M') == 50);
static_assert(AltDigitScan('0') == 129 && AltDigitScan('9') == 128);

}  // namespace platform::scan
