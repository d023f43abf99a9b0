#include "frame/modules/exchange/cell_exchange.h"

#include <utility>

namespace exchange {

void ExchangeReport::Note(Position at, std::string text) {
  ++notes_;
  if (lines_.size() < kMaxLines) lines_.push_back(ReportLine{true, at, std::move(text)});
}

void ExchangeReport::NoteFile(std::string text) {
  ++notes_;
  if (lines_.size() < kMaxLines) lines_.push_back(ReportLine{false, {}, std::move(text)});
}

std::vector<std::string> ExchangeReport::Text(const std::function<std::string(Position)>& address_text) const {
  std::vector<std::string> text;
  text.reserve(lines_.size() + 1);
  for (const ReportLine& line : lines_) {
    text.push_back(line.has_position ? "cell " + address_text(line.at) + ": " + line.text : line.text);
  }
  if (notes_ > lines_.size()) {
    text.push_back("... and " + std::to_string(notes_ - lines_.size()) + " more notes like these");
  }
  return text;
}

}  // namespace exchange
