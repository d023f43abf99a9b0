#include "ui/record_file.h"

#include <algorithm>
#include <vector>

namespace ui {

RecordRead ReadFixedRecord(std::string_view path, std::uint32_t index, std::span<std::uint8_t> record,
                           platform::IoResult* io) {
  std::vector<std::uint8_t> bytes;
  platform::IoResult result =
      platform::ReadFileBytes(path, static_cast<std::uint64_t>(index) * record.size(), record.size(), bytes);
  if (io != nullptr) *io = result;
  if (result == platform::kIoFileNotFound || result == platform::kIoPathNotFound) return RecordRead::kFileMissing;
  if (result != platform::kIoOk) return RecordRead::kReadError;
  if (bytes.size() != record.size()) return RecordRead::kNoRecord;
  std::copy(bytes.begin(), bytes.end(), record.begin());
  return RecordRead::kRead;
}

}  // namespace ui
