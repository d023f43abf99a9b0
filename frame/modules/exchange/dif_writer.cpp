#include "frame/modules/exchange/dif_writer.h"

#include "frame/modules/exchange/number_text.h"
#include "model/cell_entry.h"
#include "model/cell_record.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kLineEnd);
}

void HeaderItem(std::string& out, std::string_view topic, int count) {
  Line(out, topic);
  Line(out, "0," + std::to_string(count));
  Line(out, "\"\"");
}

void StringValue(std::string& out, std::string_view cp437) {
  Line(out, "1,0");
  out.push_back('"');
  for (char c : platform::Cp437ToUtf8(cp437)) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  out.append(kLineEnd);
}

void NumberValue(std::string& out, real::Real value) {
  out.append("0,");
  AppendNumberText(out, value);
  out.append(kLineEnd);
  Line(out, "V");
}

class DifWriter {
 public:
  DifWriter(CellSource& source, std::string& out) : source_(source), out_(out), extent_(source.Extent()) {}

  int Run() {
    HeaderItem(out_, "TABLE", 1);
    HeaderItem(out_, "VECTORS", extent_.column);
    HeaderItem(out_, "TUPLES", extent_.row);
    HeaderItem(out_, "DATA", 0);
    bool later_pages = false;
    const bool complete = source_.ForEachCell([&](const SourceCell& cell) {
      if (cell.at.page > 0) {
        later_pages = true;
        return false;
      }
      MoveTo(cell.at.row, cell.at.column);
      Value(cell);
      return true;
    });
    if (!complete && !later_pages) return kExchangeCancelled;
    MoveTo(extent_.row, 0);
    Line(out_, "-1,0");
    Line(out_, "EOD");
    if (later_pages) source_.NoteFile("DIF holds one page: only the block's first page was written");
    if (formulas_ != 0) source_.NoteFile(std::to_string(formulas_) + " formula(s) written as their values");
    return 0;
  }

 private:
  // Empty values up to (row, column), opening each row on the way.
  void MoveTo(int row, int column) {
    while (row_ < row) {
      if (row_ >= 0) FillTo(extent_.column);
      ++row_;
      column_ = 0;
      if (row_ < extent_.row) {
        Line(out_, "-1,0");
        Line(out_, "BOT");
      }
    }
    FillTo(column);
  }

  void FillTo(int column) {
    for (; column_ < column; ++column_) StringValue(out_, "");
  }

  void Value(const SourceCell& cell) {
    const std::uint8_t* r = cell.record;
    switch (model::RecordKind(r)) {
      case model::CellKind::Formula:
        ++formulas_;
        [[fallthrough]];
      case model::CellKind::Number:
        NumberValue(out_, model::RecordValue(r));
        break;
      case model::CellKind::TxtForm:
        ++formulas_;
        StringValue(out_, model::RecordText(r));
        break;
      case model::CellKind::Text: {
        std::string_view text = model::RecordText(r);
        if (!text.empty() && model::IsLabelPrefix(text.front())) text.remove_prefix(1);
        StringValue(out_, text);
        break;
      }
      case model::CellKind::Error:
        Line(out_, "0,0");
        Line(out_, "ERROR");
        break;
      default:
        StringValue(out_, "");
        break;
    }
    ++column_;
  }

  CellSource& source_;
  std::string& out_;
  Position extent_;
  int row_ = -1;
  int column_ = 0;
  int formulas_ = 0;
};

}  // namespace

int WriteDifText(CellSource& source, std::string& out) { return DifWriter(source, out).Run(); }

}  // namespace exchange
