// The cell-record fields the formula engine reads and writes, as named by
// the cell store, with the kind bytes as the engine compares them.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "model/cell_record.h"
#include "real/real.h"

namespace formula {

inline constexpr std::uint8_t Kind(model::CellKind kind) { return static_cast<std::uint8_t>(kind); }
inline constexpr std::uint8_t kBlankKind = Kind(model::CellKind::Blank);
inline constexpr std::uint8_t kFormatKind = Kind(model::CellKind::Format);
inline constexpr std::uint8_t kNumberKind = Kind(model::CellKind::Number);
inline constexpr std::uint8_t kTextKind = Kind(model::CellKind::Text);
inline constexpr std::uint8_t kTextFormulaKind = Kind(model::CellKind::TxtForm);
inline constexpr std::uint8_t kFormulaKind = Kind(model::CellKind::Formula);
inline constexpr std::uint8_t kErrorKind = Kind(model::CellKind::Error);

inline constexpr int kRecordKind = static_cast<int>(model::kKindOffset);
inline constexpr int kRecordFormat = static_cast<int>(model::kFormatOffset);
inline constexpr int kRecordSetup = static_cast<int>(model::kSetupOffset);
inline constexpr int kRecordAreaLength = static_cast<int>(model::kFormulaLengthOffset);
inline constexpr int kRecordArea = static_cast<int>(model::kFormulaAreaOffset);
inline constexpr int kRecordFixedSize = static_cast<int>(model::kBlankRecordSize);

using model::RecordText;

// The 48-bit real at p; the evaluator's hot path reads constants and values
// this way.
inline real::Real LoadReal(const std::uint8_t* p) { return real::Real::FromBytes(p); }
inline void StoreReal(std::uint8_t* p, real::Real v) { v.ToBytes(p); }
inline real::Real RecordValue(const std::uint8_t* r) { return LoadReal(r + model::kValueOffset); }
inline void SetRecordValue(std::uint8_t* r, real::Real v) { StoreReal(r + model::kValueOffset, v); }

namespace detail {
// The power of two a value's exponent byte stands for, indexed by the
// exponent byte with the sign bit above it: zero for a zero exponent byte
// (of either sign), negative with the sign.
inline constexpr std::array<double, 512> kValueScales = [] {
  std::array<double, 512> scales{};
  for (std::uint64_t e = 1; e < 256; ++e) {
    const std::uint64_t bits = (e + real::detail::kExponentShift) << 52;
    scales[e] = std::bit_cast<double>(bits);
    scales[e + 256] = std::bit_cast<double>(bits | real::detail::kSignBit);
  }
  return scales;
}();
}  // namespace detail

// RecordValue(r).ToDouble(), bit for bit, in fewer steps, for loops that
// read many values in a row: the fraction is read together with the two
// record bytes before the value as one word and put under a leading one,
// and the exponent byte and the sign bit pick the signed power of two to
// scale it by (a product that is exact, and +0 for a zero exponent byte as
// ToDouble gives).
static_assert(model::kValueOffset >= 2, "the value is read as one word with the two bytes before it");
inline double RecordValueAsDouble(const std::uint8_t* r) {
  std::uint64_t word;
  std::memcpy(&word, r + model::kValueOffset - 2, sizeof word);
  const std::uint64_t fraction = (word >> (24 - real::detail::kDroppedBits)) &
                                 (real::detail::kFractionMask << real::detail::kDroppedBits);
  const std::uint8_t exponent = r[model::kValueOffset];
  const unsigned sign = (r[model::kValueOffset + 5] & 0x80u) << 1;
  return std::bit_cast<double>(fraction | (std::uint64_t{1023} << 52)) * detail::kValueScales[exponent | sign];
}
inline int AreaLength(const std::uint8_t* r) { return static_cast<int>(model::FormulaLength(r)); }
inline const std::uint8_t* Area(const std::uint8_t* r) { return model::FormulaArea(r); }
inline int RecordSize(const std::uint8_t* r) { return static_cast<int>(model::RecordSize(r)); }

}  // namespace formula
