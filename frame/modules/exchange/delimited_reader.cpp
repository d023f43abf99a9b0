#include "frame/modules/exchange/delimited_reader.h"

#include <string>

#include "frame/modules/exchange/text_field.h"

namespace exchange {
namespace {

class DelimitedReader {
 public:
  DelimitedReader(std::string_view text, char separator, TextEncoding encoding, CellSink& sink)
      : text_(text), separator_(separator), encoding_(encoding), sink_(sink) {}

  void Run() {
    while (pos_ < text_.size()) {
      if (PageBreak()) continue;
      if (!Record()) return;
    }
  }

 private:
  bool AtLineEnd() const { return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r'; }
  bool IsFieldEnd(char c) const { return c == separator_ || c == '\n' || c == '\r'; }
  void PassLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }

  // A line of one form feed.
  bool PageBreak() {
    if (text_[pos_] != '\f') return false;
    const std::size_t after = pos_ + 1;
    if (after < text_.size() && text_[after] != '\n' && text_[after] != '\r') return false;
    pos_ = after;
    PassLineEnd();
    ++at_.page;
    at_.row = 0;
    return true;
  }

  // One record; false when the sink says stop.
  bool Record() {
    at_.column = 0;
    for (;;) {
      std::string_view field;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field_.clear();
        QuotedField();
        field = field_;
      } else {
        // An unquoted field is read where it lies.
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsFieldEnd(text_[pos_])) ++pos_;
        field = text_.substr(start, pos_ - start);
      }
      if (!EnterTextField(sink_, at_, field, encoding_)) return false;
      if (pos_ < text_.size() && text_[pos_] == separator_) {
        ++pos_;
        ++at_.column;
        continue;
      }
      PassLineEnd();
      ++at_.row;
      return true;
    }
  }

  void QuotedField() {
    const Position start = at_;
    ++pos_;
    for (;;) {
      if (pos_ >= text_.size()) {
        sink_.Note(start, "its quoted text runs to the end of the file");
        return;
      }
      const std::size_t quote = text_.find('"', pos_);
      if (quote == std::string_view::npos) {
        field_.append(text_.substr(pos_));
        pos_ = text_.size();
        continue;
      }
      field_.append(text_.substr(pos_, quote - pos_));
      pos_ = quote + 1;
      if (pos_ < text_.size() && text_[pos_] == '"') {
        field_.push_back('"');
        ++pos_;
        continue;
      }
      break;
    }
    // Text between the closing quote and the separator is kept.
    if (!AtLineEnd() && text_[pos_] != separator_) {
      const std::size_t rest = pos_;
      while (!AtLineEnd() && text_[pos_] != separator_) ++pos_;
      field_.append(text_.substr(rest, pos_ - rest));
      sink_.Note(start, "text after the closing quote was kept");
    }
  }

  std::string_view text_;
  char separator_;
  TextEncoding encoding_;
  CellSink& sink_;
  std::size_t pos_ = 0;
  Position at_;
  std::string field_;
};

}  // namespace

int ReadDelimitedText(std::string_view bytes, char separator, TextEncoding encoding, CellSink& sink) {
  TextEncoding used = encoding;
  if (!PrepareText(bytes, encoding, used, sink)) return kUnreadableFileError;
  DelimitedReader(bytes, separator, used, sink).Run();
  return 0;
}

}  // namespace exchange
