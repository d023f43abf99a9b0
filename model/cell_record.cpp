#include "model/cell_record.h"

#include <algorithm>
#include <cstring>

namespace model {

bool RecordFits(const std::uint8_t* r, std::size_t available) {
  if (available < kBlankRecordSize) return false;
  std::size_t l1 = FormulaLength(r);
  if (kFormulaAreaOffset + l1 + 1 > available) return false;
  return RecordSize(r) <= available;
}

CellRecord CellRecord::Copy(const std::uint8_t* r) {
  CellRecord record;
  std::memcpy(record.bytes_.data(), r, RecordSize(r));
  return record;
}

CellRecord CellRecord::Number(real::Real value, std::uint8_t format, std::uint8_t decimals) {
  CellRecord record;
  SetRecordKind(record.data(), CellKind::Number);
  SetRecordFormat(record.data(), format);
  SetRecordDecimals(record.data(), decimals);
  SetRecordValue(record.data(), value);
  return record;
}

CellRecord CellRecord::Label(std::string_view text, std::uint8_t format) {
  CellRecord record;
  SetRecordKind(record.data(), CellKind::Text);
  SetRecordFormat(record.data(), format);
  record.SetTextPart(text);
  return record;
}

CellRecord CellRecord::Format(std::uint8_t format, std::uint8_t decimals) {
  CellRecord record;
  SetRecordKind(record.data(), CellKind::Format);
  SetRecordFormat(record.data(), format);
  SetRecordDecimals(record.data(), decimals);
  return record;
}

CellRecord CellRecord::Formula(CellKind kind, std::span<const std::uint8_t> tokens) {
  CellRecord record;
  SetRecordKind(record.data(), kind);
  std::array<std::uint8_t, kMaxPartLength> area{};
  std::size_t count = std::min(tokens.size(), kMaxPartLength - kFormulaHeaderSize);
  std::copy_n(tokens.begin(), count, area.begin() + kFormulaHeaderSize);
  record.SetFormulaArea(std::span<const std::uint8_t>(area.data(), kFormulaHeaderSize + count));
  return record;
}

void CellRecord::SetFormulaArea(std::span<const std::uint8_t> area) {
  std::array<std::uint8_t, kMaxPartLength> text{};
  std::size_t textLength = TextLength(data());
  std::memcpy(text.data(), TextPart(data()), textLength);
  std::size_t l1 = std::min(area.size(), kMaxPartLength);
  bytes_[kFormulaLengthOffset] = static_cast<std::uint8_t>(l1);
  std::copy_n(area.begin(), l1, bytes_.begin() + kFormulaAreaOffset);
  bytes_[TextLengthOffset(data())] = static_cast<std::uint8_t>(textLength);
  std::memcpy(TextPart(data()), text.data(), textLength);
}

void CellRecord::SetTextPart(std::string_view text) {
  std::size_t l2 = std::min(text.size(), kMaxPartLength);
  bytes_[TextLengthOffset(data())] = static_cast<std::uint8_t>(l2);
  std::memcpy(TextPart(data()), text.data(), l2);
}

}  // namespace model
