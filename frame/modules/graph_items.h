// The items of command group 66h, the graph commands: shared by the menu
// tree, which puts them on the Graph menu's items, and the graph module,
// which carries them out.
#pragma once

#include <cstdint>

namespace modules::graph_items {

// The items of group 66h. Only kItemWrite ends the menu; the others leave
// it open for the next setting.
enum GraphItem : std::uint8_t {
  kItemWrite = 4,          // save the graph as a file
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
  kItemNameCreate = 0x50,
  kItemNameUse = 0x51,
  kItemNameDelete = 0x52,
  kItemNameReset = 0x53,
  kItemClear = 0x54,
};

}  // namespace modules::graph_items
