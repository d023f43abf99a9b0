#include "frame/modules/exchange/lotus_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "frame/modules/exchange/lotus_formats.h"
#include "frame/modules/exchange/lotus_formula_writer.h"
#include "model/cell_record.h"

namespace exchange {
namespace {

// The width 1-2-3 gives a column without a width record.
constexpr int kLotusDefaultWidth = 9;

class FileWriter {
 public:
  FileWriter(CellSource& source, const LotusWriteOptions& options)
      : source_(source), options_(options), records_(bytes_), axes_(model::AxesOf(options.view)) {
    place_.view = options.view;
    place_.type = options.type;
  }

  int Run(std::string& out);

 private:
  bool Cell(const SourceCell& cell);
  void Number(const SourceCell& cell, std::uint8_t format, double value);
  void Label(const SourceCell& cell, std::uint8_t format, std::string_view label);
  void Formula(const SourceCell& cell, std::uint8_t format);
  void Widths(int columns);
  void Names();
  // Runs of cells mostly share a format: the last one is kept.
  std::uint8_t FormatOf(const std::uint8_t* record) {
    const int key = model::RecordFormat(record) << 8 | model::RecordDecimals(record);
    if (key != last_format_key_) {
      last_format_key_ = key;
      last_format_ = LotusFormatByte(model::RecordFormat(record), model::RecordDecimals(record));
    }
    if (!last_format_.exact) ++inexact_formats_;
    return last_format_.byte;
  }
  void Written(Position at) {
    last_column_ = std::max(last_column_, at.column);
    last_row_ = std::max(last_row_, at.row);
  }

