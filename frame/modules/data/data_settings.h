// The settings of the data commands that are kept with the worksheet: the
// sort block, its nine keys and direction, the three query blocks with the
// extract choice, the fill block with its start, step and stop, and the
// values and bins blocks of the distribution. They travel in the worksheet
// file as the data module's bytes (ModuleDataId::kData), in this byte
// layout (version 2; version 1 ended after the keys, at byte 113, and still
// reads, with the fill and distribution settings at their defaults):
//
//   0    version        1 byte, kDataSettingsVersion
//   1    flags          1 byte, the kFlag... bits below, every other bit 0
//   2    sort block     12 bytes: first corner, last corner (6 bytes each)
//   14   input block    12 bytes
//   26   criteria block 12 bytes
//   38   output block   12 bytes
//   50   keys           9 x 7 bytes: key flags (kKey... bits), key cell
//   113  fill flags     1 byte, the kFill... bits below, every other bit 0
//   114  fill block     12 bytes
//   126  fill start     6 bytes, a 48-bit real
//   132  fill step      6 bytes
//   138  fill stop      6 bytes (all zero when there is no stop)
//   144  values block   12 bytes
//   156  bins block     12 bytes
//
// Addresses are the cell record's six-byte form. A block is stored with
// first <= last on every axis; a block or key that is not set is all zero.
// A real with a zero exponent byte is all zero.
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
#include "real/real.h"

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
  // The fill: values from `fill_start` by `fill_step`, ending early at the
  // first that passes `fill_stop` when there is one. The numbers are kept as
  // the 48-bit reals the worksheet file holds.
  bool fill_block_set = false;
  model::Block fill_block;
  double fill_start = 0;
  double fill_step = 1;
  bool fill_stop_set = false;
  double fill_stop = 0;
  // The distribution: the values counted and the bins they are counted in.
  bool values_set = false;
  model::Block values;
  bool bins_set = false;
  model::Block bins;
  friend bool operator==(const DataSettings&, const DataSettings&) = default;
};

