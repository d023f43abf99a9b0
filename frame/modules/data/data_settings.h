// The settings of the data commands that are kept with the worksheet: the
// sort block, its nine keys and direction, and the three query blocks with
// the extract choice. They travel in the worksheet file as the data
// module's bytes (ModuleDataId::kData), in this byte layout:
//
//   0    version        1 byte, kDataSettingsVersion
//   1    flags          1 byte, the kFlag... bits below, every other bit 0
//   2    sort block     12 bytes: first corner, last corner (6 bytes each)
//   14   input block    12 bytes
//   26   criteria block 12 bytes
//   38   output block   12 bytes
//   50   keys           9 x 7 bytes: key flags (kKey... bits), key cell
//
// Addresses are the cell record's six-byte form. A block is stored with
// first <= last on every axis; a block or key that is not set is all zero.
// The layout is read through the accessors below and checked whole before
// any of it is used, so a file cannot hand the commands a block outside the
// worksheet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/cell_types.h"

namespace data {

inline constexpr int kSortKeyCount = 9;

struct SortKey {
  bool set = false;
  model::CellAddress cell;  // its column (rows) or row (columns) is the key field
  bool descending = false;
  bool text_first = false;  // labels before numbers
  friend bool operator==(const SortKey&, const SortKey&) = default;
};

struct DataSettings {
  bool sort_block_set = false;
  model::Block sort_block;
  bool by_columns = false;
  std::array<SortKey, kSortKeyCount> keys{};
  bool input_set = false;
  model::Block input;
  bool criteria_set = false;
  model::Block criteria;
  bool output_set = false;
  model::Block output;
  bool extract_formulas = false;  // extract copies the formulas, not their values
  friend bool operator==(const DataSettings&, const DataSettings&) = default;
};

inline constexpr std::uint8_t kDataSettingsVersion = 1;
inline constexpr std::size_t kSettingsFlagsOffset = 1;
inline constexpr std::size_t kSortBlockOffset = 2;
inline constexpr std::size_t kInputBlockOffset = 14;
inline constexpr std::size_t kCriteriaBlockOffset = 26;
inline constexpr std::size_t kOutputBlockOffset = 38;
inline constexpr std::size_t kKeysOffset = 50;
inline constexpr std::size_t kBlockBytes = 2 * model::kAddressBytes;
inline constexpr std::size_t kKeyBytes = 1 + model::kAddressBytes;
inline constexpr std::size_t kDataSettingsSize = kKeysOffset + kSortKeyCount * kKeyBytes;
static_assert(kSortBlockOffset + kBlockBytes == kInputBlockOffset);
static_assert(kInputBlockOffset + kBlockBytes == kCriteriaBlockOffset);
static_assert(kCriteriaBlockOffset + kBlockBytes == kOutputBlockOffset);
static_assert(kOutputBlockOffset + kBlockBytes == kKeysOffset);
static_assert(kDataSettingsSize == 113);

inline constexpr std::uint8_t kFlagSortBlock = 0x01;
inline constexpr std::uint8_t kFlagByColumns = 0x02;
inline constexpr std::uint8_t kFlagInput = 0x04;
inline constexpr std::uint8_t kFlagCriteria = 0x08;
inline constexpr std::uint8_t kFlagOutput = 0x10;
inline constexpr std::uint8_t kFlagExtractFormulas = 0x20;
inline constexpr std::uint8_t kSettingsFlagsKnown = 0x3F;
inline constexpr std::uint8_t kKeySet = 0x01;
inline constexpr std::uint8_t kKeyDescending = 0x02;
inline constexpr std::uint8_t kKeyTextFirst = 0x04;
inline constexpr std::uint8_t kKeyFlagsKnown = 0x07;

namespace layout {

inline void PutBlock(std::uint8_t* at, const model::Block& block) {
  model::WriteAddressBytes(at, block.first);
  model::WriteAddressBytes(at + model::kAddressBytes, block.last);
}
inline model::Block GetBlock(const std::uint8_t* at) {
  return model::Block{model::ReadAddressBytes(at), model::ReadAddressBytes(at + model::kAddressBytes)};
}
inline bool SoundBlock(const model::Block& block) {
  return block.first.IsValid() && block.last.IsValid() && model::Normalised(block) == block;
}

}  // namespace layout

// The bytes of the settings.
inline std::vector<std::uint8_t> EncodeDataSettings(const DataSettings& s) {
  std::vector<std::uint8_t> bytes(kDataSettingsSize, 0);
  std::uint8_t flags = 0;
  if (s.sort_block_set) flags |= kFlagSortBlock;
  if (s.by_columns) flags |= kFlagByColumns;
  if (s.input_set) flags |= kFlagInput;
  if (s.criteria_set) flags |= kFlagCriteria;
  if (s.output_set) flags |= kFlagOutput;
  if (s.extract_formulas) flags |= kFlagExtractFormulas;
  bytes[0] = kDataSettingsVersion;
  bytes[kSettingsFlagsOffset] = flags;
  if (s.sort_block_set) layout::PutBlock(&bytes[kSortBlockOffset], model::Normalised(s.sort_block));
  if (s.input_set) layout::PutBlock(&bytes[kInputBlockOffset], model::Normalised(s.input));
  if (s.criteria_set) layout::PutBlock(&bytes[kCriteriaBlockOffset], model::Normalised(s.criteria));
  if (s.output_set) layout::PutBlock(&bytes[kOutputBlockOffset], model::Normalised(s.output));
  for (int i = 0; i < kSortKeyCount; ++i) {
    const SortKey& key = s.keys[static_cast<std::size_t>(i)];
    if (!key.set) continue;
    std::uint8_t* at = &bytes[kKeysOffset + static_cast<std::size_t>(i) * kKeyBytes];
    at[0] = static_cast<std::uint8_t>(kKeySet | (key.descending ? kKeyDescending : 0) |
                                      (key.text_first ? kKeyTextFirst : 0));
    model::WriteAddressBytes(at + 1, key.cell);
  }
  return bytes;
}

// The settings the bytes hold, or nothing when they are not bytes this
// layout writes (another size or version, unknown flags, an address
// outside the worksheet, a block whose corners are out of order).
inline std::optional<DataSettings> DecodeDataSettings(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kDataSettingsSize || bytes[0] != kDataSettingsVersion) return std::nullopt;
  const std::uint8_t flags = bytes[kSettingsFlagsOffset];
  if ((flags & ~kSettingsFlagsKnown) != 0) return std::nullopt;
  DataSettings s;
  s.sort_block_set = (flags & kFlagSortBlock) != 0;
  s.by_columns = (flags & kFlagByColumns) != 0;
  s.input_set = (flags & kFlagInput) != 0;
  s.criteria_set = (flags & kFlagCriteria) != 0;
  s.output_set = (flags & kFlagOutput) != 0;
  s.extract_formulas = (flags & kFlagExtractFormulas) != 0;
  const auto block_at = [&](std::size_t offset, bool set, model::Block& out) {
    out = layout::GetBlock(&bytes[offset]);
    return set ? layout::SoundBlock(out) : out == model::Block{};
  };
  if (!block_at(kSortBlockOffset, s.sort_block_set, s.sort_block) ||
      !block_at(kInputBlockOffset, s.input_set, s.input) ||
      !block_at(kCriteriaBlockOffset, s.criteria_set, s.criteria) ||
      !block_at(kOutputBlockOffset, s.output_set, s.output)) {
    return std::nullopt;
  }
  for (int i = 0; i < kSortKeyCount; ++i) {
    const std::uint8_t* at = &bytes[kKeysOffset + static_cast<std::size_t>(i) * kKeyBytes];
    SortKey& key = s.keys[static_cast<std::size_t>(i)];
    if ((at[0] & ~kKeyFlagsKnown) != 0) return std::nullopt;
    key.set = (at[0] & kKeySet) != 0;
    key.descending = (at[0] & kKeyDescending) != 0;
    key.text_first = (at[0] & kKeyTextFirst) != 0;
    key.cell = model::ReadAddressBytes(at + 1);
    if (key.set ? !key.cell.IsValid() : (at[0] != 0 || key.cell != model::CellAddress{})) return std::nullopt;
  }
  return s;
}

// The check of the worksheet file's module section for the data module.
inline bool CheckDataSettingsBytes(std::span<const std::uint8_t> bytes) {
  return DecodeDataSettings(bytes).has_value();
}

}  // namespace data
