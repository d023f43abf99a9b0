// The 1-2-3 cell format byte and our format codes, both ways.
//
// Format byte: bit 7 set = protected; bits 4-6 the kind (0 fixed,
// 1 scientific, 2 currency, 3 percent, 4 comma, 7 special); bits 0-3 the
// decimals, or for the special kind which one: 0 +/- bar, 1 general,
// 2 DD-MMM-YY, 3 DD-MMM, 4 MMM-YY, 5 text (the formula shown), 6 hidden,
// 7 HH:MM:SS AM/PM, 8 HH:MM AM/PM, 9 MM/DD/YY, 10 MM/DD, 11 HH:MM:SS
// (24 hours), 12 HH:MM (24 hours), 15 the sheet's default.
#pragma once

#include <cstdint>

namespace exchange {

inline constexpr std::uint8_t kLotusProtected = 0x80;
inline constexpr std::uint8_t kLotusDefaultFormat = 0x7F;  // special 15, unprotected

// Our format code (0 = the worksheet's default) and decimals for a format
// byte. `exact` is false when ours shows the value differently (the +/- bar
// and the short international forms have no equal here).
struct OurFormat {
  std::uint8_t code = 0;
  std::uint8_t decimals = 0;
  bool exact = true;
};
OurFormat FormatFromLotus(std::uint8_t format_byte);

// The format byte for our format byte (protection bit and code) and
// decimals. `exact` is false where 1-2-3 shows the value differently
// (currency without thousands separators, fixed with separators, the long
// date); such cells get the nearest 1-2-3 format.
struct LotusFormat {
  std::uint8_t byte = kLotusDefaultFormat;
  bool exact = true;
};
LotusFormat LotusFormatByte(std::uint8_t our_format_byte, std::uint8_t decimals);

}  // namespace exchange
