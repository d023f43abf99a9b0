// The help source (data/help.txt) and its compilation into the help file: one
// 1841-byte record per topic, record n for topic n, unused numbers as empty
// records.
//
// Source format (the same description heads data/help.txt):
//   topic <number> <title>      starts topic <number>
//   |<text>                     one text line of the topic (up to 18)
//   label <topic> <text>        a cross-reference label leading to <topic>
//                               (up to 26 per topic, shown in order)
//   # ...                       comment; blank lines are ignored
// Topic numbers go up strictly; topic 0, the index, must exist. Titles hold
// at most 30 characters, lines 75, labels 15, printable ASCII only. A label
// leads to a topic of the source numbered 0 to 255; the labels of one topic
// start with different letters (the first letter picks the label) and fit
// side by side, two blanks apart, on the 78 columns of the label row.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/source_text.h"
#include "ui/help_record.h"

namespace tools {

inline constexpr std::uint32_t kMaxHelpTopic = 999;
inline constexpr std::uint32_t kMaxLabelTopic = 255;
inline constexpr std::size_t kLabelRowWidth = 78;

struct HelpTopic {
  std::uint32_t number = 0;
  ui::HelpRecord record;
};

// Reads the source; the topics come back in source order. Every fault found
// is reported; the result is usable only when `diagnostics` is empty.
std::vector<HelpTopic> ParseHelpSource(std::string_view source, std::vector<Diagnostic>& diagnostics);

// The bytes of the help file: as many records as the highest topic needs.
std::vector<std::uint8_t> BuildHelpFile(const std::vector<HelpTopic>& topics);

}  // namespace tools
