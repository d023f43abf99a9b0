#include "frame/modules/exchange/lotus_records.h"

#include <algorithm>

namespace exchange {

LotusValueKind ClassifyDouble(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if ((bits & kErrBits) != kErrBits) return LotusValueKind::kNumber;
  if (bits == kNaBits) return LotusValueKind::kNa;
  if (bits == kErrBits) return LotusValueKind::kErr;
  return LotusValueKind::kStringResult;
}

std::string_view RecordView::Text() const {
  if (body.size() <= kCellBodyBytes) return {};
  const auto* first = reinterpret_cast<const char*>(body.data() + kCellBodyBytes);
  const std::size_t available = body.size() - kCellBodyBytes;
  const void* nul = std::memchr(first, 0, available);
  return {first, nul == nullptr ? available : static_cast<std::size_t>(static_cast<const char*>(nul) - first)};
}

std::span<const std::uint8_t> RecordView::FormulaCode() const {
  const std::size_t length = ReadU16(body.data() + 13);
  return body.subspan(kFormulaFixedBytes, std::min(length, body.size() - kFormulaFixedBytes));
}

bool RecordView::FormulaLengthFits() const {
  return ReadU16(body.data() + 13) <= body.size() - kFormulaFixedBytes;
}

bool RecordCursor::Next(RecordView& record) {
  if (at_ >= bytes_.size()) return false;
  if (bytes_.size() - at_ < kHeaderBytes) {
    truncated_ = true;
    return false;
  }
  const std::uint8_t* header = bytes_.data() + at_;
  const std::size_t length = ReadU16(header + 2);
  if (bytes_.size() - at_ - kHeaderBytes < length) {
    truncated_ = true;
    return false;
  }
  record.type = ReadU16(header);
  record.offset = at_;
  record.body = bytes_.subspan(at_ + kHeaderBytes, length);
  at_ += kHeaderBytes + length;
  return true;
}

void RecordWriter::Bof(LotusFileType type) {
  Header(LotusRecord::kBof, 2);
  U16(type == LotusFileType::kWks ? kWksRevision : kWk1Revision);
}

void RecordWriter::Range(int first_column, int first_row, int last_column, int last_row) {
  Header(LotusRecord::kRange, kRangeBodyBytes);
  for (int v : {first_column, first_row, last_column, last_row}) U16(static_cast<std::uint16_t>(v));
}

void RecordWriter::ColumnWidth(int column, int width) {
  Header(LotusRecord::kColumnWidth, kColumnWidthBodyBytes);
  U16(static_cast<std::uint16_t>(column));
  U8(static_cast<std::uint8_t>(width));
}

void RecordWriter::Name(std::string_view name, int first_column, int first_row, int last_column, int last_row) {
  Header(LotusRecord::kName, kNameBodyBytes);
  std::array<std::uint8_t, kNameBytes> field{};
  std::copy_n(name.begin(), std::min(name.size(), kNameBytes - 1), field.begin());
  Bytes(field);
  for (int v : {first_column, first_row, last_column, last_row}) U16(static_cast<std::uint16_t>(v));
}

void RecordWriter::Integer(std::uint8_t format, int column, int row, int value) {
  CellStart(LotusRecord::kInteger, kIntegerBodyBytes, format, column, row);
  U16(static_cast<std::uint16_t>(value));
}

void RecordWriter::Number(std::uint8_t format, int column, int row, double value) {
  CellStart(LotusRecord::kNumber, kNumberBodyBytes, format, column, row);
  Double(value);
}

void RecordWriter::Label(std::uint8_t format, int column, int row, std::string_view label) {
  CellStart(LotusRecord::kLabel, kCellBodyBytes + label.size() + 1, format, column, row);
  Text(label);
  U8(0);
}

void RecordWriter::Formula(std::uint8_t format, int column, int row, double value,
                           std::span<const std::uint8_t> code) {
  CellStart(LotusRecord::kFormula, kFormulaFixedBytes + code.size(), format, column, row);
  Double(value);
  U16(static_cast<std::uint16_t>(code.size()));
  Bytes(code);
}

void RecordWriter::String(std::uint8_t format, int column, int row, std::string_view text) {
  CellStart(LotusRecord::kString, kCellBodyBytes + text.size() + 1, format, column, row);
  Text(text);
  U8(0);
}

}  // namespace exchange
