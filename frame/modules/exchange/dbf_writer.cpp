#include "frame/modules/exchange/dbf_writer.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>
#include <vector>

#include "display/value_format.h"
#include "frame/modules/exchange/dbf_layout.h"
#include "frame/modules/exchange/number_text.h"
#include "model/cell_entry.h"
#include "model/cell_record.h"

namespace exchange {
namespace {

struct Value {
  enum class Kind : std::uint8_t { kEmpty, kNumber, kText, kError };
  Kind kind = Kind::kEmpty;
  real::Real number;
  bool date = false;  // a number in a date format
  std::string text;   // code page 437
};

struct Column {
  char type = 'C';
  std::size_t width = 1;
  std::size_t decimals = 0;
  std::string name;
};

// The plain decimal form of a number's shortest exact text ("1.5E-10"
// becomes "0.00000000015").
std::string PlainDecimal(real::Real value) {
  std::string text = NumberText(value);
  const std::size_t e = text.find_first_of("Ee");
  if (e == std::string::npos) return text;
  const int exponent = std::stoi(text.substr(e + 1));
  std::string mantissa = text.substr(0, e);
  const bool negative = !mantissa.empty() && mantissa.front() == '-';
  if (negative) mantissa.erase(0, 1);
  std::size_t point = mantissa.find('.');
  if (point == std::string::npos) point = mantissa.size();
  std::string digits = mantissa;
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const long position = static_cast<long>(point) + exponent;  // digits before the point
  std::string plain;
  if (position <= 0) {
    plain = "0." + std::string(static_cast<std::size_t>(-position), '0') + digits;
  } else if (position >= static_cast<long>(digits.size())) {
    plain = digits + std::string(static_cast<std::size_t>(position) - digits.size(), '0');
  } else {
    plain = digits.substr(0, static_cast<std::size_t>(position)) + "." + digits.substr(static_cast<std::size_t>(position));
  }
  return negative ? "-" + plain : plain;
}

bool IsLogicalText(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "TRUE" || upper == "FALSE" || upper == "T" || upper == "F";
}

bool LogicalTrue(std::string_view text) { return !text.empty() && (text.front() == 'T' || text.front() == 't'); }

// Letters, digits and "_", a letter first, upper case, ten at most, and
// different from every name before it.
std::string FieldName(std::string_view wanted, std::size_t index, std::set<std::string>& taken) {
  std::string name;
  for (char c : wanted) {
    const auto byte = static_cast<unsigned char>(c);
    if (name.size() == dbf::kMaxFieldName) break;
    if (std::isalnum(byte) && byte < 0x80) {
      name.push_back(static_cast<char>(std::toupper(byte)));
    } else if (!name.empty() && name.back() != '_') {
      name.push_back('_');
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) {
    name = ("F" + name).substr(0, dbf::kMaxFieldName);
  }
  if (name == "F") name = "FIELD" + std::to_string(index + 1);
  const std::string base = name;
  for (int n = 2; taken.contains(name); ++n) {
    const std::string suffix = "_" + std::to_string(n);
    name = base.substr(0, dbf::kMaxFieldName - suffix.size()) + suffix;
  }
  taken.insert(name);
  return name;
}

class DbfWriter {
 public:
  DbfWriter(CellSource& source, int type, std::string& out)
      : source_(source), out_(out), extent_(source.Extent()),
        max_fields_(type == 3 ? dbf::kMaxFieldsDbase4 : dbf::kMaxFieldsDbase3) {}

  int Run() {
    if (static_cast<std::size_t>(extent_.column) > max_fields_) {
      source_.NoteFile("the block has " + std::to_string(extent_.column) + " columns; this dBase version holds " +
                       std::to_string(max_fields_) + " fields");
      return kExportLimitError;
    }
    if (!Collect()) return kExchangeCancelled;
    ChooseColumns();
    std::size_t record_length = 1;
    for (const Column& column : columns_) record_length += column.width;
    if (record_length > 0xFFFF) {
      source_.NoteFile("a record would be " + std::to_string(record_length) + " bytes; dBase holds 65535");
      return kExportLimitError;
    }
    WriteHeader(record_length);
    for (int row = 1; row < extent_.row; ++row) WriteRecord(row);
    out_.push_back(static_cast<char>(dbf::kFileEnd));
    if (later_pages_) source_.NoteFile("dBase holds one page: only the block's first page was written");
    if (formulas_ != 0) source_.NoteFile(std::to_string(formulas_) + " formula(s) written as their values");
    return 0;
  }

 private:
  Value& At(int column, int row) {
    return values_[static_cast<std::size_t>(row) * static_cast<std::size_t>(extent_.column) +
                   static_cast<std::size_t>(column)];
  }

  bool Collect() {
    values_.assign(static_cast<std::size_t>(extent_.row) * static_cast<std::size_t>(extent_.column), Value{});
    const bool complete = source_.ForEachCell([&](const SourceCell& cell) {
      if (cell.at.page > 0) {
        later_pages_ = true;
        return false;
      }
      Value& value = At(cell.at.column, cell.at.row);
      const std::uint8_t* r = cell.record;
      switch (model::RecordKind(r)) {
        case model::CellKind::Formula:
          ++formulas_;
          [[fallthrough]];
        case model::CellKind::Number:
          value.kind = Value::Kind::kNumber;
          value.number = model::RecordValue(r);
          value.date = display::IsDateFormat(model::FormatCode(model::RecordFormat(r)));
          break;
        case model::CellKind::TxtForm:
          ++formulas_;
          value.kind = Value::Kind::kText;
          value.text = std::string(model::RecordText(r));
          break;
        case model::CellKind::Text: {
          std::string_view text = model::RecordText(r);
          if (!text.empty() && model::IsLabelPrefix(text.front())) text.remove_prefix(1);
          value.kind = Value::Kind::kText;
          value.text = std::string(text);
          break;
        }
        case model::CellKind::Error:
          value.kind = Value::Kind::kError;
          if (cell.at.row > 0) source_.Note(cell.at, "an error value, written as a blank field");
          break;
        default:
          break;
      }
      return true;
    });
    return complete || later_pages_;
  }

  void ChooseColumns() {
    std::set<std::string> taken;
    for (int c = 0; c < extent_.column; ++c) {
      Column column;
      const Value& head = At(c, 0);
      column.name = FieldName(head.kind == Value::Kind::kNumber ? NumberText(head.number) : head.text,
                              static_cast<std::size_t>(c), taken);
      ChooseType(c, column);
      columns_.push_back(std::move(column));
    }
  }

  void ChooseType(int c, Column& column) {
    bool any = false, texts = false, numbers = false, all_logical = true, all_dates = true;
    for (int row = 1; row < extent_.row; ++row) {
      const Value& value = At(c, row);
      if (value.kind == Value::Kind::kText) {
        any = texts = true;
        all_logical = all_logical && IsLogicalText(value.text);
      } else if (value.kind == Value::Kind::kNumber) {
        any = numbers = true;
        std::string iso;
        all_dates = all_dates && value.date && AppendIsoDate(iso, value.number);
      }
    }
    if (!any) return;  // C(1), all blank
    if (texts && !numbers && all_logical) {
      column.type = 'L';
      column.width = dbf::kLogicalWidth;
      return;
    }
    if (numbers && !texts && all_dates) {
      column.type = 'D';
      column.width = dbf::kDateWidth;
      return;
    }
    if (numbers && !texts && SizeNumbers(c, column)) return;
    if (numbers && !texts) {
      source_.NoteFile("field " + column.name + ": numbers too wide for a number field, written as text");
    }
    column.type = 'C';
    column.width = 1;
    for (int row = 1; row < extent_.row; ++row) column.width = std::max(column.width, FieldText(c, row).size());
    if (column.width > dbf::kMaxCharacterWidth) column.width = dbf::kMaxCharacterWidth;
  }

  // An N field wide enough for every number of the column exactly; false
  // when no field of the allowed width holds them.
  bool SizeNumbers(int c, Column& column) {
    std::size_t whole = 1;
    std::size_t decimals = 0;
    for (int row = 1; row < extent_.row; ++row) {
      const Value& value = At(c, row);
      if (value.kind != Value::Kind::kNumber) continue;
      const std::string text = PlainDecimal(value.number);
      const std::size_t point = text.find('.');
      whole = std::max(whole, point == std::string::npos ? text.size() : point);
      if (point != std::string::npos) decimals = std::max(decimals, text.size() - point - 1);
    }
    if (decimals > dbf::kMaxDecimals) return false;
    const std::size_t width = whole + (decimals > 0 ? decimals + 1 : 0);
    if (width > dbf::kMaxNumberWidth) return false;
    column.type = 'N';
    column.width = width;
    column.decimals = decimals;
    return true;
  }

  // The text of a value in a C field.
  std::string FieldText(int c, int row) {
    const Value& value = At(c, row);
    if (value.kind == Value::Kind::kText) return value.text;
    if (value.kind == Value::Kind::kNumber) return NumberText(value.number);
    return {};
  }

  void WriteHeader(std::size_t record_length) {
    std::vector<std::uint8_t> header(dbf::kHeaderSize + dbf::kFieldDescriptorSize * columns_.size() + 1, 0);
    std::span<std::uint8_t> bytes(header);
    bytes[dbf::kVersionAt] = dbf::kVersionDbase3;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    bytes[dbf::kDateAt] = static_cast<std::uint8_t>(today.tm_year);
    bytes[dbf::kDateAt + 1] = static_cast<std::uint8_t>(today.tm_mon + 1);
    bytes[dbf::kDateAt + 2] = static_cast<std::uint8_t>(today.tm_mday);
    dbf::PutU32(bytes, dbf::kRecordCountAt, static_cast<std::uint32_t>(std::max(extent_.row - 1, 0)));
    dbf::PutU16(bytes, dbf::kHeaderLengthAt, static_cast<std::uint16_t>(header.size()));
    dbf::PutU16(bytes, dbf::kRecordLengthAt, static_cast<std::uint16_t>(record_length));
    bytes[dbf::kLanguageDriverAt] = dbf::kDriverCodePage437;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const Column& column = columns_[i];
      const std::span<std::uint8_t> descriptor = bytes.subspan(dbf::kHeaderSize + i * dbf::kFieldDescriptorSize,
                                                               dbf::kFieldDescriptorSize);
      std::copy(column.name.begin(), column.name.end(), descriptor.begin());
      descriptor[dbf::kFieldTypeAt] = static_cast<std::uint8_t>(column.type);
      descriptor[dbf::kFieldLengthAt] = static_cast<std::uint8_t>(column.width);
      descriptor[dbf::kFieldDecimalsAt] = static_cast<std::uint8_t>(column.decimals);
    }
    header.back() = dbf::kHeaderEnd;
    out_.append(reinterpret_cast<const char*>(header.data()), header.size());
  }

  void WriteRecord(int row) {
    out_.push_back(dbf::kLiveRecord);
    for (int c = 0; c < extent_.column; ++c) {
      const Column& column = columns_[static_cast<std::size_t>(c)];
      const Value& value = At(c, row);
      std::string field;
      if (value.kind == Value::Kind::kNumber && column.type == 'N') {
        field = FixedText(value.number, column.decimals);
        field.insert(0, column.width - std::min(column.width, field.size()), ' ');
      } else if (value.kind == Value::Kind::kNumber && column.type == 'D') {
        AppendIsoDate(field, value.number);
        field.erase(std::remove(field.begin(), field.end(), '-'), field.end());
      } else if (value.kind == Value::Kind::kText && column.type == 'L') {
        field = LogicalTrue(value.text) ? "T" : "F";
      } else if (column.type == 'C') {
        field = FieldText(c, row);
        if (field.size() > column.width) {
          source_.Note(Position{c, row, 0}, "text cut to the " + std::to_string(column.width) + " characters of a field");
          field.resize(column.width);
        }
      }
      field.resize(column.width, ' ');
      out_.append(field);
    }
  }

  // The plain text of a number with exactly `decimals` places (the
  // number's own places are never more: the field was sized for them).
  static std::string FixedText(real::Real number, std::size_t decimals) {
    std::string text = PlainDecimal(number);
    const std::size_t point = text.find('.');
    const std::size_t have = point == std::string::npos ? 0 : text.size() - point - 1;
    if (decimals == 0) return text;
    if (point == std::string::npos) text.push_back('.');
    text.append(decimals - have, '0');
    return text;
  }

  CellSource& source_;
  std::string& out_;
  Position extent_;
  std::size_t max_fields_;
  std::vector<Value> values_;
  std::vector<Column> columns_;
  bool later_pages_ = false;
  int formulas_ = 0;
};

}  // namespace

int WriteDbfFile(CellSource& source, int type, std::string& out) { return DbfWriter(source, type, out).Run(); }

}  // namespace exchange