  CellSource& source_;
  const LotusWriteOptions& options_;
  std::vector<std::uint8_t> bytes_;
  RecordWriter records_;
  const model::ViewAxes& axes_;
  LotusExportPlace place_;
  bool origin_known_ = false;
  int last_column_ = -1;
  int last_row_ = -1;
  std::size_t other_pages_ = 0;
  std::size_t inexact_formats_ = 0;
  int last_format_key_ = -1;
  LotusFormat last_format_;
};

int FileWriter::Run(std::string& out) {
  const Position extent = source_.Extent();
  source_.NoteFile("a 1-2-3 file holds one page: the page of " + source_.AddressText(Position{}) + " was written");
  records_.Bof(options_.type);
  const std::size_t range_at = bytes_.size();
  records_.Range(0, 0, 0, 0);
  Widths(std::min(extent.column, kLotusColumns));
  Names();
  if (!source_.ForEachCell([this](const SourceCell& cell) { return Cell(cell); })) return kExchangeCancelled;
  records_.Eof();

  // The range of the cells written: the first column is -1 when none was.
  std::vector<std::uint8_t> range;
  RecordWriter(range).Range(last_column_ < 0 ? 0xFFFF : 0, 0, std::max(last_column_, 0), std::max(last_row_, 0));
  std::copy(range.begin(), range.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(range_at));

  if (other_pages_ > 0) {
    source_.NoteFile(std::to_string(other_pages_) + " cells on the block's other pages were left out");
  }
  if (inexact_formats_ > 0) {
    source_.NoteFile(std::to_string(inexact_formats_) +
                     " cells have formats that 1-2-3 shows a little differently (the nearest one was written)");
  }
  out.assign(bytes_.begin(), bytes_.end());
  return 0;
}

void FileWriter::Widths(int columns) {
  for (int column = 0; column < columns; ++column) {
    const int width = source_.ColumnWidth(column, 0);
    if (width != kLotusDefaultWidth) records_.ColumnWidth(column, width);
  }
}

void FileWriter::Names() {
  for (const SourceName& name : source_.Names()) {
    const bool fits = name.first.page == 0 && name.last.page == 0 && name.last.column < kLotusColumns &&
                      name.first.column >= 0 && name.first.row >= 0 && name.last.row < kLotusRows;
    if (!fits) {
      source_.NoteFile("range name " + name.name + " reaches past the page written: left out");
      continue;
    }
    records_.Name(name.name, name.first.column, name.first.row, name.last.column, name.last.row);
  }
}

bool FileWriter::Cell(const SourceCell& cell) {
  if (cell.at.page != 0) {
    ++other_pages_;
    return true;
  }
  if (cell.at.column >= kLotusColumns) {
    source_.Note(cell.at, "lies past column IV, the last column of a 1-2-3 sheet: left out");
    return true;
  }
  if (!origin_known_) {
    place_.origin = cell.address;
    place_.origin.Set(axes_.column, cell.address.Get(axes_.column) - cell.at.column);
    place_.origin.Set(axes_.row, cell.address.Get(axes_.row) - cell.at.row);
    origin_known_ = true;
  }
  const std::uint8_t* record = cell.record;
  const std::uint8_t format = FormatOf(record);
  switch (model::RecordKind(record)) {
    case model::CellKind::Format:
      records_.Blank(format, cell.at.column, cell.at.row);
      break;
    case model::CellKind::Number:
      Number(cell, format, model::RecordValue(record).ToDouble());
      break;
    case model::CellKind::Text:
      Label(cell, format, model::RecordText(record));
      break;
    case model::CellKind::Formula:
    case model::CellKind::Error:
    case model::CellKind::TxtForm:
      Formula(cell, format);
      break;
    case model::CellKind::Blank:
      return true;
  }
  Written(cell.at);
  return true;
}

void FileWriter::Number(const SourceCell& cell, std::uint8_t format, double value) {
  if (std::trunc(value) == value && value >= kMinInteger && value <= kMaxInteger) {
    records_.Integer(format, cell.at.column, cell.at.row, static_cast<int>(value));
  } else {
    records_.Number(format, cell.at.column, cell.at.row, value);
  }
}

void FileWriter::Label(const SourceCell& cell, std::uint8_t format, std::string_view label) {
  if (const std::size_t nul = label.find('\0'); nul != std::string_view::npos) {
    source_.Note(cell.at, "label cut at a NUL character, which 1-2-3 labels cannot hold");
    label = label.substr(0, nul);
  }
  std::string text;
  if (label.empty() || std::strchr("'\"^\\", label.front()) == nullptr) text = "'";
  text.append(label);
  if (text.size() > kMaxLabelBytes) {
    source_.Note(cell.at, "label of " + std::to_string(text.size()) + " bytes cut to the 240 of a 1-2-3 label");
    text.resize(kMaxLabelBytes);
  }
  records_.Label(format, cell.at.column, cell.at.row, text);
}

void FileWriter::Formula(const SourceCell& cell, std::uint8_t format) {
  const std::uint8_t* record = cell.record;
  const model::CellKind kind = model::RecordKind(record);
  const bool text_result = kind == model::CellKind::TxtForm;
  if (text_result && options_.type == LotusFileType::kWks) {
    source_.Note(cell.at, "formula written as its value: a WKS file holds no text results");
    return Label(cell, format, "'" + std::string(model::RecordText(record)));
  }
  const LotusCodeResult code = LotusFormulaCode(record, cell.address, place_);
  if (!code.translated) {
    source_.Note(cell.at, "formula written as its value: " + code.problem);
    if (text_result) return Label(cell, format, "'" + std::string(model::RecordText(record)));
    if (kind == model::CellKind::Error) {
      return records_.Number(format, cell.at.column, cell.at.row, std::bit_cast<double>(kErrBits));
    }
    return Number(cell, format, model::RecordValue(record).ToDouble());
  }
  const double value = text_result              ? std::bit_cast<double>(kStringResultBits)
                       : kind == model::CellKind::Error ? std::bit_cast<double>(kErrBits)
                                                        : model::RecordValue(record).ToDouble();
  records_.Formula(format, cell.at.column, cell.at.row, value, code.code);
  if (text_result) records_.String(format, cell.at.column, cell.at.row, model::RecordText(record));
}

}  // namespace

int WriteLotusFile(CellSource& source, const LotusWriteOptions& options, std::string& out) {
  return FileWriter(source, options).Run(out);
}

}  // namespace exchange
