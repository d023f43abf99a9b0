#include "frame/modules/exchange/delimited_writer.h"

#include <algorithm>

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

class DelimitedWriter {
 public:
  DelimitedWriter(CellSource& source, char separator, std::string& out, const TextPieces& pieces)
      : source_(source), separator_(separator), out_(out), pieces_(pieces) {}

  int Run() {
    const bool complete = source_.ForEachCell([this](const SourceCell& cell) {
      if (pieces_ && out_.size() >= kTextPieceBytes) pieces_(out_);
      MoveTo(cell.at);
      Field(cell);
      return true;
    });
    if (!complete) return kExchangeCancelled;
    if (line_open_) out_.append(kLineEnd);
    if (formulas_ != 0) {
      source_.NoteFile(std::to_string(formulas_) + " formula(s) written as their values");
    }
    return 0;
  }

 private:
  void MoveTo(Position at) {
    while (page_ < at.page) {
      if (line_open_) out_.append(kLineEnd);
      out_.append(kPageBreak);
      line_open_ = false;
      ++page_;
      row_ = 0;
      last_column_ = -1;
    }
    for (; row_ < at.row; ++row_) {
      out_.append(kLineEnd);
      last_column_ = -1;
    }
    // One separator after each field of the line, empty fields included.
    const int separators = at.column - last_column_ - (last_column_ < 0 ? 1 : 0);
    out_.append(static_cast<std::size_t>(separators), separator_);
    last_column_ = at.column;
    line_open_ = true;
  }

  void Field(const SourceCell& cell) {
    const std::uint8_t* r = cell.record;
    switch (model::RecordKind(r)) {
      case model::CellKind::Number:
        AppendValue(out_, r);
        break;
      case model::CellKind::Formula:
        ++formulas_;
        AppendValue(out_, r);
        break;
      case model::CellKind::Text: {
        std::string_view text = model::RecordText(r);
        if (!text.empty() && model::IsLabelPrefix(text.front())) text.remove_prefix(1);
        AppendText(out_, text, separator_);
        break;
      }
      case model::CellKind::TxtForm:
        ++formulas_;
        AppendText(out_, model::RecordText(r), separator_);
        break;
      case model::CellKind::Error:
        source_.Note(cell.at, "an error value, written as an empty field");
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
