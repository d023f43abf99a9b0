// The working colour table of the setup program, indexed by the colour item
// numbers of the colours screen: 1 to 10 are the ten screen colours (record
// offsets 6 to 15), 21 to 26 the six menu colours (offsets 0 to 5), 30 to 32
// the single-line menu text, select bar and pick letter colours (offsets 226
// to 228). Other numbers name no colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "setup/config_record.h"

namespace setup {

// The colour items the screens name.
enum ColourItem : int {
  kItemWorksheet = 1,
  kItemAxes = 2,
  kItemBlock = 3,
  kItemUnprotected = 4,
  kItemNegative = 5,
  kItemDialogFrame = 6,
  kItemDialogText = 7,
  kItemDialogHighlight = 8,
  kItemMenuFrame = 21,
  kItemMenuTitle = 22,
  kItemMenuText = 23,
  kItemMenuSelect = 24,
  kItemMenuPick = 25,
  kItemHelpLine = 26,
  kItemLineMenuText = 30,
  kItemLineMenuSelect = 31,
  kItemLineMenuPick = 32,
};

// The record offset of an item's colour; none for a number that names none.
std::optional<std::uint16_t> ColourItemOffset(int item);

class ColourTable {
 public:
  static constexpr int kItems = 33;

  ColourTable() { colours_.fill(0); }
  // Takes the ten screen colours, the six menu colours and the three
  // single-line menu colours from the record.
  explicit ColourTable(const ConfigRecord& record);

  // 0 for a number that names no colour.
  std::uint8_t Get(int item) const;
  void Set(int item, std::uint8_t colour);
  // Writes every item's colour back into the record.
  void StoreInto(ConfigRecord& record) const;

  friend bool operator==(const ColourTable&, const ColourTable&) = default;

 private:
  std::array<std::uint8_t, kItems> colours_;
};

}  // namespace setup
