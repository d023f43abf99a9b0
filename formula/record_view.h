// Field access to cell records (byte layout of the cell store) as the
// formula engine uses them.
#pragma once

#include <cstdint>
#include <string_view>

#include "real/real.h"

namespace formula {

enum CellKindCode : std::uint8_t {
  kBlankKind = 0,
  kFormatKind = 1,
  kNumberKind = 2,
  kTextKind = 3,
  kTextFormulaKind = 4,
  kFormulaKind = 5,
  kErrorKind = 8,
};

inline constexpr int kRecordKind = 0;
inline constexpr int kRecordFormat = 1;
inline constexpr int kRecordSetup = 2;
inline constexpr int kRecordDecimals = 3;
inline constexpr int kRecordValue = 4;
inline constexpr int kRecordAreaLength = 10;
inline constexpr int kRecordArea = 11;
inline constexpr int kRecordFixedSize = 12;

inline bool IsFormulaKind(std::uint8_t kind) {
  return kind == kTextFormulaKind || kind == kFormulaKind || kind == kErrorKind;
}
inline real::Real RecordValue(const std::uint8_t* r) {
  return real::Real::FromBytes(r + kRecordValue);
}
inline void SetRecordValue(std::uint8_t* r, real::Real v) { v.ToBytes(r + kRecordValue); }
inline int AreaLength(const std::uint8_t* r) { return r[kRecordAreaLength]; }
inline const std::uint8_t* Area(const std::uint8_t* r) { return r + kRecordArea; }
// The trailing length-prefixed string: a label (with its prefix) or the
// result text of a text formula.
inline std::string_view RecordText(const std::uint8_t* r) {
  const std::uint8_t* p = r + kRecordArea + AreaLength(r);
  return {reinterpret_cast<const char*>(p + 1), p[0]};
}
inline int RecordSize(const std::uint8_t* r) {
  return kRecordFixedSize + AreaLength(r) + r[kRecordArea + AreaLength(r)];
}

}  // namespace formula
