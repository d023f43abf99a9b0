#include "frame/modules/exchange/delimited_writer.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "display/value_format.h"
#include "frame/modules/exchange/number_text.h"
#include "model/cell_entry.h"
#include "model/cell_record.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPageBreak = "\f\r\n";

bool NeedsQuotes(std::string_view text, char separator) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ' || text == "\f") return true;
  return std::any_of(text.begin(), text.end(),
                     [separator](char c) { return c == separator || c == '"' || c == '\n' || c == '\r'; });
}

void AppendText(std::string& out, std::string_view cp437, char separator) {
  const bool ascii =
      std::all_of(cp437.begin(), cp437.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::string utf8 = ascii ? std::string() : platform::Cp437ToUtf8(cp437);
  const std::string_view text = ascii ? cp437 : std::string_view(utf8);
  if (!NeedsQuotes(text, separator)) {
    out.append(text);
    return;
  }
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void AppendValue(std::string& out, const std::uint8_t* record) {
  const real::Real value = model::RecordValue(record);
  if (display::IsDateFormat(model::FormatCode(model::RecordFormat(record))) && AppendIsoDate(out, value)) return;
  AppendNumberText(out, value);
}

constexpr std::string_view kErrorNote = "an error value, written as an empty field";

// The text of one row of the block and what it noted, made on a thread of
// its own.
struct RowLine {
  std::string text;  // the fields, each after its separators; no line end
  std::vector<std::pair<Position, std::string>> notes;
  std::size_t formulas = 0;
  bool any = false;  // the row holds a cell
};

class DelimitedWriter {
 public:
  DelimitedWriter(CellSource& source, char separator, std::string& out, const TextPieces& pieces)
      : source_(source), separator_(separator), out_(out), pieces_(pieces) {}

  int Run() {
    if (const RowReader* rows = source_.Rows(); rows != nullptr) {
      ByRows(*rows);
    } else {
      const bool complete = source_.ForEachCell([this](const SourceCell& cell) {
        if (pieces_ && out_.size() >= kTextPieceBytes) pieces_(out_);
        AdvanceTo(cell.at.page, cell.at.row);
        Separators(out_, cell.at.column);
        Field(cell, out_, formulas_, nullptr);
        return true;
      });
      if (!complete) return kExchangeCancelled;
    }
    if (line_open_) out_.append(kLineEnd);
    if (formulas_ != 0) {
      source_.NoteFile(std::to_string(formulas_) + " formula(s) written as their values");
    }
    return 0;
  }

 private:
  // Rows are made a batch at a time, the batch shared out among threads,
  // and put together in order: the same text and notes as one walk.
  static constexpr int kBatchRows = 256;
  static constexpr unsigned kMostThreads = 4;

  void ByRows(const RowReader& rows) {
    const Position extent = source_.Extent();
    const int total = extent.row * extent.page;
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
    std::vector<RowLine> batch(static_cast<std::size_t>(std::min(kBatchRows, total)));
    for (int first = 0; first < total; first += kBatchRows) {
      const int count = std::min(kBatchRows, total - first);
      const auto make = [&](int begin, int end) {
        std::vector<SourceCell> cells;
        for (int i = begin; i < end; ++i) {
          RowLine& line = batch[static_cast<std::size_t>(i)];
          line = RowLine{};
          cells.clear();
          const int index = first + i;
          rows.CellsOfRow(index % extent.row, index / extent.row, cells);
          int last_column = -1;
          for (const SourceCell& cell : cells) {
            Separators(line.text, cell.at.column, last_column);
            Field(cell, line.text, line.formulas, &line.notes);
          }
          line.any = !cells.empty();
        }
      };
      const int parts = std::min(threads, count);
      std::vector<std::thread> workers;
      for (int part = 1; part < parts; ++part) {
        const int begin = count * part / parts;
        const int end = count * (part + 1) / parts;
        try {
          workers.emplace_back(make, begin, end);
        } catch (const std::system_error&) {
          make(begin, end);
        }
      }
      make(0, count / parts);
      for (std::thread& worker : workers) worker.join();
      for (int i = 0; i < count; ++i) {
        RowLine& line = batch[static_cast<std::size_t>(i)];
        if (!line.any) continue;
        if (pieces_ && out_.size() >= kTextPieceBytes) pieces_(out_);
        AdvanceTo((first + i) / extent.row, (first + i) % extent.row);
        out_.append(line.text);
        for (auto& [at, note] : line.notes) source_.Note(at, std::move(note));
        formulas_ += line.formulas;
      }
    }
  }

  // Ends the lines and pages before the row, and opens its line.
  void AdvanceTo(int page, int row) {
    while (page_ < page) {
      if (line_open_) out_.append(kLineEnd);
      out_.append(kPageBreak);
      line_open_ = false;
      ++page_;
      row_ = 0;
      last_column_ = -1;
    }
    for (; row_ < row; ++row_) {
      out_.append(kLineEnd);
      last_column_ = -1;
    }
    line_open_ = true;
  }

  // One separator after each field of the line, empty fields included.
  void Separators(std::string& out, int column) { Separators(out, column, last_column_); }
  void Separators(std::string& out, int column, int& last_column) const {
    const int separators = column - last_column - (last_column < 0 ? 1 : 0);
    out.append(static_cast<std::size_t>(separators), separator_);
    last_column = column;
  }

  // The cell's text; `held` keeps the notes for later (a row made on a
  // thread of its own), else they go to the source.
  void Field(const SourceCell& cell, std::string& out, std::size_t& formulas,
             std::vector<std::pair<Position, std::string>>* held) const {
    const std::uint8_t* r = cell.record;
    switch (model::RecordKind(r)) {
      case model::CellKind::Number:
        AppendValue(out, r);
        break;
      case model::CellKind::Formula:
        ++formulas;
        AppendValue(out, r);
        break;
      case model::CellKind::Text: {
        std::string_view text = model::RecordText(r);
        if (!text.empty() && model::IsLabelPrefix(text.front())) text.remove_prefix(1);
        AppendText(out, text, separator_);
        break;
      }
      case model::CellKind::TxtForm:
        ++formulas;
        AppendText(out, model::RecordText(r), separator_);
        break;
      case model::CellKind::Error:
        if (held != nullptr) {
          held->emplace_back(cell.at, std::string(kErrorNote));
        } else {
          source_.Note(cell.at, std::string(kErrorNote));
        }
        break;
      default:
        break;
    }
  }

  CellSource& source_;
  char separator_;
  std::string& out_;
  const TextPieces& pieces_;
  int page_ = 0;
  int row_ = 0;
  int last_column_ = -1;  // the column of the line's last field, -1 for none
  bool line_open_ = false;  // a line of this page has been started
  std::size_t formulas_ = 0;
};

}  // namespace

int WriteDelimitedText(CellSource& source, char separator, std::string& out, const TextPieces& pieces) {
  return DelimitedWriter(source, separator, out, pieces).Run();
}

}  // namespace exchange
