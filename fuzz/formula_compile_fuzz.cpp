// Formula text -> tokens -> text -> tokens. One option byte (separators and
// view), then the text after "=". An error position lies inside the text or
// just past its end; an accepted formula's text compiles again to the same
// record and gives the same text.
#include <array>
#include <cstring>

#include "formula/compiler.h"
#include "formula/formula_text.h"
#include "fuzz/fuzz_sheet.h"
#include "fuzz/input_reader.h"
#include "model/cell_record.h"

namespace fuzz {

void FormulaCompile(Input input) {
  InputReader in(input);
  const FuzzSheet& fixture = FilledSheet(in.Byte());
  const std::string text = "=" + in.Text(formula::kMaxEntryLength - 1);
  std::array<std::uint8_t, formula::kRecordBufferSize> first{};
  const int error = formula::CompileFormula(text, fixture.own, fixture.Compile(), first.data());
  Require(error >= 0 && error <= static_cast<int>(text.size()) + 1, "error position outside the text");
  if (error != 0) return;
  Require(model::RecordSize(first.data()) <= model::kMaxRecordSize, "record too long");
  const std::string shown = formula::FormulaText(first.data(), fixture.own, fixture.Text());
  Require(!shown.empty() && shown[0] == '=', "formula text without \"=\"");
  Require(shown.size() <= formula::kMaxEntryLength, "formula text too long");
  // A text at the length limit may have been cut.
  if (shown.size() == formula::kMaxEntryLength) return;
  std::array<std::uint8_t, formula::kRecordBufferSize> second{};
  Require(formula::CompileFormula(shown, fixture.own, fixture.Compile(), second.data()) == 0,
          "formula text does not compile");
  Require(std::memcmp(first.data(), second.data(), model::RecordSize(first.data())) == 0,
          "formula text compiles to other tokens");
  Require(formula::FormulaText(second.data(), fixture.own, fixture.Text()) == shown, "formula text not stable");
}

}  // namespace fuzz
