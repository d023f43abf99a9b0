// Value formats: any value under any format, decimals, width and format
// characters comes out exactly as wide as the column asked for, and the same
// by the short way as by the general steps, as a number and as a whole cell
// of any kind, its formula shown or its result. The input: the six value bytes, format
// code, decimals, width, a settings byte, the cell kind, then the record's
// parts (a label's text, a text formula's result).
#include <array>
#include <string>

#include "display/value_format.h"
#include "display/value_format_cell.h"
#include "fuzz/input_reader.h"
#include "model/cell_entry.h"
#include "model/cell_record.h"

namespace fuzz {
namespace {

constexpr std::array<std::string_view, 4> kCurrencySymbols = {"$", "", "EUR", "\x9C"};
constexpr std::array<model::CellKind, 7> kKinds = {model::CellKind::Number,  model::CellKind::Text,
                                                   model::CellKind::Formula, model::CellKind::TxtForm,
                                                   model::CellKind::Error,   model::CellKind::Format,
                                                   model::CellKind::Blank};

}  // namespace

void ValueFormat(Input input) {
  InputReader in(input);
  std::array<std::uint8_t, model::kMaxRecordSize> record{};
  const Input value = in.Bytes(model::kValueBytes);
  std::copy(value.begin(), value.end(), record.begin() + model::kValueOffset);
  const std::uint8_t format_byte = in.Byte();
  const auto code = static_cast<std::uint8_t>(format_byte % display::kFormatCodeCount);
  const auto decimals = static_cast<std::uint8_t>(in.Below(16));
  const int width = 1 + in.Below(240);
  const std::uint8_t options = in.Byte();
  display::FormatSettings settings;
  settings.currency_symbol = kCurrencySymbols[options & 3];
  settings.currency_before = (options & 4) == 0;
  if ((options & 8) != 0) {
    settings.decimal_separator = ',';
    settings.thousands_separator = '.';
  }
  display::NumberDisplayOptions number_options;
  number_options.zero_suppression = (options & 16) != 0;
  const std::string label = in.Text(model::kMaxPartLength, 0);

  const real::Real v = model::RecordValue(record.data());
  const std::string text =
      display::NumberCellText(v, display::FormatPair{code, decimals}, width, settings, number_options, label);
  Require(static_cast<int>(text.size()) == width, "number text not as wide as its column");
  Require(text == display::PlainNumberCellText(v, display::FormatPair{code, decimals}, width, settings,
                                               number_options, label),
          "number text not the general steps' text");
  display::FormatNumberText(v, code, decimals, width, settings, number_options);
  display::FormatNameText(format_byte, decimals);

  // The whole cell, of any kind, in a column of that width.
  model::SetRecordKind(record.data(), kKinds[static_cast<std::size_t>(in.Below(static_cast<int>(kKinds.size())))]);
  model::SetRecordFormat(record.data(), format_byte);
  model::SetRecordDecimals(record.data(), decimals);
  model::SetRecordSetupIndex(record.data(), 1);
  const model::CellKind kind = model::RecordKind(record.data());
  if (kind == model::CellKind::Text || kind == model::CellKind::TxtForm) {
    const bool prefixed = !label.empty() && model::IsLabelPrefix(label[0]);
    const std::string part =
        kind == model::CellKind::Text && !prefixed ? "'" + label.substr(0, model::kMaxPartLength - 1) : label;
    model::CellRecord parts = model::CellRecord::Label(part);
    std::copy(parts.data() + model::kFormulaLengthOffset, parts.data() + parts.size(),
              record.begin() + model::kFormulaLengthOffset);
  }
  display::CellDisplayContext context;
  context.characters = settings;
  context.zero_suppression = number_options.zero_suppression;
  context.symbol_map = (options & 32) != 0;
  context.formulas_shown = (options & 128) != 0;
  const std::array<std::uint8_t, model::kMaxRecordSize> empty{};
  context.find_cell = [&](model::CellAddress) { return empty.data(); };
  context.column_width = [&](int) { return width; };
  context.formula_text = [](const std::uint8_t*, model::CellAddress) { return std::string("1+1"); };
  bool spill = (options & 64) != 0;
  const display::CellText cell = display::CellDisplayText(context, record.data(), {}, width, spill);
  Require(static_cast<int>(cell.text.size()) == width, "cell text not as wide as its column");
}

}  // namespace fuzz
