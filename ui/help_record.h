// One record of a help file such as "TBLITE.HLP": record n is help topic n.
// 1841 bytes: a title of at most 30 characters, 18 text lines of at most 75,
// 26 cross-reference labels of at most 15 (the first empty one ends the
// list), and one byte per label naming the topic it leads to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/record_file.h"

namespace ui {

inline constexpr std::string_view kHelpFileName = "TBLITE.HLP";
inline constexpr std::size_t kHelpTitleMax = 30;
inline constexpr std::size_t kHelpLineMax = 75;
inline constexpr std::size_t kHelpLineCount = 18;
inline constexpr std::size_t kHelpLabelMax = 15;
inline constexpr std::size_t kHelpLabelCount = 26;
inline constexpr std::size_t kHelpTitleSlot = kHelpTitleMax + 1;
inline constexpr std::size_t kHelpLineSlot = kHelpLineMax + 1;
inline constexpr std::size_t kHelpLabelSlot = kHelpLabelMax + 1;
inline constexpr std::size_t kHelpLinesOffset = kHelpTitleSlot;
inline constexpr std::size_t kHelpLabelsOffset = kHelpLinesOffset + kHelpLineCount * kHelpLineSlot;
inline constexpr std::size_t kHelpTopicsOffset = kHelpLabelsOffset + kHelpLabelCount * kHelpLabelSlot;
inline constexpr std::size_t kHelpRecordSize = kHelpTopicsOffset + kHelpLabelCount;
static_assert(kHelpLabelsOffset == 1399 && kHelpTopicsOffset == 1815 && kHelpRecordSize == 1841);

class HelpRecord {
 public:
  using Bytes = std::array<std::uint8_t, kHelpRecordSize>;

  HelpRecord() { bytes_.fill(0); }

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  std::string_view Title() const;
  // Lines count from 1 to 18, labels from 1 to 26; other numbers give an
  // empty text and topic 0.
  std::string_view Line(std::size_t line) const;
  std::string_view Label(std::size_t label) const;
  std::uint8_t LabelTopic(std::size_t label) const;
  // The labels in use: those before the first empty one.
  std::size_t LabelCount() const;

  // Texts longer than their room are cut to it.
  void SetTitle(std::string_view title);
  void SetLine(std::size_t line, std::string_view text);
  void SetLabel(std::size_t label, std::string_view text, std::uint8_t topic);

 private:
  Bytes bytes_;
};

// Reads help topic `topic` from the help file at `path`.
RecordRead ReadHelpRecord(std::string_view path, std::uint16_t topic, HelpRecord& record);

}  // namespace ui
