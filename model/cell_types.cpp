#include "model/cell_types.h"

namespace model {

namespace {

struct KindNameEntry {
  std::uint8_t kind;
  std::string_view name;
};

constexpr std::array<KindNameEntry, 7> kKindNames{{
    {0, "BLANK"},
    {1, "FORMAT"},
    {2, "NUMBER"},
    {3, "TEXT"},
    {4, "TXTFORM"},
    {5, "FORMULA"},
    {8, "ERROR"},
}};

constexpr bool KindTableMatchesPredicate() {
  int count = 0;
  for (int k = 0; k < 256; ++k) {
    if (IsCellKind(static_cast<std::uint8_t>(k))) ++count;
  }
  return count == static_cast<int>(kKindNames.size());
}
static_assert(KindTableMatchesPredicate());

std::int16_t ReadInt16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void WriteInt16(std::uint8_t* p, std::int16_t value) {
  auto v = static_cast<std::uint16_t>(value);
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

CellAddress ReadAddressBytes(const std::uint8_t* six) {
  return CellAddress{ReadInt16(six), ReadInt16(six + 2), ReadInt16(six + 4)};
}

void WriteAddressBytes(std::uint8_t* six, CellAddress address) {
  WriteInt16(six, address.axis1);
  WriteInt16(six + 2, address.axis2);
  WriteInt16(six + 4, address.axis3);
}

CellAddress ResolveAddress(CellAddress stored, CellAddress own, AbsoluteFlags flags) {
  CellAddress result;
  for (int axis = 0; axis < kAxisCount; ++axis) {
    result.Set(axis, ResolveCoordinate(stored.Get(axis), own.Get(axis), (flags & AbsoluteBit(axis)) != 0));
  }
  return result;
}

Block Normalised(Block block) {
  Normalise(block);
  return block;
}

void Normalise(Block& block) {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    int a = block.first.Get(axis);
    int b = block.last.Get(axis);
    if (a > b) {
      block.first.Set(axis, b);
      block.last.Set(axis, a);
    }
  }
}

bool BlockContains(const Block& block, CellAddress address) {
  for (int axis = 0; axis < kAxisCount; ++axis) {
    int c = address.Get(axis);
    if (c < block.first.Get(axis) || c > block.last.Get(axis)) return false;
  }
  return true;
}

std::string_view KindName(std::uint8_t kind) {
  for (const auto& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  return "BAD";
}

}  // namespace model
