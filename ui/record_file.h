// Reading one record of a file of fixed-size records (the error file, the
// help file): record n starts at n times the record size; there is no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/file_services.h"

namespace ui {

enum class RecordRead : std::uint8_t {
  kRead,         // the whole record was read
  kFileMissing,  // no file of that name (matched without regard to case)
  kNoRecord,     // the file ends before the record does, or the slot is empty
  kReadError,    // the file exists but could not be read
};

// Reads record `index` of `path` into `record` (whose size is the record
// size). Anything but kRead leaves `record` untouched; `io` (when given)
// receives the file result code.
RecordRead ReadFixedRecord(std::string_view path, std::uint32_t index, std::span<std::uint8_t> record,
                           platform::IoResult* io = nullptr);

}  // namespace ui
