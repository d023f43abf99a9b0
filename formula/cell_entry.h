// Cell entry and contents text: the text typed for a cell turned into its
// record, and the text the contents line, the edit line, the "Label" format
// and search show for a cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formula/compiler.h"
#include "formula/formula_text.h"
#include "model/cell_entry.h"
#include "model/cell_types.h"

namespace formula {

struct CellEntryContext {
  CompileContext compile;   // its decimal separator serves numbers too
  char labelPrefix = '\'';  // for text typed without a prefix
  model::DateClock clock;   // today, for dates typed without a year
};

// Turns `text` (at most 255 characters) into the record for the cell at
// `target`. `record` is a buffer of at least kRecordBufferSize bytes that
// arrives holding the cell's format byte, setup index and decimals, which
// the entry keeps. Text beginning with "=" is compiled as a formula (not
// evaluated); anything else becomes a number, a date or a label. Returns 0
// when accepted, else the 1-based position at which the formula failed.
int EnterCellText(std::string_view text, std::uint8_t* record, const model::CellAddress& target,
                  const CellEntryContext& context);

// Kind byte of a record that the evaluator marks as an error.
inline constexpr std::uint8_t kMarkedErrorKind = 12;

// The text of a cell for editing and showing its contents: empty for blank
// and FORMAT cells, a number in its general form in 20 characters, a label
// with its prefix, "=" and the formula text for formula cells, "[ERROR]" for
// a record the evaluator marks as an error. At most 255 characters.
std::string ContentsText(const std::uint8_t* record, const model::CellAddress& address,
                         const TextContext& context);

// The formula engine now uses the model's address type; kept for callers
// written when the two differed.
inline CellAddress ToFormulaAddress(const model::CellAddress& a) { return a; }

}  // namespace formula
