/*
 * Gives access to the title and lines of an error record through the slot helpers, and reads one
 * record from the error file. The returned texts are views into the record's own bytes, so they
 * hold only while the record lives and is not changed.
 */
#include "ui/error_record.h"

#include "ui/length_prefixed_field.h"

namespace ui {
namespace {

bool ValidLine(std::size_t line) { return line >= 1 && line <= kErrorLineCount; }

}  // namespace

std::string_view ErrorRecord::Title() const {
  return SlotText(std::span<const std::uint8_t>(bytes_).first(kErrorTitleSlot));
}

std::string_view ErrorRecord::Line(std::size_t line) const {
  if (!ValidLine(line)) return {};
  return SlotText(std::span<const std::uint8_t>(bytes_).subspan(LineOffset(line), kErrorLineSlot));
}

void ErrorRecord::SetTitle(std::string_view title) {
  SetSlotText(std::span<std::uint8_t>(bytes_).first(kErrorTitleSlot), title);
}

void ErrorRecord::SetLine(std::size_t line, std::string_view text) {
  if (!ValidLine(line)) return;
  SetSlotText(std::span<std::uint8_t>(bytes_).subspan(LineOffset(line), kErrorLineSlot), text);
}

RecordRead ReadErrorRecord(std::string_view path, std::uint16_t number, ErrorRecord& record) {
  // Read into a local record so that the caller's record changes only when the result is kRead.
  ErrorRecord read;
  RecordRead result = ReadFixedRecord(path, number, read.bytes());
  if (result != RecordRead::kRead) return result;
  if (read.IsEmpty()) return RecordRead::kNoRecord;
  record = read;
  return RecordRead::kRead;
}

}  // namespace ui
