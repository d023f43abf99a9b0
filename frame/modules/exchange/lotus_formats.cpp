#include "frame/modules/exchange/lotus_formats.h"

#include <algorithm>

namespace exchange {
namespace {

constexpr std::uint8_t kKindMask = 0x70;
constexpr std::uint8_t kLowMask = 0x0F;
constexpr std::uint8_t kSpecialKind = 0x70;
constexpr std::uint8_t kMaxDecimals = 15;

enum class Way : std::uint8_t { kBoth, kToOurs, kToLotus };

// One row per pairing. For the kinds with decimals (fixed, scientific,
// currency, percent, comma) `lotus` is the kind alone; for the special kind
// it is the whole byte without the protection bit. Look-ups take the first
// row that fits, so the two-way rows come first.
struct FormatRow {
  std::uint8_t lotus;
  std::uint8_t ours;
  Way way;
  bool exact;
};

constexpr FormatRow kFormats[] = {
    {0x00, 1, Way::kBoth, true},    // fixed
    {0x20, 8, Way::kBoth, true},    // currency, with separators in 1-2-3
    {0x30, 3, Way::kBoth, true},    // percent
    {0x40, 19, Way::kBoth, true},   // comma: separators, negatives in parentheses
    {0x10, 4, Way::kBoth, false},   // scientific: ours sizes it by the column
    {0x71, 17, Way::kBoth, true},   // general
    {0x72, 10, Way::kBoth, true},   // DD-MMM-YY
    {0x73, 11, Way::kBoth, true},   // DD-MMM
    {0x74, 12, Way::kBoth, true},   // MMM-YY
    {0x75, 6, Way::kBoth, true},    // text: the formula shown
    {0x76, 5, Way::kBoth, true},    // hidden
    {0x77, 15, Way::kBoth, true},   // HH:MM:SS AM/PM
    {0x79, 13, Way::kBoth, true},   // MM/DD/YY
    {0x7B, 16, Way::kBoth, true},   // HH:MM:SS, 24 hours
    {0x7F, 0, Way::kBoth, true},    // the default
    {0x70, 17, Way::kToOurs, false},  // +/- bar
    {0x78, 15, Way::kToOurs, false},  // HH:MM AM/PM
    {0x7A, 13, Way::kToOurs, false},  // MM/DD
    {0x7C, 16, Way::kToOurs, false},  // HH:MM, 24 hours
    {0x20, 2, Way::kToLotus, false},  // currency without separators
    {0x00, 18, Way::kToLotus, false}, // fixed, negatives in parentheses
    {0x40, 7, Way::kToLotus, false},  // fixed with separators
    {0x30, 9, Way::kToLotus, false},  // percent with separators
    {0x72, 14, Way::kToLotus, false}, // Month DD, YYYY
};

constexpr bool HasDecimals(std::uint8_t lotus) { return (lotus & kKindMask) != kSpecialKind; }

}  // namespace

OurFormat FormatFromLotus(std::uint8_t format_byte) {
  const std::uint8_t format = format_byte & static_cast<std::uint8_t>(~kLotusProtected);
  const std::uint8_t key = HasDecimals(format) ? static_cast<std::uint8_t>(format & kKindMask) : format;
  for (const FormatRow& row : kFormats) {
    if (row.way == Way::kToLotus || row.lotus != key) continue;
    const std::uint8_t decimals = HasDecimals(format) ? static_cast<std::uint8_t>(format & kLowMask) : 0;
    return OurFormat{row.ours, decimals, row.exact};
  }
  return OurFormat{0, 0, false};
}

LotusFormat LotusFormatByte(std::uint8_t our_format_byte, std::uint8_t decimals) {
  const std::uint8_t protection = (our_format_byte & 0x80) != 0 ? 0 : kLotusProtected;
  const std::uint8_t code = our_format_byte & 0x7F;
  for (const FormatRow& row : kFormats) {
    if (row.way == Way::kToOurs || row.ours != code) continue;
    const std::uint8_t low = HasDecimals(row.lotus) ? std::min(decimals, kMaxDecimals) : 0;
    return LotusFormat{static_cast<std::uint8_t>(protection | row.lotus | low), row.exact};
  }
  return LotusFormat{static_cast<std::uint8_t>(protection | kLotusDefaultFormat), false};
}

}  // namespace exchange
