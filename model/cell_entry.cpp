#include "model/cell_entry.h"

#include <algorithm>
#include <cstring>

#include "model/cell_record.h"
#include "model/date_entry.h"
#include "model/number_entry.h"
#include "model/worksheet_settings.h"

namespace model {
namespace {

void SetEmptyTextPart(std::uint8_t* record) { record[TextLengthOffset(record)] = 0; }

void WriteLabel(std::string_view text, std::uint8_t* record, char prefix) {
  std::uint8_t* out = TextPart(record);
  std::size_t length = 0;
  if (text.empty() || !IsLabelPrefix(text[0])) {
    out[length++] = static_cast<std::uint8_t>(prefix);
  }
  const std::size_t room = kMaxPartLength - length;
  const std::size_t taken = std::min(text.size(), room);
  std::memcpy(out + length, text.data(), taken);
  length += taken;
  record[TextLengthOffset(record)] = static_cast<std::uint8_t>(length);
}

}  // namespace

bool IsLabelPrefix(char c) {
  return c == kRepeatPrefix || std::find(kLabelPrefixes.begin(), kLabelPrefixes.end(), c) != kLabelPrefixes.end();
}

void EnterConstantText(std::string_view text, std::uint8_t* record, const EntryOptions& options) {
  record[kFormulaLengthOffset] = 0;
  const std::uint8_t code = FormatCode(RecordFormat(record));
  if (code >= kFirstDateFormat && code <= kLastDateFormat) {
    std::int32_t serial = 0;
    if (ParseDateText(text, serial, options.clock)) {
      SetRecordKind(record, CellKind::Number);
      SetRecordValue(record, real::Real::FromInt(serial));
      SetEmptyTextPart(record);
      return;
    }
  }
  real::Real value;
  if (ParseNumberText(text, value, options.decimal) == 0 && real::Abs(value) <= kLargestEntryNumber) {
    SetRecordKind(record, CellKind::Number);
    SetRecordValue(record, value);
    SetEmptyTextPart(record);
    return;
  }
  SetRecordKind(record, CellKind::Text);
  SetRecordValue(record, real::Real());
  WriteLabel(text, record, options.labelPrefix);
}

}  // namespace model
