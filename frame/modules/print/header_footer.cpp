#include "frame/modules/print/header_footer.h"

#include <array>

namespace print {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

std::string Expand(std::string_view part, int page, const formula::DateTime& date) {
  std::string text;
  for (const char c : part) {
    if (c == kPageNumberField) {
      text += std::to_string(page);
    } else if (c == kDateField) {
      text += HeaderDateText(date);
    } else {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace

std::string HeaderDateText(const formula::DateTime& date) {
  const std::size_t month = date.month >= 1 && date.month <= 12 ? static_cast<std::size_t>(date.month - 1) : 0;
  return TwoDigits(date.day) + "-" + std::string(kMonthNames[month]) + "-" + TwoDigits(date.year);
}

std::string HeaderFooterLine(std::string_view text, int page, const formula::DateTime& date, int width) {
  std::array<std::string, 3> parts;
  std::size_t part = 0;
  for (std::size_t start = 0; start <= text.size() && part < parts.size(); ++part) {
    const std::size_t end = part + 1 < parts.size() ? std::min(text.find(kPartDivider, start), text.size())
                                                    : text.size();
    parts[part] = Expand(text.substr(start, end - start), page, date);
    start = end + 1;
  }
  std::string line(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  const auto place = [&line](const std::string& piece, std::size_t at) {
    for (std::size_t i = 0; i < piece.size() && at + i < line.size(); ++i) line[at + i] = piece[i];
  };
  const std::size_t room = line.size();
  place(parts[1], parts[1].size() < room ? (room - parts[1].size()) / 2 : 0);
  place(parts[2], parts[2].size() < room ? room - parts[2].size() : 0);
  place(parts[0], 0);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace print
