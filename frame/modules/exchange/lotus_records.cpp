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
  PutU16(Start(LotusRecord::kBof, 2), type == LotusFileType::kWks ? kWksRevision : kWk1Revision);
}

namespace {
void PutCorners(std::uint8_t* p, int first_column, int first_row, int last_column, int last_row) {
  PutU16(p, static_cast<std::uint16_t>(first_column));
  PutU16(p + 2, static_cast<std::uint16_t>(first_row));
  PutU16(p + 4, static_cast<std::uint16_t>(last_column));
  PutU16(p + 6, static_cast<std::uint16_t>(last_row));
}
}  // namespace

void RecordWriter::Range(int first_column, int first_row, int last_column, int last_row) {
  PutCorners(Start(LotusRecord::kRange, kRangeBodyBytes), first_column, first_row, last_column, last_row);
}

void RecordWriter::ColumnWidth(int column, int width) {
  std::uint8_t* p = Start(LotusRecord::kColumnWidth, kColumnWidthBodyBytes);
  PutU16(p, static_cast<std::uint16_t>(column));
  p[2] = static_cast<std::uint8_t>(width);
}

void RecordWriter::Name(std::string_view name, int first_column, int first_row, int last_column, int last_row) {
  std::uint8_t* p = Start(LotusRecord::kName, kNameBodyBytes);
  std::memcpy(p, name.data(), std::min(name.size(), kNameBytes - 1));  // the rest stays 0
  PutCorners(p + kNameBytes, first_column, first_row, last_column, last_row);
}

void RecordWriter::Formula(std::uint8_t format, int column, int row, double value,
                           std::span<const std::uint8_t> code) {
  std::uint8_t* p = Cell(LotusRecord::kFormula, kFormulaFixedBytes - kCellBodyBytes + code.size(), format, column, row);
  PutDouble(p, value);
  PutU16(p + 8, static_cast<std::uint16_t>(code.size()));
  std::memcpy(p + 10, code.data(), code.size());
}

}  // namespace exchange
