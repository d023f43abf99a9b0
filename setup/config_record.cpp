#include "setup/config_record.h"

#include <algorithm>
#include <vector>

#include "ui/length_prefixed_field.h"

namespace setup {
namespace {

// Values that both starting points share: everything but the colours.
void SetCommonDefaults(ConfigRecord& record) {
  record.SetFortyThreeLines(false);
  record.SetExpandedMemoryAmount(kDefaultExpandedMemory);
  record.SetPageKeys(PageKeys::kPgUpPgDn);
  record.SetInsertMode(true);
  record.SetBlackAndWhite(false);
  record.SetMenuStyle(MenuStyle::kCascade);
  record.SetCurrencySymbol("$");
  record.SetCurrencyPosition(CurrencyPosition::kPrefix);
  record.SetNumberStyle('.', ',', ',');
  record.SetGraphicsDriverName("");
  record.SetPrinterPort(1);
}

}  // namespace

std::span<const std::uint8_t> ConfigRecord::Field(ConfigField field) const {
  const ConfigFieldLayout& layout = LayoutOf(field);
  return std::span<const std::uint8_t>(bytes_).subspan(layout.offset, layout.size);
}

std::uint8_t ConfigRecord::Byte(ConfigField field) const { return bytes_[LayoutOf(field).offset]; }

void ConfigRecord::SetByte(ConfigField field, std::uint8_t value) { bytes_[LayoutOf(field).offset] = value; }

std::int32_t ConfigRecord::ExpandedMemoryAmount() const {
  std::size_t at = LayoutOf(ConfigField::kExpandedMemoryAmount).offset;
  std::uint32_t value = static_cast<std::uint32_t>(bytes_[at]) | static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
                        static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
                        static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
  return static_cast<std::int32_t>(value);
}

void ConfigRecord::SetExpandedMemoryAmount(std::int32_t amount) {
  std::size_t at = LayoutOf(ConfigField::kExpandedMemoryAmount).offset;
  auto value = static_cast<std::uint32_t>(amount);
  for (std::size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void ConfigRecord::SetNumberStyle(char decimal, char thousands, char argument) {
  SetByte(ConfigField::kDecimalSeparator, static_cast<std::uint8_t>(decimal));
  SetByte(ConfigField::kThousandsSeparator, static_cast<std::uint8_t>(thousands));
  SetByte(ConfigField::kArgumentSeparator, static_cast<std::uint8_t>(argument));
}

std::string ConfigRecord::Text(ConfigField field) const { return std::string(ui::SlotText(Field(field))); }

void ConfigRecord::SetText(ConfigField field, std::string_view text) {
  const ConfigFieldLayout& layout = LayoutOf(field);
  ui::SetSlotText(std::span<std::uint8_t>(bytes_).subspan(layout.offset, layout.size), text);
}

ConfigRecord BuiltInConfig() {
  ConfigRecord record;
  record.SetMenuColours(kBuiltInMenuColours);
  record.SetScreenColours(kBuiltInScreenColours);
  record.SetLineMenuColours(kBuiltInMenuColours);
  SetCommonDefaults(record);
  return record;
}

ConfigRecord SetupDefaultConfig() {
  ConfigRecord record;
  record.SetMenuColours(kSetupMenuColours);
  record.SetScreenColours(kSetupScreenColours);
  record.SetLineMenuColours(kSetupLineMenuColours);
  SetCommonDefaults(record);
  return record;
}

void ApplyBlackAndWhiteRule(ConfigRecord& record, bool monochrome_display) {
  if (!record.BlackAndWhite() && !monochrome_display) return;
  record.SetMenuColours(kBuiltInMenuColours);
  record.SetScreenColours(kBuiltInScreenColours);
  record.SetLineMenuColours(kBuiltInMenuColours);
}

ConfigReadResult ReadConfigFile(std::string_view path, ConfigRecord& record) {
  std::vector<std::uint8_t> bytes;
  ConfigReadResult result;
  // One byte more than the record tells a longer file from an exact one.
  result.io = platform::ReadFileBytes(path, 0, kConfigRecordSize + 1, bytes);
  if (result.io != platform::kIoOk) return result;
  result.longer = bytes.size() > kConfigRecordSize;
  if (result.longer) bytes.resize(kConfigRecordSize);
  std::copy(bytes.begin(), bytes.end(), record.bytes().begin());
  result.bytes_read = bytes.size();
  return result;
}

ConfigRecord LoadSpreadsheetConfig(std::string_view path, bool monochrome_display, ConfigReadResult* result) {
  ConfigRecord record = BuiltInConfig();
  ConfigReadResult read = ReadConfigFile(path, record);
  ApplyBlackAndWhiteRule(record, monochrome_display);
  if (result != nullptr) *result = read;
  return record;
}

ConfigRecord LoadSetupConfig(std::string_view path, ConfigReadResult* result) {
  ConfigRecord record = SetupDefaultConfig();
  ConfigReadResult read = ReadConfigFile(path, record);
  if (result != nullptr) *result = read;
  return record;
}

void ApplySetupSaveRules(ConfigRecord& record) {
  record.SetByte(ConfigField::kMenuTitleColour, record.Byte(ConfigField::kMenuFrameColour));
  record.SetByte(ConfigField::kLineMenuDescriptionColour, record.Byte(ConfigField::kHelpLineColour));
}

platform::IoResult WriteConfigFile(std::string_view path, const ConfigRecord& record) {
  return platform::WriteFileReplacing(path, record.bytes());
}

}  // namespace setup
