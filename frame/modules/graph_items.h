// The items of command group 66h, the graph commands: shared by the menu
// tree, which puts them on the Graph menu's items, and the graph module,
// which carries them out.
#pragma once

#include <cstdint>

namespace modules::graph_items {

// The items of group 66h. Only kItemWrite ends the menu; the others leave
// it open for the next setting (a print, like the view, too). The data
// commands take the items from 60h up.
enum GraphItem : std::uint8_t {
  kItemWrite = 4,          // save the graph as a file
  kItemPrint = 5,          // print the graph as the print settings say
  kItemTypeFirst = 0x10,   // + chart::GraphType
  kItemRangeFirst = 0x20,  // + range: X, A to F
  kItemRangesReset = 0x27, // every range undefined
  kItemLegendFirst = 0x30, // + range A to F
  kItemColours = 0x40,
  kItemFills = 0x41,
  kItemFonts = 0x42,
  kItemScaleAuto = 0x43,
  kItemScaleManual = 0x44,
  kItemGridLines = 0x45,
  kItemXScaleAuto = 0x46,  // an XY graph's X axis from its values
  kItemXScaleManual = 0x47,
  kItemNameCreate = 0x50,
  kItemNameUse = 0x51,
  kItemNameDelete = 0x52,
  kItemNameReset = 0x53,
  kItemClear = 0x54,
};

// The help pages of the graph's print and of the X scale, beyond the graph
// menu's own block of topics.
inline constexpr std::uint16_t kPrintTopic = 212;
inline constexpr std::uint16_t kXScaleTopic = 213;
inline constexpr std::uint16_t kPrintFileTopic = 214;  // the print file prompt

}  // namespace modules::graph_items
