#include "setup/config_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace setup {
namespace {

// One row per one-byte field: where it lives and the two starting values, as
// the record's description gives them. Checked against the raw bytes, so an
// accessor or a layout entry that drifted shows up here.
struct ByteRow {
  std::size_t offset;
  std::uint8_t setup_default;
  std::uint8_t built_in;
};

constexpr ByteRow kByteRows[] = {
    {0, 0x3F, 0x0F},   {1, 0x3F, 0x0F},   {2, 0x31, 0x07},   {3, 0x1F, 0x70},   {4, 0x3F, 0x0F},
    {5, 0x1F, 0x0F},   {6, 0x17, 0x07},   {7, 0x7F, 0x70},   {8, 0x4F, 0x70},   {9, 0x1F, 0x0F},
    {10, 0x1C, 0x07},  {11, 0x3F, 0x70},  {12, 0x31, 0x70},  {13, 0x3F, 0x0F},  {14, 0, 0},
    {15, 0, 0},        {16, 2, 2},        {151, 0, 0},       {221, 1, 1},       {222, 2, 2},
    {223, 1, 1},       {224, 0, 0x0F},    {225, 0, 0x0F},    {226, 0x1B, 0x07}, {227, 0x3F, 0x70},
    {228, 0x1F, 0x0F}, {229, 0x1F, 0x0F}, {234, 1, 1},       {235, '.', '.'},   {236, ',', ','},
    {237, ',', ','},   {438, 1, 1},
};

// Multi-byte fields in both starting records: expanded memory 2,000,000
// little-endian, currency "$" with its length byte, empty driver name.
struct SpanRow {
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

const SpanRow kSpanRows[] = {
    {147, {0x80, 0x84, 0x1E, 0x00}},
    {230, {1, '$', 0, 0}},
    {391, std::vector<std::uint8_t>(47, 0)},
};

// Bytes no field names.
constexpr std::pair<std::size_t, std::size_t> kReservedRanges[] = {{17, 130}, {152, 69}, {238, 153}};

void ExpectStartingRecord(const ConfigRecord& record, bool built_in) {
  for (const ByteRow& row : kByteRows) {
    EXPECT_EQ(record.bytes()[row.offset], built_in ? row.built_in : row.setup_default) << "offset " << row.offset;
  }
  for (const SpanRow& row : kSpanRows) {
    for (std::size_t i = 0; i < row.bytes.size(); ++i) {
      EXPECT_EQ(record.bytes()[row.offset + i], row.bytes[i]) << "offset " << row.offset + i;
    }
  }
  for (auto [offset, size] : kReservedRanges) {
    for (std::size_t i = offset; i < offset + size; ++i) EXPECT_EQ(record.bytes()[i], 0) << "offset " << i;
  }
}

TEST(ConfigRecordDefaults, BuiltInValuesSitAtTheirOffsets) { ExpectStartingRecord(BuiltInConfig(), true); }

TEST(ConfigRecordDefaults, SetupDefaultsSitAtTheirOffsets) { ExpectStartingRecord(SetupDefaultConfig(), false); }

TEST(ConfigRecordDefaults, AccessorsReadTheStartingValues) {
  ConfigRecord record = BuiltInConfig();
  EXPECT_FALSE(record.FortyThreeLines());
  EXPECT_TRUE(record.InsertMode());
  EXPECT_FALSE(record.BlackAndWhite());
  EXPECT_EQ(record.ExpandedMemoryAmount(), 2'000'000);
  EXPECT_EQ(record.GetPageKeys(), PageKeys::kPgUpPgDn);
  EXPECT_EQ(record.GetMenuStyle(), MenuStyle::kCascade);
  EXPECT_EQ(record.CurrencySymbol(), "$");
  EXPECT_EQ(record.GetCurrencyPosition(), CurrencyPosition::kPrefix);
  EXPECT_EQ(record.DecimalSeparator(), '.');
  EXPECT_EQ(record.ThousandsSeparator(), ',');
  EXPECT_EQ(record.ArgumentSeparator(), ',');
  EXPECT_EQ(record.GraphicsDriverName(), "");
  EXPECT_EQ(record.PrinterPort(), 1);
  EXPECT_EQ(record.GetMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.GetLineMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.GetScreenColours(), kBuiltInScreenColours);
}

TEST(ConfigRecordFields, LayoutNamesEveryFieldAtItsOffset) {
  EXPECT_EQ(LayoutOf(ConfigField::kFortyThreeLines).offset, 16);
  EXPECT_EQ(LayoutOf(ConfigField::kExpandedMemoryAmount).offset, 147);
  EXPECT_EQ(LayoutOf(ConfigField::kPageKeys).offset, 151);
  EXPECT_EQ(LayoutOf(ConfigField::kInsertMode).offset, 221);
  EXPECT_EQ(LayoutOf(ConfigField::kLineMenuFrameColour).offset, 224);
  EXPECT_EQ(LayoutOf(ConfigField::kCurrencySymbol).offset, 230);
  EXPECT_EQ(LayoutOf(ConfigField::kGraphicsDriverName).offset, 391);
  EXPECT_EQ(LayoutOf(ConfigField::kPrinterPort).offset, 438);
}

TEST(ConfigRecordFields, CommaDecimalStyleStoresItsThreeBytes) {
  ConfigRecord record = SetupDefaultConfig();
  record.SetNumberStyle(',', '.', ':');
  EXPECT_EQ(record.bytes()[235], ',');
  EXPECT_EQ(record.bytes()[236], '.');
  EXPECT_EQ(record.bytes()[237], ':');
}

TEST(ConfigRecordFields, ExpandedMemoryIsSignedLittleEndian) {
  ConfigRecord record;
  record.SetExpandedMemoryAmount(8'000'000);
  EXPECT_EQ(record.bytes()[147], 0x00);
  EXPECT_EQ(record.bytes()[148], 0x12);
  EXPECT_EQ(record.bytes()[149], 0x7A);
  EXPECT_EQ(record.bytes()[150], 0x00);
  record.SetExpandedMemoryAmount(-1);
  EXPECT_EQ(record.ExpandedMemoryAmount(), -1);
  EXPECT_EQ(record.bytes()[150], 0xFF);
}

TEST(ConfigRecordFields, TextsAreCutToTheirRoom) {
  ConfigRecord record;
  record.SetCurrencySymbol("EURO");
  EXPECT_EQ(record.CurrencySymbol(), "EUR");
  EXPECT_EQ(record.bytes()[230], 3);
  EXPECT_EQ(record.bytes()[234], 0) << "the next field is untouched";
  record.SetGraphicsDriverName(std::string(60, 'x'));
  EXPECT_EQ(record.GraphicsDriverName().size(), 46u);
  EXPECT_EQ(record.bytes()[438], 0);
}

TEST(ConfigRecordFields, AnOverlongLengthByteReadsAsTheWholeRoom) {
  ConfigRecord record;
  record.bytes()[230] = 200;  // a file that was not written by either program
  record.bytes()[231] = 'a';
  record.bytes()[232] = 'b';
  record.bytes()[233] = 'c';
  EXPECT_EQ(record.CurrencySymbol(), "abc");
}

TEST(ConfigRecordFields, YesNoIsYesOnlyForOne) {
  ConfigRecord record;
  for (int value : {0, 2, 3, 255}) {
    record.SetByte(ConfigField::kBlackAndWhite, static_cast<std::uint8_t>(value));
    EXPECT_FALSE(record.BlackAndWhite()) << value;
  }
  record.SetBlackAndWhite(true);
  EXPECT_EQ(record.bytes()[222], 1);
  record.SetBlackAndWhite(false);
  EXPECT_EQ(record.bytes()[222], 2);
}

// A record with colours of its own, to see which ones the rule replaces.
ConfigRecord ColourfulRecord() {
  ConfigRecord record = SetupDefaultConfig();
  record.SetLineMenuColours({0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
  record.SetCurrencySymbol("DM");
  return record;
}

TEST(BlackAndWhiteRule, BlackAndWhiteByteRestoresBuiltInColours) {
  ConfigRecord record = ColourfulRecord();
  record.SetBlackAndWhite(true);
  ApplyBlackAndWhiteRule(record, false);
  EXPECT_EQ(record.GetMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.GetScreenColours(), kBuiltInScreenColours);
  EXPECT_EQ(record.GetLineMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.CurrencySymbol(), "DM") << "only colours are replaced";
  EXPECT_TRUE(record.BlackAndWhite());
}

TEST(BlackAndWhiteRule, MonochromeDisplayRestoresBuiltInColours) {
  ConfigRecord record = ColourfulRecord();
  ApplyBlackAndWhiteRule(record, true);
  EXPECT_EQ(record.GetMenuColours(), kBuiltInMenuColours);
  EXPECT_EQ(record.GetLineMenuColours(), kBuiltInMenuColours);
}

TEST(BlackAndWhiteRule, ColourDisplayKeepsTheFileColours) {
  ConfigRecord record = ColourfulRecord();
  ConfigRecord before = record;
  ApplyBlackAndWhiteRule(record, false);
  EXPECT_EQ(record, before);
}

TEST(SetupSaveRules, NewFileHasTitleLikeFrameAndEmptyLineMenuFrame) {
  ConfigRecord record = SetupDefaultConfig();
  record.SetByte(ConfigField::kMenuFrameColour, 0x4E);
  record.SetByte(ConfigField::kHelpLineColour, 0x2A);
  ApplySetupSaveRules(record);
  EXPECT_EQ(record.bytes()[1], record.bytes()[0]);
  EXPECT_EQ(record.bytes()[1], 0x4E);
  EXPECT_EQ(record.bytes()[229], 0x2A);
  EXPECT_EQ(record.bytes()[224], 0);
  EXPECT_EQ(record.bytes()[225], 0);
}

}  // namespace
}  // namespace setup
