// The error message source (data/errors.txt) and its compilation into the
// error file: one 238-byte record per error number, record n for error n,
// unused numbers as empty records.
//
// Source format:
//   error <number> <title>      starts the message for <number>
//   |<text>                     one line of the message (one to seven lines)
//   # ...                       comment; blank lines are ignored
// Numbers go up strictly from one message to the next. Titles hold at most
// 20 characters and lines at most 30, printable ASCII only; trailing blanks
// are dropped, so a line "|" is an empty line of the message.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/source_text.h"
#include "ui/error_record.h"

namespace tools {

inline constexpr std::uint32_t kMaxErrorNumber = 999;

struct ErrorMessage {
  std::uint32_t number = 0;
  ui::ErrorRecord record;
};

// Reads the source; the messages come back in source order. Every fault
// found is reported; the result is usable only when `diagnostics` is empty.
std::vector<ErrorMessage> ParseErrorSource(std::string_view source, std::vector<Diagnostic>& diagnostics);

// The bytes of the error file for the messages: as many records as the
// highest number needs.
std::vector<std::uint8_t> BuildErrorFile(const std::vector<ErrorMessage>& messages);

}  // namespace tools
