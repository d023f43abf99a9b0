/*
 * Maps the numbered lines and labels of a help record to their slots in one byte array, and reads
 * such a record from a help file. The setters and getters share the same offsets, so what the help
 * compiler stores is what a reader finds. Returned texts are views into the record and end with
 * it.
 */
#include "ui/help_record.h"

#include "ui/length_prefixed_field.h"

namespace ui {
namespace {

bool ValidLine(std::size_t line) { return line >= 1 && line <= kHelpLineCount; }
bool ValidLabel(std::size_t label) { return label >= 1 && label <= kHelpLabelCount; }

std::size_t LineOffset(std::size_t line) { return kHelpLinesOffset + (line - 1) * kHelpLineSlot; }
std::size_t LabelOffset(std::size_t label) { return kHelpLabelsOffset + (label - 1) * kHelpLabelSlot; }

}  // namespace

std::string_view HelpRecord::Title() const {
  return SlotText(std::span<const std::uint8_t>(bytes_).first(kHelpTitleSlot));
}

std::string_view HelpRecord::Line(std::size_t line) const {
  if (!ValidLine(line)) return {};
  return SlotText(std::span<const std::uint8_t>(bytes_).subspan(LineOffset(line), kHelpLineSlot));
}

std::string_view HelpRecord::Label(std::size_t label) const {
  if (!ValidLabel(label)) return {};
  return SlotText(std::span<const std::uint8_t>(bytes_).subspan(LabelOffset(label), kHelpLabelSlot));
}

std::uint8_t HelpRecord::LabelTopic(std::size_t label) const {
  // Topic 0 is also the help index, so a result of 0 does not show that the label is unused;
  // LabelCount tells that.
  return ValidLabel(label) ? bytes_[kHelpTopicsOffset + label - 1] : std::uint8_t{0};
}

std::size_t HelpRecord::LabelCount() const {
  // Counting stops at the first gap, so a label stored after an empty one is not counted.
  std::size_t count = 0;
  while (count < kHelpLabelCount && !Label(count + 1).empty()) ++count;
  return count;
}

void HelpRecord::SetTitle(std::string_view title) {
  SetSlotText(std::span<std::uint8_t>(bytes_).first(kHelpTitleSlot), title);
}

void HelpRecord::SetLine(std::size_t line, std::string_view text) {
  if (!ValidLine(line)) return;
  SetSlotText(std::span<std::uint8_t>(bytes_).subspan(LineOffset(line), kHelpLineSlot), text);
}

void HelpRecord::SetLabel(std::size_t label, std::string_view text, std::uint8_t topic) {
  if (!ValidLabel(label)) return;
  SetSlotText(std::span<std::uint8_t>(bytes_).subspan(LabelOffset(label), kHelpLabelSlot), text);
  // The topic byte lies apart from the text: label 3 has its text slot at 1431 and its topic at
  // 1817.
  bytes_[kHelpTopicsOffset + label - 1] = topic;
}

RecordRead ReadHelpRecord(std::string_view path, std::uint16_t topic, HelpRecord& record) {
  // Reads straight into the caller's record and, unlike ReadErrorRecord, does not turn a record
  // with an empty title into kNoRecord.
  return ReadFixedRecord(path, topic, record.bytes());
}

}  // namespace ui
