// The record layout of 1-2-3 worksheet files (WKS of the first release, WK1
// of the second): a file is a run of records, each a 4-byte header (type and
// body length, 16 bits each, little-endian) and its body. Bodies are read
// through the accessors below, never as structs; the writers append the same
// bytes field by field.
//
// Cell bodies start alike:
//   0     format byte (lotus_formats.h)
//   1-2   column   0..255
//   3-4   row      0..8191
// then, by record type:
//   INTEGER  5-6   signed 16-bit value
//   NUMBER   5-12  IEEE double
//   LABEL    5...  prefix character and text, NUL-terminated, 240 bytes at most
//   FORMULA  5-12  IEEE double (the value last computed), 13-14 code length,
//            15... formula byte code (lotus_formula_reader.h)
//   STRING   5...  the text result of the FORMULA record just before it
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace exchange {

// Record types, as the header's first field holds them.
enum class LotusRecord : std::uint16_t {
  kBof = 0x00,
  kEof = 0x01,
  kCalcMode = 0x02,
  kCalcOrder = 0x03,
  kRange = 0x06,
  kWindow1 = 0x07,
  kColumnWidth = 0x08,
  kName = 0x0B,
  kBlank = 0x0C,
  kInteger = 0x0D,
  kNumber = 0x0E,
  kLabel = 0x0F,
  kFormula = 0x10,
  kProtect = 0x24,
  kString = 0x33,
};

// The file kinds, told apart by the body of the first record (BOF).
enum class LotusFileType : std::uint8_t { kWks, kWk1 };
inline constexpr std::uint16_t kWksRevision = 0x0404;
inline constexpr std::uint16_t kWk1Revision = 0x0406;

// Hard limits of the format.
inline constexpr int kLotusColumns = 256;
inline constexpr int kLotusRows = 8192;
inline constexpr std::size_t kMaxLabelBytes = 240;  // prefix and text, without the NUL
inline constexpr int kMinInteger = -32767;          // INTEGER holds -32767..32767
inline constexpr int kMaxInteger = 32767;
inline constexpr std::size_t kMaxFormulaCode = 2048;
inline constexpr std::size_t kNameBytes = 16;  // NUL-terminated name field of NAME

inline constexpr std::size_t kHeaderBytes = 4;
inline constexpr std::size_t kCellBodyBytes = 5;  // format, column, row
inline constexpr std::size_t kIntegerBodyBytes = 7;
inline constexpr std::size_t kNumberBodyBytes = 13;
inline constexpr std::size_t kFormulaFixedBytes = 15;  // before the byte code
inline constexpr std::size_t kColumnWidthBodyBytes = 3;
inline constexpr std::size_t kRangeBodyBytes = 8;
inline constexpr std::size_t kNameBodyBytes = kNameBytes + 8;

// The special values of the double fields: NA and ERR are the infinities,
// and a formula whose result is a string holds a NaN (a STRING record with
// the text follows it).
inline constexpr std::uint64_t kNaBits = 0xFFF0000000000000u;
inline constexpr std::uint64_t kErrBits = 0x7FF0000000000000u;
inline constexpr std::uint64_t kStringResultBits = 0x7FF8000000000000u;
enum class LotusValueKind : std::uint8_t { kNumber, kNa, kErr, kStringResult };
LotusValueKind ClassifyDouble(double value);

// Little-endian fields.
inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t ReadS16(const std::uint8_t* p) { return static_cast<std::int16_t>(ReadU16(p)); }
inline double ReadDouble(const std::uint8_t* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  return std::bit_cast<double>(bits);
}

// One record of a file: its type and its body, inside the file's bytes.
struct RecordView {
  std::uint16_t type = 0;
  std::size_t offset = 0;  // of the header in the file
  std::span<const std::uint8_t> body;

  bool Is(LotusRecord t) const { return type == static_cast<std::uint16_t>(t); }
  // Cell records: true when the body holds the fields of its type.
  bool HasCellFields(std::size_t fixed) const { return body.size() >= fixed; }
  std::uint8_t Format() const { return body[0]; }
  int Column() const { return ReadU16(body.data() + 1); }
  int Row() const { return ReadU16(body.data() + 3); }
  int Integer() const { return ReadS16(body.data() + 5); }
  double Number() const { return ReadDouble(body.data() + 5); }
  // LABEL and STRING: the bytes from offset 5 up to the NUL (or the end).
  std::string_view Text() const;
  // FORMULA: the byte code as the length field gives it, cut to the body.
  std::span<const std::uint8_t> FormulaCode() const;
  // The length field of a FORMULA record agrees with its body.
  bool FormulaLengthFits() const;
};

// Walks the records of a file. Next() gives false at the end of the bytes
// and when a header or a body runs past them (truncated() is then true).
class RecordCursor {
 public:
  explicit RecordCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Next(RecordView& record);
  bool truncated() const { return truncated_; }
  std::size_t offset() const { return at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool truncated_ = false;
};

// Little-endian stores into a record being written.
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutDouble(std::uint8_t* p, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Appends whole records to a file being written, each grown onto the end
// of the bytes at once and filled in place.
class RecordWriter {
 public:
  explicit RecordWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Bof(LotusFileType type);
  void Eof() { Start(LotusRecord::kEof, 0); }
  void Range(int first_column, int first_row, int last_column, int last_row);
  void ColumnWidth(int column, int width);
  void Name(std::string_view name, int first_column, int first_row, int last_column, int last_row);
  void Blank(std::uint8_t format, int column, int row) { Cell(LotusRecord::kBlank, 0, format, column, row); }
  void Integer(std::uint8_t format, int column, int row, int value) {
    PutU16(Cell(LotusRecord::kInteger, 2, format, column, row), static_cast<std::uint16_t>(value));
  }
  void Number(std::uint8_t format, int column, int row, double value) {
    PutDouble(Cell(LotusRecord::kNumber, 8, format, column, row), value);
  }
  // `label` is the prefix and the text, at most kMaxLabelBytes bytes.
  void Label(std::uint8_t format, int column, int row, std::string_view label) {
    Text(Cell(LotusRecord::kLabel, label.size() + 1, format, column, row), label);
  }
  void Formula(std::uint8_t format, int column, int row, double value, std::span<const std::uint8_t> code);
  void String(std::uint8_t format, int column, int row, std::string_view text) {
    Text(Cell(LotusRecord::kString, text.size() + 1, format, column, row), text);
  }

 private:
  // The header of a record of `length` body bytes; the body to fill in.
  std::uint8_t* Start(LotusRecord type, std::size_t length) {
    const std::size_t at = out_.size();
    out_.resize(at + kHeaderBytes + length);
    std::uint8_t* p = out_.data() + at;
    PutU16(p, static_cast<std::uint16_t>(type));
    PutU16(p + 2, static_cast<std::uint16_t>(length));
    return p + kHeaderBytes;
  }
  // A cell record: the format, column and row written, the rest to fill in.
  std::uint8_t* Cell(LotusRecord type, std::size_t rest, std::uint8_t format, int column, int row) {
    std::uint8_t* p = Start(type, kCellBodyBytes + rest);
    p[0] = format;
    PutU16(p + 1, static_cast<std::uint16_t>(column));
    PutU16(p + 3, static_cast<std::uint16_t>(row));
    return p + kCellBodyBytes;
  }
  static void Text(std::uint8_t* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p[text.size()] = 0;
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace exchange
