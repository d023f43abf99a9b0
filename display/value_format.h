// Value formats: the meaning of a cell's format byte, the format names of the
// status line, and the text that a number shows in a column of a given width
// in each format.
//
// Format byte: bit 7 set = the cell is unprotected; bits 0-6 = the format
// code. A format byte of 0 or 128 means the cell has no format of its own and
// the page or global default applies. The decimal places are a separate byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/cell_record.h"
#include "real/real.h"

namespace display {

enum class FormatCode : std::uint8_t {
  Default = 0,
  Fixed = 1,
  Currency = 2,
  Percent = 3,
  Scientific = 4,
  Hidden = 5,
  Label = 6,
  FixedComma = 7,
  CurrencyComma = 8,
  PercentComma = 9,
  DayMonthYear = 10,    // dd-mmm-yy
  DayMonth = 11,        // dd-mmm
  MonthYear = 12,       // mmm-yy
  NumericDate = 13,     // mm/dd/yy
  LongDate = 14,        // Month DD, YYYY
  TimeAmPm = 15,        // HH:MM AM/PM
  TimeMilitary = 16,    // HH:MM Military
  General = 17,
  FixedParens = 18,       // fixed, negatives in parentheses
  FixedParensComma = 19,  // as 18 with thousands separators
};

inline constexpr int kFormatCodeCount = 20;  // codes 20 to 127 are no format
inline constexpr std::uint8_t kFormatCodeMask = 0x7F;
static_assert(kFormatCodeMask == static_cast<std::uint8_t>(~model::kUnprotectedBit));

// One row per format code: the status-line name and how the code behaves.
struct FormatTraits {
  std::string_view name;
  bool takes_decimals;     // the name shows the decimals; the format uses them
  bool separators;         // thousands separators are inserted
  bool parenthesised;      // the name is shown in parentheses
  bool decimal_separator;  // the configured decimal separator replaces "."
};

inline constexpr std::array<FormatTraits, kFormatCodeCount> kFormatTable{{
    {"Default", false, false, false, false},
    {"Fixed", true, false, false, true},
    {"Currency", true, false, false, true},
    {"Percent", true, false, false, true},
    {"Scientific", false, false, false, true},
    {"Hidden", false, false, false, false},
    {"Label", false, false, false, false},
    {"Fixed", true, true, false, true},
    {"Currency", true, true, false, true},
    {"Percent", true, true, false, true},
    {"dd-mmm-yy", false, false, false, false},
    {"dd-mmm", false, false, false, false},
    {"mmm-yy", false, false, false, false},
    {"mm/dd/yy", false, false, false, false},
    {"Month DD, YYYY", false, false, false, false},
    {"HH:MM AM/PM", false, false, false, false},
    {"HH:MM Military", false, false, false, false},
    {"General", false, false, false, true},
    {"Fixed", true, false, true, true},
    {"Fixed", true, true, true, true},
}};
static_assert(kFormatTable.size() == static_cast<std::size_t>(FormatCode::FixedParensComma) + 1);

constexpr bool IsFormatCode(int code) { return code >= 0 && code < kFormatCodeCount; }
constexpr int FormatCodeOf(std::uint8_t format_byte) { return model::FormatCode(format_byte); }
using model::IsUnprotected;
// False for 0 and 128: the cell takes the page or global default.
constexpr bool HasOwnFormat(std::uint8_t format_byte) { return FormatCodeOf(format_byte) != 0; }
constexpr bool IsDateFormat(int code) { return code >= 10 && code <= 14; }
constexpr bool IsTimeFormat(int code) { return code == 15 || code == 16; }

// A format code with its decimal places.
struct FormatPair {
  std::uint8_t code = static_cast<std::uint8_t>(FormatCode::General);
  std::uint8_t decimals = 2;
  friend bool operator==(const FormatPair&, const FormatPair&) = default;
};

// The format that applies to a cell: its own (format byte without bit 7,
// decimals) when it has one, otherwise `current_default`, the page default
// of the page on show or else the worksheet's global default.
constexpr FormatPair EffectiveFormat(std::uint8_t format_byte, std::uint8_t decimals,
                                     FormatPair current_default) {
  if (!HasOwnFormat(format_byte))
    return current_default;
  return FormatPair{static_cast<std::uint8_t>(FormatCodeOf(format_byte)), decimals};
}

// The formatting characters of the configuration. The defaults are the
// program's built-in values, used until a configuration file is read.
struct FormatSettings {
  std::string currency_symbol = "$";  // at most 3 characters
  bool currency_before = true;        // configuration position 1; anything else is after
  char decimal_separator = '.';
  char thousands_separator = ',';
};

// The name that the status line shows for a format byte and its decimals,
// e.g. "Fixed (2)", "Currency (0,)", "(U) (Fixed) (3,)", "(U) Default".
// Codes 20 to 127 have an empty name.
std::string FormatNameText(std::uint8_t format_byte, int decimals);

// x rounded to `decimals` places, halves away from zero (with a bias of
// about 1E-10 so that values just below a half written in decimal round up
// as typed). A value too large to be scaled is already whole in every place
// that could be asked for and comes back unchanged.
real::Real RoundDecimals(real::Real x, int decimals);

// Exponent form of v in a field of `size` characters (at most 16): a blank
// or "-", one digit, ".", size - 7 digits (at least one), "E", sign and two
// digits.
std::string ScientificText(real::Real v, int size);

// The "General" form of v in at most n characters where it can be done:
// fixed notation cut to n characters, or an exponent form shortened to n.
// Uses the configured decimal separator; no blanks at either end.
std::string GeneralText(real::Real v, int n, const FormatSettings& settings = {});

// Date text of a serial day number (1 = 1 January 1900) for codes 10 to 14,
// and time text of its fraction for codes 15 and 16. Years 1900 to 1999 show
// two digits in the short forms, later years four ("01-Jan-2001"); a serial
// beyond 31 December 9999 has no date text. Empty for other codes.
std::string DateTimeText(real::Real v, int code);

// Options of the number steps that come from the worksheet.
struct NumberDisplayOptions {
  bool zero_suppression = false;
};

// The text of a number in a column of width w (1 to 240) under a format,
// exactly as a NUMBER or FORMULA cell shows it: right-aligned in w
// characters, or w asterisks when it does not fit. `label_text` is what the
// "Label" format shows (the cell's contents text).
std::string NumberCellText(real::Real v, FormatPair format, int w, const FormatSettings& settings,
                           const NumberDisplayOptions& options, std::string_view label_text);
// The same w characters appended to `out` (nothing when w < 1), for callers
// that build a line of many cells.
void AppendNumberCellText(std::string& out, real::Real v, FormatPair format, int w,
                          const FormatSettings& settings, const NumberDisplayOptions& options,
                          std::string_view label_text);
// The same text, always by the general steps. NumberCellText writes the
// common formats of ordinary numbers a shorter way; tests compare the two.
std::string PlainNumberCellText(real::Real v, FormatPair format, int w, const FormatSettings& settings,
                                const NumberDisplayOptions& options, std::string_view label_text);

// The number as a NUMBER cell of that format and width shows it, with blanks
// trimmed at both ends (for printing and graphs). The "Label" format shows
// the number's general form, as the contents text of a NUMBER cell is.
std::string FormatNumberText(real::Real v, int code, int decimals, int width,
                             const FormatSettings& settings = {},
                             const NumberDisplayOptions& options = {});

}  // namespace display
