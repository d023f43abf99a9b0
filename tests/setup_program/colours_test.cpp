#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/program/colour_presets.h"
#include "setup/program/colour_table.h"
#include "setup/program/defaults_screen.h"

namespace setup {
namespace {

TEST(ColourTable, ItemsMapToTheirRecordOffsets) {
  struct Case {
    int item;
    int offset;
  };
  const Case cases[] = {{1, 6}, {5, 10}, {8, 13}, {10, 15}, {21, 0}, {26, 5}, {30, 226}, {32, 228}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ColourItemOffset(c.item).has_value()) << c.item;
    EXPECT_EQ(*ColourItemOffset(c.item), c.offset) << c.item;
  }
  for (int unused : {0, 11, 20, 27, 29, 33, -1}) EXPECT_FALSE(ColourItemOffset(unused).has_value()) << unused;
}

TEST(ColourTable, RoundTripsThroughTheRecord) {
  ConfigRecord record = SetupDefaultConfig();
  ColourTable table(record);
  EXPECT_EQ(table.Get(kItemWorksheet), 0x17);
  EXPECT_EQ(table.Get(kItemMenuFrame), 0x3F);
  EXPECT_EQ(table.Get(kItemLineMenuText), 0x1B);
  table.Set(kItemNegative, 0x4E);
  table.Set(kItemLineMenuPick, 0x2A);
  table.Set(12, 0x99);  // names no colour: nothing changes
  table.StoreInto(record);
  EXPECT_EQ(record.bytes()[10], 0x4E);
  EXPECT_EQ(record.bytes()[228], 0x2A);
  EXPECT_EQ(ColourTable(record), table);
}

TEST(ColourPresets, EveryPresetSetsEveryEditedItemOnce) {
  const std::set<int> edited = {kItemWorksheet,   kItemAxes,         kItemBlock,          kItemUnprotected,
                                kItemNegative,    kItemDialogFrame,  kItemDialogText,     kItemDialogHighlight,
                                kItemMenuFrame,   kItemMenuText,     kItemMenuSelect,     kItemMenuPick,
                                kItemHelpLine,    kItemLineMenuText, kItemLineMenuSelect, kItemLineMenuPick};
  ASSERT_GE(ColourPresets().size(), 5u);
  for (const ColourPreset& preset : ColourPresets()) {
    std::set<int> items;
    for (const ItemColour& entry : preset.colours) items.insert(entry.item);
    EXPECT_EQ(items, edited) << preset.name;
  }
}

TEST(ColourPresets, EveryColourIsReadable) {
  for (const ColourPreset& preset : ColourPresets()) {
    for (const ItemColour& entry : preset.colours) {
      EXPECT_EQ(entry.colour & 0x80, 0) << preset.name << " item " << entry.item << " blinks";
      EXPECT_GE(ContrastRatio(entry.colour), kMinimumContrast)
          << preset.name << " item " << entry.item << " colour " << std::hex << int{entry.colour};
    }
  }
}

TEST(ColourPresets, TheColourBlindSetUsesNoRedOrGreen) {
  for (const ColourPreset& preset : ColourPresets()) {
    if (preset.name != "Color-blind") continue;
    for (const ItemColour& entry : preset.colours) {
      for (int colour : {entry.colour & 0x0F, (entry.colour >> 4) & 0x07}) {
        EXPECT_TRUE(colour != 2 && colour != 4 && colour != 10 && colour != 12)
            << "item " << entry.item << " colour " << std::hex << int{entry.colour};
      }
    }
    return;
  }
  FAIL() << "no colour-blind preset";
}

TEST(ContrastRatio, MatchesKnownPairs) {
  EXPECT_NEAR(ContrastRatio(0x0F), 21.0, 0.01);  // white on black
  EXPECT_NEAR(ContrastRatio(0x00), 1.0, 0.01);
  EXPECT_NEAR(ContrastRatio(0x07), 9.04, 0.05);  // light grey on black
  EXPECT_LT(ContrastRatio(0x3F), kMinimumContrast);  // white on cyan
  EXPECT_EQ(ContrastRatio(0x8F), ContrastRatio(0x0F));  // blink ignored
}

TEST(DefaultsItemText, ShowsEachSetting) {
  ConfigRecord record = SetupDefaultConfig();
  auto text = [&](std::uint32_t value) {
    std::string shown = DefaultsItemText(record, value);
    EXPECT_EQ(shown.size(), 78u);
    return shown.substr(0, shown.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(text(1), " 43 row EGA mode         \x10 No");
  EXPECT_EQ(text(2), " Insert mode on          \x10 Yes");
  EXPECT_EQ(text(4), " Menu style              \x10 Cascade");
  EXPECT_EQ(text(5), " Currency/Number         \x10 $1,234.56   @FUNC(a1,a2,a3)");
  EXPECT_EQ(text(6), " Page changing           \x10 PqUp/PgDn change pages");
  record.SetCurrencySymbol("kr");
  record.SetCurrencyPosition(CurrencyPosition::kSuffix);
  record.SetNumberStyle(',', '.', ':');
  record.SetPageKeys(PageKeys::kCtrlPgUpPgDn);
  record.SetMenuStyle(MenuStyle::kLotus);
  EXPECT_EQ(text(4), " Menu style              \x10 Lotus");
  EXPECT_EQ(text(5), " Currency/Number         \x10 1.234,56kr   @FUNC(a1:a2:a3)");
  EXPECT_EQ(text(6), " Page changing           \x10 ^PgUp/^PgDn change pages");
}

}  // namespace
}  // namespace setup
