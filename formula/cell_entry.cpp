#include "formula/cell_entry.h"

#include "formula/general_text.h"
#include "model/cell_record.h"

namespace formula {
namespace {

// Width of the general form in contents text.
constexpr int kContentsNumberWidth = 20;

}  // namespace

int EnterCellText(std::string_view text, std::uint8_t* record, const model::CellAddress& target,
                  const CellEntryContext& context) {
  if (!text.empty() && text[0] == '=') {
    return CompileFormula(text, target, context.compile, record);
  }
  model::EnterConstantText(text, record, {context.compile.separators.decimal, context.labelPrefix, context.clock});
  return 0;
}

std::string ContentsText(const std::uint8_t* record, const model::CellAddress& address,
                         const TextContext& context) {
  const std::uint8_t kind = model::RecordKindByte(record);
  switch (kind) {
    case static_cast<std::uint8_t>(model::CellKind::Number):
      // Exact, so that editing the cell and storing it again keeps the number.
      return ExactNumberText(model::RecordValue(record), kContentsNumberWidth, context.separators.decimal);
    case static_cast<std::uint8_t>(model::CellKind::Text):
      return std::string(model::RecordText(record));
    case kMarkedErrorKind:
      return "[ERROR]";
    default:
      break;
  }
  if (model::IsFormulaKind(kind)) {
    return FormulaText(record, address, context);
  }
  return std::string();  // blank and FORMAT cells
}

}  // namespace formula
