// Formula records as a file could carry them: the formula text, the
// contents text and the evaluation of any token stream stay within their
// limits. One option byte (separators, view, kind), then the record's bytes.
#include <array>

#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "fuzz/fuzz_sheet.h"
#include "model/cell_record.h"

namespace fuzz {

void FormulaRecord(Input input) {
  InputReader in(input);
  const std::uint8_t options = in.Byte();
  FuzzSheet& fixture = FilledSheet(options);
  std::array<std::uint8_t, formula::kRecordBufferSize> record{};
  ReadFormulaRecord(in, options >> 5, record.data());

  const std::string text = formula::FormulaText(record.data(), fixture.own, fixture.Text());
  Require(!text.empty() && text[0] == '=' && text.size() <= formula::kMaxEntryLength, "formula text");
  const std::string contents = formula::ContentsText(record.data(), fixture.own, fixture.Text());
  Require(contents.size() <= formula::kMaxEntryLength, "contents text too long");

  formula::Evaluator evaluator(fixture.sheet);
  fixture.Prepare(evaluator);
  const std::uint8_t* result =
      evaluator.Evaluate(record.data(), fixture.own, formula::EvaluationMode::kInBuffer, record.size());
  Require(model::RecordSize(result) <= model::kMaxRecordSize, "evaluated record too long");
}

}  // namespace fuzz
