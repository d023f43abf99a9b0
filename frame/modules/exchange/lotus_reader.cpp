#include "frame/modules/exchange/lotus_reader.h"

#include <array>
#include <cmath>
#include <string>

#include "frame/modules/exchange/lotus_formats.h"
#include "frame/modules/exchange/lotus_formula_reader.h"
#include "frame/modules/exchange/lotus_records.h"
#include "real/real.h"

namespace exchange {
namespace {

// Record types that 1-2-3 writes and that carry nothing for this program
// (calculation settings, windows, print and graph settings, data ranges):
// skipped without a note. Any other type is counted and noted once.
constexpr bool IsKnownUnusedRecord(std::uint16_t type) {
  return (type >= 0x02 && type <= 0x05) || type == 0x07 || type == 0x09 || type == 0x0A ||
         (type >= 0x18 && type <= 0x1D) || type == 0x20 || (type >= 0x23 && type <= 0x32) ||
         (type >= 0x3C && type <= 0x4A) || (type >= 0x64 && type <= 0x69);
}
constexpr std::uint16_t kPasswordRecord = 0x37;

constexpr std::string_view kErrorFormula = "=@ERROR";


class FileReader {
 public:
  FileReader(std::string_view bytes, const LotusReadOptions& options, CellSink& sink)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), options_(options), sink_(sink) {}

  int Run();

 private:
  // False when the sink stopped the import.
  bool Record(const RecordView& record, RecordCursor& cursor);
  bool Number(const RecordView& record, double value);
  bool Label(const RecordView& record);
  bool Formula(const RecordView& record, RecordCursor& cursor);
  bool ValueOf(Position at, const CachedValue& cached, NumberFormat format);
  void ColumnWidth(const RecordView& record);
  void Name(const RecordView& record);
  // Notes a record too short for its kind; true: the reading goes on.
  bool Damaged(const RecordView& record, std::string_view what);
  NumberFormat FormatOf(const RecordView& record);
  Position At(const RecordView& record) {
    const Position at{record.Column(), record.Row(), 0};
    if (at.column >= kLotusColumns || at.row >= kLotusRows) ++past_limits_;
    return at;
  }
  void Summary(const RecordCursor& cursor, bool ended);

