// Cell entry: any typed text becomes a record or an error position inside
// the text; the contents text of an accepted entry, entered again, gives
// the same record byte for byte (labels as typed, numbers exactly, formulas
// with the same tokens). The input: an option byte (separators, view), the
// cell's format byte and decimals, then the typed text.
#include <array>
#include <cstring>

#include "formula/cell_entry.h"
#include "fuzz/fuzz_sheet.h"
#include "model/cell_entry.h"
#include "model/cell_record.h"

namespace fuzz {

void CellEntry(Input input) {
  InputReader in(input);
  const FuzzSheet& fixture = FilledSheet(in.Byte());
  std::array<std::uint8_t, formula::kRecordBufferSize> first{};
  first[model::kFormatOffset] = in.Byte();
  first[model::kSetupOffset] = 1;
  first[model::kDecimalsOffset] = in.Byte();
  const std::array<std::uint8_t, formula::kRecordBufferSize> start = first;
  const std::string typed = in.Text(formula::kMaxEntryLength);
  const int error = formula::EnterCellText(typed, first.data(), fixture.own, fixture.Entry());
  Require(error >= 0 && error <= static_cast<int>(typed.size()) + 1, "error position outside the text");
  if (error != 0) return;
  Require(model::RecordSize(first.data()) <= model::kMaxRecordSize, "record too long");
  const std::string contents = formula::ContentsText(first.data(), fixture.own, fixture.Text());
  Require(contents.size() <= formula::kMaxEntryLength, "contents text too long");
  const auto kind = model::RecordKind(first.data());
  if (kind == model::CellKind::Text) {
    Require(contents == model::RecordText(first.data()), "a label's contents differ from its text");
  }
  // A formula text at the length limit may have been cut.
  if (model::IsFormulaKind(kind) && contents.size() == formula::kMaxEntryLength) return;
  std::array<std::uint8_t, formula::kRecordBufferSize> second = start;
  Require(formula::EnterCellText(contents, second.data(), fixture.own, fixture.Entry()) == 0,
          "the contents text is not taken again");
  Require(std::memcmp(first.data(), second.data(), model::RecordSize(first.data())) == 0,
          "the contents text enters as another record");
}

}  // namespace fuzz
