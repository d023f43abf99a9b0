/*
 * Looks up a kind byte's name in a small table whose size is checked against IsCellKind at compile
 * time.
 */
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

// Counts the bytes IsCellKind accepts, 0 to 5 and 8, giving 7; a kind added there without a row
// here stops the build.
constexpr bool KindTableMatchesPredicate() {
  int count = 0;
  for (int k = 0; k < 256; ++k) {
    if (IsCellKind(static_cast<std::uint8_t>(k))) ++count;
  }
  return count == static_cast<int>(kKindNames.size());
}
static_assert(KindTableMatchesPredicate());

}  // namespace

std::string_view KindName(std::uint8_t kind) {
  for (const auto& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  return "BAD";
}

}  // namespace model
