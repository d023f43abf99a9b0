// The cell-record fields the formula engine reads and writes, as named by
// the cell store, with the kind bytes as the engine compares them.
#pragma once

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
inline int AreaLength(const std::uint8_t* r) { return static_cast<int>(model::FormulaLength(r)); }
inline const std::uint8_t* Area(const std::uint8_t* r) { return model::FormulaArea(r); }
inline int RecordSize(const std::uint8_t* r) { return static_cast<int>(model::RecordSize(r)); }

}  // namespace formula
