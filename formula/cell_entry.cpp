#include "formula/cell_entry.h"

#include "formula/general_text.h"
#include "model/cell_record.h"
#include "model/date_entry.h"

namespace formula {
namespace {

// Width of the general form in contents text.
constexpr int kContentsNumberWidth = 20;

// True when `text` reads as a date in some year (a leap year allows every
// day that any year does).
bool ReadsAsDate(std::string_view text) {
  std::int32_t serial = 0;
  return model::ParseDateText(text, serial, [] { return model::CalendarDate{2000, 1, 1}; });
}

// The contents text of a number: exact, so that editing the cell and
// storing it again keeps the number. In a date-format cell a number such as
// 3.9 would read back as a date (March 9); a plus sign in front keeps it
// the number it is.
std::string NumberContentsText(const std::uint8_t* record, char decimal) {
  std::string text = ExactNumberText(model::RecordValue(record), kContentsNumberWidth, decimal);
  const std::uint8_t code = model::FormatCode(model::RecordFormat(record));
  if (code >= model::kFirstDateFormat && code <= model::kLastDateFormat && ReadsAsDate(text)) text.insert(0, 1, '+');
  return text;
}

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
      return NumberContentsText(record, context.separators.decimal);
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