  std::span<const std::uint8_t> bytes_;
  const LotusReadOptions& options_;
  CellSink& sink_;
  std::size_t unknown_records_ = 0;
  std::size_t blank_formats_ = 0;
  std::size_t inexact_formats_ = 0;
  std::size_t past_limits_ = 0;
};

int FileReader::Run() {
  RecordCursor cursor(bytes_);
  RecordView record;
  if (!cursor.Next(record) || !record.Is(LotusRecord::kBof) || record.body.size() < 2 ||
      (ReadU16(record.body.data()) != kWksRevision && ReadU16(record.body.data()) != kWk1Revision)) {
    sink_.NoteFile("the file is not a 1-2-3 worksheet (WKS or WK1)");
    return kUnreadableFileError;
  }
  bool ended = false;
  while (cursor.Next(record)) {
    if (record.Is(LotusRecord::kEof)) {
      ended = true;
      break;
    }
    if (record.type == kPasswordRecord) {
      sink_.NoteFile("the file is protected by a 1-2-3 password and cannot be read");
      return kUnreadableFileError;
    }
    if (!Record(record, cursor)) return 0;
  }
  Summary(cursor, ended);
  return 0;
}

bool FileReader::Record(const RecordView& record, RecordCursor& cursor) {
  switch (static_cast<LotusRecord>(record.type)) {
    case LotusRecord::kInteger:
      if (!record.HasCellFields(kIntegerBodyBytes)) return Damaged(record, "INTEGER");
      return Number(record, record.Integer());
    case LotusRecord::kNumber:
      if (!record.HasCellFields(kNumberBodyBytes)) return Damaged(record, "NUMBER");
      return Number(record, record.Number());
    case LotusRecord::kLabel:
      if (!record.HasCellFields(kCellBodyBytes)) return Damaged(record, "LABEL");
      return Label(record);
    case LotusRecord::kFormula:
      if (!record.HasCellFields(kFormulaFixedBytes) || !record.FormulaLengthFits()) {
        return Damaged(record, "FORMULA");
      }
      return Formula(record, cursor);
    case LotusRecord::kBlank:
      if (record.HasCellFields(kCellBodyBytes)) ++blank_formats_;
      return true;
    case LotusRecord::kColumnWidth:
      ColumnWidth(record);
      return true;
    case LotusRecord::kName:
      Name(record);
      return true;
    case LotusRecord::kBof:
    case LotusRecord::kRange:
    case LotusRecord::kProtect:
    case LotusRecord::kString:  // read with the FORMULA before it
      return true;
    default:
      if (!IsKnownUnusedRecord(record.type)) ++unknown_records_;
      return true;
  }
}

bool FileReader::Damaged(const RecordView& record, std::string_view what) {
  sink_.NoteFile("a damaged " + std::string(what) + " record at byte " + std::to_string(record.offset) + " was skipped");
  return true;
}

NumberFormat FileReader::FormatOf(const RecordView& record) {
  const OurFormat format = FormatFromLotus(record.Format());
  if (!format.exact) ++inexact_formats_;
  return NumberFormat{format.code, format.decimals};
}

bool FileReader::Number(const RecordView& record, double value) {
  const Position at = At(record);
  const NumberFormat format = FormatOf(record);
  switch (ClassifyDouble(value)) {
    case LotusValueKind::kNa:
      sink_.Note(at, "NA is read as an error (ERR)");
      [[fallthrough]];
    case LotusValueKind::kErr:
    case LotusValueKind::kStringResult:
      return sink_.Formula(at, kErrorFormula, CachedValue{CachedValue::Kind::kError, {}, {}}, format);
    case LotusValueKind::kNumber:
      break;
  }
  const real::Real number = real::Real::FromDouble(value);
  if (std::fabs(value) > real::Real::Largest().ToDouble()) {
    sink_.Note(at, "number beyond the largest this worksheet holds, kept as the largest");
  } else if (value != 0 && number.IsZero()) {
    sink_.Note(at, "number nearer to 0 than this worksheet holds, read as 0");
  }
  return sink_.Number(at, number, format);
}

bool FileReader::Label(const RecordView& record) {
  const Position at = At(record);
  std::string_view text = record.Text();
  if (text.size() > kMaxLabelBytes) sink_.Note(at, "label longer than the 240 bytes of a 1-2-3 label");
  char prefix = '\'';
  if (!text.empty() && (text[0] == '\'' || text[0] == '"' || text[0] == '^' || text[0] == '\\')) {
    prefix = text[0];
    text.remove_prefix(1);
  } else if (!text.empty() && text[0] == '|') {
    sink_.Note(at, "label of a 1-2-3 print command (prefix |): read as a plain label");
    text.remove_prefix(1);
  }
  return sink_.Label(at, prefix, text);
}

bool FileReader::Formula(const RecordView& record, RecordCursor& cursor) {
  const Position at = At(record);
  const NumberFormat format = FormatOf(record);
  CachedValue cached;
  switch (ClassifyDouble(record.Number())) {
    case LotusValueKind::kNumber:
      cached.kind = CachedValue::Kind::kNumber;
      cached.number = real::Real::FromDouble(record.Number());
      break;
    case LotusValueKind::kNa:
    case LotusValueKind::kErr:
      cached.kind = CachedValue::Kind::kError;
      break;
    case LotusValueKind::kStringResult: {
      // The text result follows in a STRING record of the same cell.
      cached.kind = CachedValue::Kind::kText;
      RecordCursor ahead = cursor;
      RecordView next;
      if (ahead.Next(next) && next.Is(LotusRecord::kString) && next.HasCellFields(kCellBodyBytes) &&
          next.Column() == at.column && next.Row() == at.row) {
        cached.text = std::string(next.Text());
        cursor = ahead;
      }
      break;
    }
  }
  LotusFormulaContext context;
  context.own = LotusCell{at.column, at.row};
  context.front_view = options_.front_view;
  context.reference_text = [this](LotusCell target, bool absolute_column, bool absolute_row) {
    return sink_.ReferenceText(Position{target.column, target.row, 0}, absolute_column, absolute_row);
  };
  const LotusFormulaResult translated = LotusFormulaText(record.FormulaCode(), context);
  if (translated.translated) return sink_.Formula(at, translated.text, cached, format);
  sink_.Note(at, "formula kept as its value: " + translated.problem);
  return ValueOf(at, cached, format);
}

// The value of a formula that could not be translated, as a cell of its own.
bool FileReader::ValueOf(Position at, const CachedValue& cached, NumberFormat format) {
  switch (cached.kind) {
    case CachedValue::Kind::kText:
      return sink_.Label(at, '\'', cached.text);
    case CachedValue::Kind::kError:
      return sink_.Formula(at, kErrorFormula, cached, format);
    case CachedValue::Kind::kNumber:
    case CachedValue::Kind::kNone:
      break;
  }
  return sink_.Number(at, cached.number, format);
}

void FileReader::ColumnWidth(const RecordView& record) {
  if (record.body.size() < kColumnWidthBodyBytes) {
    Damaged(record, "column width");
    return;
  }
  sink_.ColumnWidth(ReadU16(record.body.data()), record.body[2]);
}

void FileReader::Name(const RecordView& record) {
  if (record.body.size() < kNameBodyBytes) {
    Damaged(record, "NAME");
    return;
  }
  const auto* first = reinterpret_cast<const char*>(record.body.data());
  std::string_view name(first, kNameBytes);
  name = name.substr(0, name.find('\0'));
  const std::uint8_t* corners = record.body.data() + kNameBytes;
  const Position from{ReadU16(corners), ReadU16(corners + 2), 0};
  const Position to{ReadU16(corners + 4), ReadU16(corners + 6), 0};
  if (name.empty()) {
    Damaged(record, "NAME");
    return;
  }
  if (name.size() > 10) {
    sink_.NoteFile("range name " + std::string(name) + " cut to its first 10 characters");
  }
  sink_.RangeName(name, from, to);
}

void FileReader::Summary(const RecordCursor& cursor, bool ended) {
  if (cursor.truncated()) {
    sink_.NoteFile("the file ends inside a record at byte " + std::to_string(cursor.offset()) +
                   ": the rest of it could not be read");
  } else if (!ended) {
    sink_.NoteFile("the file has no end record: it may have been cut short");
  }
  if (unknown_records_ > 0) {
    sink_.NoteFile(std::to_string(unknown_records_) + " records of kinds this program does not know were skipped");
  }
  if (past_limits_ > 0) {
    sink_.NoteFile(std::to_string(past_limits_) +
                   " cells lie past column IV or row 8192, where a 1-2-3 sheet ends");
  }
  if (blank_formats_ > 0) {
    sink_.NoteFile(std::to_string(blank_formats_) + " empty cells with formats of their own were left empty");
  }
  if (inexact_formats_ > 0) {
    sink_.NoteFile(std::to_string(inexact_formats_) +
                   " cells have formats that show here a little differently (the nearest format was taken)");
  }
}

}  // namespace

int ReadLotusFile(std::string_view bytes, const LotusReadOptions& options, CellSink& sink) {
  return FileReader(bytes, options, sink).Run();
}

}  // namespace exchange
