// Formula compiler: formula text ("=" ...) into a cell record holding the
// formula header and the postfix token stream.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "formula/references.h"
#include "formula/sheet_types.h"

namespace formula {

// The two configured characters that formula text uses.
struct Separators {
  char decimal = '.';   // "." or ","
  char argument = ',';  // "," or ":"
};

struct CompileContext {
  Separators separators;
  ReferenceContext references;
  // Shows a numbered error to the user (error 67: formula too long, 92:
  // nested too deep).
  std::function<void(int error_number)> report_error;
};

inline constexpr int kFormulaTooLongError = 67;
// Nested deeper than the parse stack holds (parentheses, functions, prefix
// operators): the error position is where, and this error says why.
inline constexpr int kFormulaTooDeepError = 92;
inline constexpr int kParseStackSize = 240;
inline constexpr int kLengthCheckLimit = 250;
inline constexpr int kMaxAreaLength = 255;
inline constexpr std::size_t kMaxEntryLength = 255;  // characters of formula text
// A cell record of any kind fits in this many bytes.
inline constexpr int kRecordBufferSize = 522;

// Compiles `text` (at most 255 characters, the first being "=") for the cell
// at `own` into `record`, a buffer of at least kRecordBufferSize bytes whose
// format, setup and decimal bytes and value the caller has set. Returns 0 on
// success (kind FORMULA, area written, trailing string empty) or the 1-based
// position of the character at which compilation stopped.
int CompileFormula(std::string_view text, const CellAddress& own, const CompileContext& context,
                   std::uint8_t* record);

}  // namespace formula
