// The data settings' byte layout: what is written reads back the same, and
// bytes the layout never writes are refused before use.
#include <gtest/gtest.h>

#include <functional>

#include "frame/modules/data/data_settings.h"

namespace data {
namespace {

// Gives each block its own pair of corners, so a mix-up of two blocks' bytes would show as a
// difference. Keys 0 and 8 are set and the ones between stay unset, which the unset-key case below
// needs. The fill numbers are exact in binary (65536.75 takes 19 significant bits), so they can be
// compared for equality after the round trip.
DataSettings Full() {
  DataSettings s;
  s.sort_block_set = true;
  // Row 511 takes two bytes, 255 + 1 * 256, so the high byte of a coordinate is covered too.
  s.sort_block = {{1, 2, 3}, {4, 511, 6}};
  s.by_columns = true;
  s.keys[0] = SortKey{true, {2, 0, 0}, true, false};
  s.keys[8] = SortKey{true, {511, 511, 511}, false, true};
  s.input_set = true;
  s.input = {{0, 0, 0}, {2, 5, 0}};
  s.criteria_set = true;
  s.criteria = {{4, 0, 0}, {5, 1, 0}};
  s.output_set = true;
  s.output = {{7, 0, 0}, {8, 0, 0}};
  s.extract_formulas = true;
  s.fill_block_set = true;
  s.fill_block = {{0, 0, 0}, {3, 99, 1}};
  s.fill_start = -2.5;
  s.fill_step = 0.125;
  s.fill_stop_set = true;
  s.fill_stop = 65536.75;
  s.values_set = true;
  s.values = {{0, 0, 0}, {0, 9, 4}};
  s.bins_set = true;
  s.bins = {{3, 0, 0}, {3, 4, 0}};
  return s;
}

TEST(DataSettingsLayout, ReadsBackWhatItWrites) {
  // Unset parts take their room as well: the defaults and the full settings encode to the same
  // fixed size.
  for (const DataSettings& s : {DataSettings{}, Full()}) {
    const std::vector<std::uint8_t> bytes = EncodeDataSettings(s);
    ASSERT_EQ(bytes.size(), kDataSettingsSize);
    const auto read = DecodeDataSettings(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, s);
  }
}

// Each case spoils one aspect of bytes that are otherwise accepted, so a refusal can come from
// that change alone.
TEST(DataSettingsLayout, RefusesBytesItNeverWrites) {
  using Bytes = std::vector<std::uint8_t>;
  const Bytes good = EncodeDataSettings(Full());
  const Bytes empty = EncodeDataSettings(DataSettings{});
  const struct {
    const char* what;
    const Bytes& base;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"another version", good, [](Bytes& b) { b[0] = kDataSettingsVersion + 1; }},
      {"an unknown flag", good, [](Bytes& b) { b[kSettingsFlagsOffset] |= 0x40; }},
      {"a corner past the last row", good, [](Bytes& b) { b[kSortBlockOffset + 3] = 2; }},  // row 2 * 256 + 2
      {"corners out of order", good, [](Bytes& b) { b[kInputBlockOffset] = 5; }},          // column 5 > 2
      {"an unset block with bytes", empty, [](Bytes& b) { b[kOutputBlockOffset] = 1; }},
      {"an unknown key flag", good, [](Bytes& b) { b[kKeysOffset] |= 0x08; }},
      {"an unset key with an address", good, [](Bytes& b) { b[kKeysOffset + kKeyBytes + 1] = 3; }},
      {"one byte short", good, [](Bytes& b) { b.pop_back(); }},
      {"one byte long", good, [](Bytes& b) { b.push_back(0); }},
      {"the first version's size with the second's number", good, [](Bytes& b) { b.resize(kFirstVersionSize); }},
      {"an unknown fill flag", good, [](Bytes& b) { b[kFillFlagsOffset] |= 0x10; }},
      {"a stop without its flag", good, [](Bytes& b) { b[kFillFlagsOffset] = kFillBlock | kFillValues | kFillBins; }},
      {"a zero with other bytes set", good, [](Bytes& b) {
         // A first byte of 0 stands for the number zero, and then the bytes after it must be zero
         // as well.
         b[kFillStepOffset] = 0;
         b[kFillStepOffset + 3] = 1;
       }},
      {"bins out of order", good, [](Bytes& b) { b[kBinsBlockOffset] = 9; }},
  };
  for (const auto& c : cases) {
    // Damage goes into a copy, since the cases share `good` and `empty` by reference.
    Bytes bytes = c.base;
    c.damage(bytes);
    EXPECT_FALSE(CheckDataSettingsBytes(bytes)) << c.what;
  }
  // The undamaged bytes pass, which ties the refusals above to the damage.
  EXPECT_TRUE(CheckDataSettingsBytes(good));
  EXPECT_TRUE(CheckDataSettingsBytes(empty));
}

// Bytes of the first layout, without the fill and distribution, still
// read: the sort and query settings as they were, the rest the defaults.
TEST(DataSettingsLayout, ReadsTheFirstVersion) {
  DataSettings s = Full();
  std::vector<std::uint8_t> bytes = EncodeDataSettings(s);
  // The first layout is a prefix of the present one, so cutting the tail and changing the version
  // byte makes a valid old block.
  bytes.resize(kFirstVersionSize);
  bytes[0] = kDataSettingsFirstVersion;
  const auto read = DecodeDataSettings(bytes);
  ASSERT_TRUE(read.has_value());
  const DataSettings defaults;
  // The expected result is the full settings with the parts that were cut off put back to their
  // defaults.
  s.fill_block_set = defaults.fill_block_set;
  s.fill_block = defaults.fill_block;
  s.fill_start = defaults.fill_start;
  s.fill_step = defaults.fill_step;
  s.fill_stop_set = defaults.fill_stop_set;
  s.fill_stop = defaults.fill_stop;
  s.values_set = defaults.values_set;
  s.values = defaults.values;
  s.bins_set = defaults.bins_set;
  s.bins = defaults.bins;
  EXPECT_EQ(*read, s);
  // Settings read from old bytes are written again in the present, longer layout.
  EXPECT_EQ(EncodeDataSettings(*read).size(), kDataSettingsSize);
}

}  // namespace
}  // namespace data
