// One record of the error file "TBLITE.ERR": the message for one error
// number, record n holding error n. 238 bytes: a title of at most 20
// characters shown in the box frame, then seven lines of at most 30, each a
// length byte and its room.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/record_file.h"

namespace ui {

inline constexpr std::string_view kErrorFileName = "TBLITE.ERR";
inline constexpr std::size_t kErrorTitleMax = 20;
inline constexpr std::size_t kErrorLineMax = 30;
inline constexpr std::size_t kErrorLineCount = 7;
inline constexpr std::size_t kErrorTitleSlot = kErrorTitleMax + 1;
inline constexpr std::size_t kErrorLineSlot = kErrorLineMax + 1;
inline constexpr std::size_t kErrorRecordSize = kErrorTitleSlot + kErrorLineCount * kErrorLineSlot;
static_assert(kErrorRecordSize == 238);

class ErrorRecord {
 public:
  using Bytes = std::array<std::uint8_t, kErrorRecordSize>;

  ErrorRecord() { bytes_.fill(0); }

  const Bytes& bytes() const { return bytes_; }
  Bytes& bytes() { return bytes_; }

  std::string_view Title() const;
  // Lines are counted from 1 to 7; any other number gives an empty text.
  std::string_view Line(std::size_t line) const;
  // Texts longer than their room are cut to it.
  void SetTitle(std::string_view title);
  void SetLine(std::size_t line, std::string_view text);

  // A slot the error file leaves unused has no title.
  bool IsEmpty() const { return Title().empty(); }

  static constexpr std::size_t LineOffset(std::size_t line) { return kErrorTitleSlot + (line - 1) * kErrorLineSlot; }

 private:
  Bytes bytes_;
};
static_assert(ErrorRecord::LineOffset(1) == 21 && ErrorRecord::LineOffset(7) == 207);

// Reads the message for `number` from the error file at `path`. A record
// with no title counts as missing (kNoRecord), like one past the file's end.
RecordRead ReadErrorRecord(std::string_view path, std::uint16_t number, ErrorRecord& record);

}  // namespace ui
