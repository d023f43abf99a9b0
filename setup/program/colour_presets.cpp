#include "setup/program/colour_presets.h"

#include <cmath>

namespace setup {
namespace {

constexpr std::array<ColourPreset, 5> kPresets = {{
    {"Standard",
     "The spreadsheet's own colours: light grey on black",
     {{{kItemWorksheet, 0x07}, {kItemAxes, 0x70}, {kItemBlock, 0x70}, {kItemUnprotected, 0x0F},
       {kItemNegative, 0x07}, {kItemDialogFrame, 0x70}, {kItemDialogText, 0x70}, {kItemDialogHighlight, 0x0F},
       {kItemMenuFrame, 0x0F}, {kItemMenuText, 0x07}, {kItemMenuSelect, 0x70}, {kItemMenuPick, 0x0F},
       {kItemHelpLine, 0x0F}, {kItemLineMenuText, 0x07}, {kItemLineMenuSelect, 0x70}, {kItemLineMenuPick, 0x0F}}}},
    {"Light",
     "Black text on light grey, blue bars",
     {{{kItemWorksheet, 0x70}, {kItemAxes, 0x1F}, {kItemBlock, 0x30}, {kItemUnprotected, 0x71},
       {kItemNegative, 0x4F}, {kItemDialogFrame, 0x1F}, {kItemDialogText, 0x1F}, {kItemDialogHighlight, 0x1E},
       {kItemMenuFrame, 0x70}, {kItemMenuText, 0x70}, {kItemMenuSelect, 0x1F}, {kItemMenuPick, 0x71},
       {kItemHelpLine, 0x30}, {kItemLineMenuText, 0x70}, {kItemLineMenuSelect, 0x1F}, {kItemLineMenuPick, 0x71}}}},
    {"Dark",
     "Light text on black, cyan pointer, blue blocks",
     {{{kItemWorksheet, 0x07}, {kItemAxes, 0x30}, {kItemBlock, 0x1F}, {kItemUnprotected, 0x0B},
       {kItemNegative, 0x0C}, {kItemDialogFrame, 0x1B}, {kItemDialogText, 0x1F}, {kItemDialogHighlight, 0x1E},
       {kItemMenuFrame, 0x0B}, {kItemMenuText, 0x07}, {kItemMenuSelect, 0x30}, {kItemMenuPick, 0x0E},
       {kItemHelpLine, 0x0B}, {kItemLineMenuText, 0x07}, {kItemLineMenuSelect, 0x30}, {kItemLineMenuPick, 0x0E}}}},
    {"Color-blind",
     "No red or green carries meaning: negatives in magenta",
     {{{kItemWorksheet, 0x07}, {kItemAxes, 0x70}, {kItemBlock, 0x1F}, {kItemUnprotected, 0x0B},
       {kItemNegative, 0x0D}, {kItemDialogFrame, 0x70}, {kItemDialogText, 0x70}, {kItemDialogHighlight, 0x71},
       {kItemMenuFrame, 0x0F}, {kItemMenuText, 0x07}, {kItemMenuSelect, 0x70}, {kItemMenuPick, 0x0E},
       {kItemHelpLine, 0x1F}, {kItemLineMenuText, 0x07}, {kItemLineMenuSelect, 0x70}, {kItemLineMenuPick, 0x0E}}}},
    {"Monochrome",
     "Black, grey and white only",
     {{{kItemWorksheet, 0x07}, {kItemAxes, 0x70}, {kItemBlock, 0x0F}, {kItemUnprotected, 0x0F},
       {kItemNegative, 0x07}, {kItemDialogFrame, 0x07}, {kItemDialogText, 0x07}, {kItemDialogHighlight, 0x70},
       {kItemMenuFrame, 0x07}, {kItemMenuText, 0x07}, {kItemMenuSelect, 0x70}, {kItemMenuPick, 0x0F},
       {kItemHelpLine, 0x70}, {kItemLineMenuText, 0x07}, {kItemLineMenuSelect, 0x70}, {kItemLineMenuPick, 0x0F}}}},
}};

// The 16 standard text colours as a terminal shows them.
constexpr std::array<std::uint32_t, 16> kStandardColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

double Channel(std::uint32_t value) {
  const double c = static_cast<double>(value & 0xFF) / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(int colour) {
  const std::uint32_t rgb = kStandardColours[static_cast<std::size_t>(colour & 0x0F)];
  return 0.2126 * Channel(rgb >> 16) + 0.7152 * Channel(rgb >> 8) + 0.0722 * Channel(rgb);
}

}  // namespace

std::span<const ColourPreset> ColourPresets() { return kPresets; }

void ApplyPreset(const ColourPreset& preset, ColourTable& table) {
  for (const ItemColour& entry : preset.colours) table.Set(entry.item, entry.colour);
}

double ContrastRatio(std::uint8_t attribute) {
  const double foreground = Luminance(attribute & 0x0F);
  const double background = Luminance((attribute >> 4) & 0x07);
  const double lighter = foreground > background ? foreground : background;
  const double darker = foreground > background ? background : foreground;
  return (lighter + 0.05) / (darker + 0.05);
}

}  // namespace setup
