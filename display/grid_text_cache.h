// Number texts the grid has already formatted. Redrawing the window shows the
// same numbers in the same columns turn after turn, and formatting a number
// exactly is the costly part of drawing it, so the grid keeps the latest
// texts in a small four-way set-associative table (least recently used way
// replaced) keyed by everything the text depends on: the value's six bytes,
// the effective format pair and the column width.
// The formatting characters and zero suppression are the same for every
// entry; a change to them empties the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/value_format.h"
#include "real/real.h"

namespace display {

class NumberTextCache {
 public:
  // Empties the table unless it was filled under these settings.
  void UseSettings(const FormatSettings& characters, const NumberDisplayOptions& options);

  // NumberCellText of the value in a column of `width`, for any format but
  // "Label" (whose text is not the number's).
  const std::string& Text(real::Real value, FormatPair format, int width);

 private:
  static constexpr std::size_t kWays = 4;
  static constexpr std::size_t kSets = 1024;
  struct Entry {
    bool used = false;
    std::uint32_t last_use = 0;
    std::array<std::uint8_t, 6> value{};
    FormatPair format;
    int width = 0;
    std::string text;
  };

  FormatSettings characters_;
  NumberDisplayOptions options_;
  std::uint32_t clock_ = 0;
  std::array<Entry, kSets * kWays> entries_{};
};

}  // namespace display
