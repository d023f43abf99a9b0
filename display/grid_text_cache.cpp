/*
 * Looks up formatted number texts in 1024 sets of four entries and formats a value only when no
 * entry of its set matches. UseSettings has to run before Text whenever the settings may have
 * changed, since entries are not compared by them.
 */
#include "display/grid_text_cache.h"

namespace display {

namespace {

std::size_t SetOf(const std::array<std::uint8_t, 6>& value, FormatPair format, int width, std::size_t sets) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (std::uint8_t byte : value) mix(byte);
  mix(format.code);
  mix(format.decimals);
  mix(static_cast<std::uint8_t>(width));
  // The mask works because the number of sets is a power of two: 1024 sets keep the low ten bits.
  return hash & (sets - 1);
}

}  // namespace

void NumberTextCache::UseSettings(const FormatSettings& characters, const NumberDisplayOptions& options) {
  if (characters.currency_symbol == characters_.currency_symbol &&
      characters.currency_before == characters_.currency_before &&
      characters.decimal_separator == characters_.decimal_separator &&
      characters.thousands_separator == characters_.thousands_separator &&
      options.zero_suppression == options_.zero_suppression)
    return;
  characters_ = characters;
  options_ = options;
  for (Entry& entry : entries_) entry.used = false;
}

// The returned reference holds its text only until a later call refills the entry.
const std::string& NumberTextCache::Text(real::Real value, FormatPair format, int width) {
  static_assert((kSets & (kSets - 1)) == 0);
  const std::array<std::uint8_t, 6>& bytes = value.Bytes();
  Entry* set = &entries_[SetOf(bytes, format, width, kSets) * kWays];
  ++clock_;
  Entry* oldest = set;
  for (std::size_t way = 0; way < kWays; ++way) {
    Entry& entry = set[way];
    if (entry.used && entry.value == bytes && entry.format == format && entry.width == width) {
      entry.last_use = clock_;
      return entry.text;
    }
    // An unused way is preferred; otherwise the smallest last_use loses, so of 7, 3, 9, 5 the
    // second way is replaced.
    if (!entry.used || (oldest->used && entry.last_use < oldest->last_use)) oldest = &entry;
  }
  Entry& entry = *oldest;
  entry.used = true;
  entry.last_use = clock_;
  entry.value = bytes;
  entry.format = format;
  entry.width = width;
  entry.text.clear();
  AppendNumberCellText(entry.text, value, format, width, characters_, options_, {});
  return entry.text;
}

}  // namespace display
