// The evaluator's fast paths against its general ones over a worksheet
// with cells of every kind: the same record either way. One option byte
// (separators and view; bit 7: the rest is a formula record's bytes rather
// than formula text), then the formula.
#include <array>
#include <cstring>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "fuzz/fuzz_sheet.h"
#include "model/cell_record.h"

namespace fuzz {

void EvaluateFastPaths(Input input) {
  InputReader in(input);
  const std::uint8_t options = in.Byte();
  FuzzSheet& fixture = FilledSheet(options);
  std::array<std::uint8_t, formula::kRecordBufferSize> fast{};
  if ((options & 0x80) != 0) {
    ReadFormulaRecord(in, 0, fast.data());
  } else {
    const std::string text = "=" + in.Text(formula::kMaxEntryLength - 1);
    if (formula::CompileFormula(text, fixture.own, fixture.Compile(), fast.data()) != 0) return;
  }
  std::array<std::uint8_t, formula::kRecordBufferSize> general = fast;

  formula::Evaluator with_fast_paths(fixture.sheet);
  fixture.Prepare(with_fast_paths);
  with_fast_paths.Evaluate(fast.data(), fixture.own, formula::EvaluationMode::kInBuffer, fast.size());
  formula::Evaluator without(fixture.sheet);
  fixture.Prepare(without);
  without.SetFastPaths(false);
  without.Evaluate(general.data(), fixture.own, formula::EvaluationMode::kInBuffer, general.size());
  Require(std::memcmp(fast.data(), general.data(), model::RecordSize(fast.data())) == 0,
          "fast paths give another record");
}

}  // namespace fuzz
