// Formula text: the text form of a compiled formula, rebuilt from its tokens.
#pragma once

#include <cstdint>
#include <string>

#include "formula/compiler.h"
#include "formula/references.h"
#include "formula/sheet_types.h"

namespace formula {

struct TextContext {
  Separators separators;
  ReferenceContext references;
};

// The text (at most 255 characters, starting with "=") of the formula in
// `record` for the cell at `own`. A damaged token stream gives the text of
// the tokens that could be read.
std::string FormulaText(const std::uint8_t* record, const CellAddress& own,
                        const TextContext& context);

}  // namespace formula
