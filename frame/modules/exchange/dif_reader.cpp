#include "frame/modules/exchange/dif_reader.h"

#include <string>

#include "frame/modules/exchange/text_field.h"
#include "real/real_text.h"

namespace exchange {
namespace {

// Reads the file a line at a time; line ends are LF, CRLF or CR.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  bool Next(std::string_view& line) {
    if (at_ >= bytes_.size()) return false;
    const std::size_t end = bytes_.find_first_of("\r\n", at_);
    const std::size_t stop = end == std::string_view::npos ? bytes_.size() : end;
    line = bytes_.substr(at_, stop - at_);
    at_ = stop;
    if (at_ < bytes_.size() && bytes_[at_] == '\r') ++at_;
    if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    ++number_;
    return true;
  }
  int LineNumber() const { return number_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  int number_ = 0;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The text of a string line: between its first and its last double quote,
// doubled quotes read as one (a writer that does not double them still
// reads right, since only the outer pair delimits); a line without quotes
// is the text itself.
std::string StringValue(std::string_view line) {
  line = Trimmed(line);
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::string(line);
  line = line.substr(1, line.size() - 2);
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    text.push_back(line[i]);
    if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') ++i;
  }
  return text;
}

class DifReader {
 public:
  DifReader(std::string_view bytes, TextEncoding encoding, CellSink& sink)
      : lines_(bytes), encoding_(encoding), sink_(sink) {}

  int Run() {
    if (!ReadHeader()) return kUnreadableFileError;
    std::string_view kind_line;
    std::string_view value_line;
    while (lines_.Next(kind_line)) {
      if (!lines_.Next(value_line)) {
        sink_.NoteFile("the file ends inside a value (line " + std::to_string(lines_.LineNumber()) + ")");
        break;
      }
      const Step step = Value(Trimmed(kind_line), Trimmed(value_line));
      if (step == Step::kStop) return kExchangeCancelled;
      if (step == Step::kEnd) return 0;
    }
    if (!ended_) sink_.NoteFile("the file ends without EOD");
    return 0;
  }

 private:
  enum class Step { kGo, kEnd, kStop };

  // Header items are three lines each (topic, "vector,value", string),
  // TABLE first and DATA last; they say nothing the data does not.
  bool ReadHeader() {
    constexpr int kMaxHeaderItems = 10000;
    std::string_view topic;
    std::string_view numbers;
    std::string_view text;
    for (int item = 0; item < kMaxHeaderItems; ++item) {
      if (!lines_.Next(topic)) return false;
      topic = Trimmed(topic);
      if (item == 0 && topic != "TABLE") return false;
      if (!lines_.Next(numbers) || !lines_.Next(text)) return false;
      if (topic == "DATA") return true;
    }
    return false;
  }

  Step Value(std::string_view kind_line, std::string_view value_line) {
    const std::size_t comma = kind_line.find(',');
    const std::string_view kind = Trimmed(kind_line.substr(0, comma));
    const std::string_view number = comma == std::string_view::npos ? std::string_view() : Trimmed(kind_line.substr(comma + 1));
    if (kind == "-1") {
      if (value_line == "BOT") {
        ++row_;
        column_ = 0;
      } else if (value_line == "EOD") {
        ended_ = true;
        return Step::kEnd;
      }
      return Step::kGo;
    }
    if (row_ < 0) {
      sink_.NoteFile("a value before the first BOT was passed over (line " + std::to_string(lines_.LineNumber()) + ")");
      return Step::kGo;
    }
    const Position at{column_++, row_, 0};
    bool go = true;
    if (kind == "0") {
      go = NumericValue(at, number, value_line);
    } else if (kind == "1") {
      const std::string text = StringValue(value_line);
      if (!text.empty()) go = EnterLabel(at, text);
    } else {
      sink_.Note(at, "a value of an unknown kind was passed over");
    }
    return go ? Step::kGo : Step::kStop;
  }

  bool NumericValue(Position at, std::string_view number, std::string_view indicator) {
    if (indicator == "V") {
      real::Real value;
      if (real::ReadReal(number, value) == 0) return sink_.Number(at, value);
      // Dates written as text in a numeric value ("2024-01-15"): read as
      // typed entry reads them. A formula's text stays text: the file says
      // the value is a number, and a file's number is never a formula.
      if (number.find_first_not_of(' ') != std::string_view::npos && number[number.find_first_not_of(' ')] == '=') {
        sink_.Note(at, "a numeric value that is a formula's text was kept as a label");
        return EnterLabel(at, std::string(number));
      }
      return EnterTextField(sink_, at, number, encoding_);
    }
    if (indicator == "TRUE") return sink_.Number(at, real::Real::FromInt(1));
    if (indicator == "FALSE") return sink_.Number(at, real::Real::FromInt(0));
    CachedValue cached;
    cached.kind = CachedValue::Kind::kError;
    if (indicator == "NA") return sink_.Formula(at, "=@NA", cached);
    if (indicator == "ERROR") return sink_.Formula(at, "=@ERR", cached);
    sink_.Note(at, "a number with the unknown indicator " + std::string(indicator.substr(0, 20)) + " was passed over");
    return true;
  }

  bool EnterLabel(Position at, const std::string& text) {
    std::string cp437 = text;
    if (encoding_ == TextEncoding::kUtf8) {
      std::size_t unmapped = 0;
      cp437 = Utf8ToCp437(text, unmapped);
      if (unmapped != 0) sink_.Note(at, std::to_string(unmapped) + " character(s) not in code page 437 became \"?\"");
    }
    return sink_.Label(at, 0, cp437);
  }

  LineReader lines_;
  TextEncoding encoding_;
  CellSink& sink_;
  int row_ = -1;
  int column_ = 0;
  bool ended_ = false;
};

}  // namespace

int ReadDifText(std::string_view bytes, TextEncoding encoding, CellSink& sink) {
  TextEncoding chosen = encoding;
  if (!PrepareText(bytes, encoding, chosen, sink)) return kUnreadableFileError;
  return DifReader(bytes, chosen, sink).Run();
}

}  // namespace exchange