inline constexpr std::uint8_t kDataSettingsVersion = 2;
inline constexpr std::uint8_t kDataSettingsFirstVersion = 1;
inline constexpr std::size_t kSettingsFlagsOffset = 1;
inline constexpr std::size_t kSortBlockOffset = 2;
inline constexpr std::size_t kInputBlockOffset = 14;
inline constexpr std::size_t kCriteriaBlockOffset = 26;
inline constexpr std::size_t kOutputBlockOffset = 38;
inline constexpr std::size_t kKeysOffset = 50;
inline constexpr std::size_t kBlockBytes = 2 * model::kAddressBytes;
inline constexpr std::size_t kKeyBytes = 1 + model::kAddressBytes;
inline constexpr std::size_t kFirstVersionSize = kKeysOffset + kSortKeyCount * kKeyBytes;
inline constexpr std::size_t kFillFlagsOffset = kFirstVersionSize;
inline constexpr std::size_t kFillBlockOffset = 114;
inline constexpr std::size_t kFillStartOffset = 126;
inline constexpr std::size_t kFillStepOffset = 132;
inline constexpr std::size_t kFillStopOffset = 138;
inline constexpr std::size_t kValuesBlockOffset = 144;
inline constexpr std::size_t kBinsBlockOffset = 156;
inline constexpr std::size_t kRealBytes = 6;
inline constexpr std::size_t kDataSettingsSize = kBinsBlockOffset + kBlockBytes;
static_assert(kSortBlockOffset + kBlockBytes == kInputBlockOffset);
static_assert(kInputBlockOffset + kBlockBytes == kCriteriaBlockOffset);
static_assert(kCriteriaBlockOffset + kBlockBytes == kOutputBlockOffset);
static_assert(kOutputBlockOffset + kBlockBytes == kKeysOffset);
static_assert(kFirstVersionSize == 113);
static_assert(kFillFlagsOffset + 1 == kFillBlockOffset);
static_assert(kFillBlockOffset + kBlockBytes == kFillStartOffset);
static_assert(kFillStartOffset + kRealBytes == kFillStepOffset);
static_assert(kFillStepOffset + kRealBytes == kFillStopOffset);
static_assert(kFillStopOffset + kRealBytes == kValuesBlockOffset);
static_assert(kValuesBlockOffset + kBlockBytes == kBinsBlockOffset);
static_assert(kDataSettingsSize == 168);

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
inline constexpr std::uint8_t kFillBlock = 0x01;
inline constexpr std::uint8_t kFillStop = 0x02;
inline constexpr std::uint8_t kFillValues = 0x04;
inline constexpr std::uint8_t kFillBins = 0x08;
inline constexpr std::uint8_t kFillFlagsKnown = 0x0F;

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
inline void PutReal(std::uint8_t* at, double value) { real::Real::FromDouble(value).ToBytes(at); }
// False for bytes the layout never writes: a zero exponent byte with other
// bytes set.
inline bool GetReal(const std::uint8_t* at, double& value) {
  const real::Real r = real::Real::FromBytes(at);
  if (r.IsZero()) {
    value = 0;
    for (std::size_t i = 0; i < kRealBytes; ++i)
      if (at[i] != 0) return false;
    return true;
  }
  value = r.ToDouble();
  return true;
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
  std::uint8_t fill_flags = 0;
  if (s.fill_block_set) fill_flags |= kFillBlock;
  if (s.fill_stop_set) fill_flags |= kFillStop;
  if (s.values_set) fill_flags |= kFillValues;
  if (s.bins_set) fill_flags |= kFillBins;
  bytes[kFillFlagsOffset] = fill_flags;
  if (s.fill_block_set) layout::PutBlock(&bytes[kFillBlockOffset], model::Normalised(s.fill_block));
  layout::PutReal(&bytes[kFillStartOffset], s.fill_start);
  layout::PutReal(&bytes[kFillStepOffset], s.fill_step);
  if (s.fill_stop_set) layout::PutReal(&bytes[kFillStopOffset], s.fill_stop);
  if (s.values_set) layout::PutBlock(&bytes[kValuesBlockOffset], model::Normalised(s.values));
  if (s.bins_set) layout::PutBlock(&bytes[kBinsBlockOffset], model::Normalised(s.bins));
  return bytes;
}

// The settings the bytes hold, or nothing when they are not bytes this
// layout writes (another size or version, unknown flags, an address
// outside the worksheet, a block whose corners are out of order).
inline std::optional<DataSettings> DecodeDataSettings(std::span<const std::uint8_t> bytes) {
  const bool first_version = bytes.size() == kFirstVersionSize && bytes[0] == kDataSettingsFirstVersion;
  if (!first_version && (bytes.size() != kDataSettingsSize || bytes[0] != kDataSettingsVersion)) return std::nullopt;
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
  if (first_version) return s;
  const std::uint8_t fill_flags = bytes[kFillFlagsOffset];
  if ((fill_flags & ~kFillFlagsKnown) != 0) return std::nullopt;
  s.fill_block_set = (fill_flags & kFillBlock) != 0;
  s.fill_stop_set = (fill_flags & kFillStop) != 0;
  s.values_set = (fill_flags & kFillValues) != 0;
  s.bins_set = (fill_flags & kFillBins) != 0;
  if (!block_at(kFillBlockOffset, s.fill_block_set, s.fill_block) ||
      !block_at(kValuesBlockOffset, s.values_set, s.values) || !block_at(kBinsBlockOffset, s.bins_set, s.bins) ||
      !layout::GetReal(&bytes[kFillStartOffset], s.fill_start) ||
      !layout::GetReal(&bytes[kFillStepOffset], s.fill_step) ||
      !layout::GetReal(&bytes[kFillStopOffset], s.fill_stop) || (!s.fill_stop_set && s.fill_stop != 0)) {
    return std::nullopt;
  }
  return s;
}

// The check of the worksheet file's module section for the data module.
inline bool CheckDataSettingsBytes(std::span<const std::uint8_t> bytes) {
  return DecodeDataSettings(bytes).has_value();
}

}  // namespace data
