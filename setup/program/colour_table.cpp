#include "setup/program/colour_table.h"

namespace setup {

std::optional<std::uint16_t> ColourItemOffset(int item) {
  if (item >= 1 && item <= 10) return static_cast<std::uint16_t>(kScreenColoursOffset + item - 1);
  if (item >= 21 && item <= 26) return static_cast<std::uint16_t>(kMenuColoursOffset + item - 21);
  if (item >= 30 && item <= 32) {
    return static_cast<std::uint16_t>(LayoutOf(ConfigField::kLineMenuTextColour).offset + item - 30);
  }
  return std::nullopt;
}

ColourTable::ColourTable(const ConfigRecord& record) : ColourTable() {
  for (int item = 0; item < kItems; ++item) {
    if (const auto offset = ColourItemOffset(item)) colours_[static_cast<std::size_t>(item)] = record.bytes()[*offset];
  }
}

std::uint8_t ColourTable::Get(int item) const {
  return ColourItemOffset(item) ? colours_[static_cast<std::size_t>(item)] : 0;
}

void ColourTable::Set(int item, std::uint8_t colour) {
  if (ColourItemOffset(item)) colours_[static_cast<std::size_t>(item)] = colour;
}

void ColourTable::StoreInto(ConfigRecord& record) const {
  for (int item = 0; item < kItems; ++item) {
    if (const auto offset = ColourItemOffset(item)) record.bytes()[*offset] = colours_[static_cast<std::size_t>(item)];
  }
}

}  // namespace setup
