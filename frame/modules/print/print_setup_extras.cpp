/*
 * Reads and writes the setup strings and printer targets inside the fixed-size print-setup record,
 * and turns a typed setup string into the bytes it stands for. Both kinds of slot hold a length
 * byte and a text, handled by SlotText and PutSlotText.
 */
#include "frame/modules/print/print_setup_extras.h"

namespace print {
namespace {

// Limits the stored length to the slot, so a length byte of 200 in a 40-character slot reads 40.
// The view points into the record, so callers copy it.
std::string_view SlotText(const modules::PrintSetupRecord& record, std::size_t offset, std::size_t max) {
  const auto& bytes = record.bytes();
  const std::size_t length = bytes[offset] > max ? max : bytes[offset];
  return {reinterpret_cast<const char*>(bytes.data() + offset + 1), length};
}

void PutSlotText(modules::PrintSetupRecord& record, std::size_t offset, std::size_t max, std::string_view text) {
  auto& bytes = record.bytes();
  const std::size_t length = text.size() > max ? max : text.size();
  bytes[offset] = static_cast<std::uint8_t>(length);
  // Writes the whole slot, with zeros after the text, so nothing of a longer earlier text remains.
  for (std::size_t i = 0; i < max; ++i) bytes[offset + 1 + i] = i < length ? static_cast<std::uint8_t>(text[i]) : 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SetupString(const modules::PrintSetupRecord& record, int k) {
  if (k < 1 || k > modules::kSetupNameCount) return {};
  return std::string(SlotText(record, kSetupStringsOffset + kSetupStringSlot * static_cast<std::size_t>(k - 1),
                              kSetupStringMax));
}

void SetSetupString(modules::PrintSetupRecord& record, int k, std::string_view text) {
  if (k < 1 || k > modules::kSetupNameCount) return;
  PutSlotText(record, kSetupStringsOffset + kSetupStringSlot * static_cast<std::size_t>(k - 1), kSetupStringMax,
              text);
}

std::string SetupStringBytes(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The pair is tested before the digits: \\027 gives a backslash and then the characters 027,
    // while \027 gives the one byte 27.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      bytes.push_back('\\');
      ++i;
    } else if (text[i] == '\\' && i + 3 < text.size() && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) &&
               IsDigit(text[i + 3])) {
      const int value = (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
      // A number over 255 is no byte: in \999 the backslash is kept and the digits follow as plain
      // characters.
      if (value > 255) {
        bytes.push_back(text[i]);
        continue;
      }
      bytes.push_back(static_cast<char>(value));
      i += 3;
    } else {
      bytes.push_back(text[i]);
    }
  }
  return bytes;
}

PrinterTarget RecordTarget(const modules::PrintSetupRecord& record, int port) {
  if (port != 1 && port != 2) return {};
  const std::size_t offset = kTargetsOffset + kTargetSlot * static_cast<std::size_t>(port - 1);
  PrinterTarget target;
  // Any kind byte other than 1 means a command. For port 2 the kind is at 1281, the length at 1282
  // and the text from 1283.
  target.kind = record.bytes()[offset] == 1 ? TargetKind::kFile : TargetKind::kCommand;
  target.text = std::string(SlotText(record, offset + 1, kTargetTextMax));
  return target;
}

void SetRecordTarget(modules::PrintSetupRecord& record, int port, const PrinterTarget& target) {
  if (port != 1 && port != 2) return;
  const std::size_t offset = kTargetsOffset + kTargetSlot * static_cast<std::size_t>(port - 1);
  record.bytes()[offset] = static_cast<std::uint8_t>(target.kind);
  PutSlotText(record, offset + 1, kTargetTextMax, target.text);
}

}  // namespace print
