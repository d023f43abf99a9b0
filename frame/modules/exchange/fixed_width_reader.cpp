#include "frame/modules/exchange/fixed_width_reader.h"

#include <string>
#include <vector>

#include "frame/modules/exchange/text_field.h"
#include "real/real_text.h"

namespace exchange {
namespace {

constexpr int kTabStop = 8;

struct Line {
  std::string text;
  bool page_break = false;
};

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = pos;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    Line line;
    const std::string_view raw = bytes.substr(pos, end - pos);
    if (raw == "\f") {
      line.page_break = true;
    } else {
      for (char c : raw) {
        if (c == '\t') {
          line.text.append(static_cast<std::size_t>(kTabStop - static_cast<int>(line.text.size()) % kTabStop), ' ');
        } else {
          line.text.push_back(c);
        }
      }
    }
    lines.push_back(std::move(line));
    pos = end;
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

// A character position counts once for each byte of UTF-8 that does not
// start a character.
std::vector<std::size_t> CharacterStarts(const std::string& text, TextEncoding encoding) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (encoding != TextEncoding::kUtf8 || (byte & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

bool IsNumberWord(std::string_view word) {
  real::Real value;
  return real::ReadReal(word, value) == 0;
}

// Field starts from the heading's words, or none when the line is no
// heading.
std::vector<std::size_t> HeadingStarts(const std::string& line, const std::vector<std::size_t>& chars) {
  std::vector<std::size_t> starts{0};
  std::size_t c = 0;
  const std::size_t count = chars.size() - 1;
  while (c < count) {
    while (c < count && line[chars[c]] == ' ') ++c;
    if (c >= count) break;
    const std::size_t word = c;
    while (c < count && line[chars[c]] != ' ') ++c;
    if (IsNumberWord(std::string_view(line).substr(chars[word], chars[c] - chars[word]))) return {};
    if (word != 0) starts.push_back(word);
  }
  return starts;
}

// Field starts from the runs of positions that some line fills.
std::vector<std::size_t> FilledRunStarts(const std::vector<Line>& lines, TextEncoding encoding) {
  std::vector<bool> filled;
  for (const Line& line : lines) {
    const std::vector<std::size_t> chars = CharacterStarts(line.text, encoding);
    if (filled.size() < chars.size() - 1) filled.resize(chars.size() - 1, false);
    for (std::size_t c = 0; c + 1 < chars.size(); ++c) {
      if (line.text[chars[c]] != ' ') filled[c] = true;
    }
  }
  std::vector<std::size_t> starts;
  for (std::size_t c = 0; c < filled.size(); ++c) {
    if (filled[c] && (c == 0 || !filled[c - 1])) starts.push_back(c);
  }
  if (starts.empty()) starts.push_back(0);
  starts.front() = 0;
  return starts;
}

}  // namespace

int ReadFixedWidthText(std::string_view bytes, TextEncoding encoding, CellSink& sink) {
  TextEncoding used = encoding;
  if (!PrepareText(bytes, encoding, used, sink)) return kUnreadableFileError;
  const std::vector<Line> lines = SplitLines(bytes);
  std::vector<std::size_t> starts;
  for (const Line& line : lines) {
    if (line.page_break || line.text.find_first_not_of(' ') == std::string::npos) continue;
    starts = HeadingStarts(line.text, CharacterStarts(line.text, used));
    break;
  }
  if (starts.empty()) starts = FilledRunStarts(lines, used);
  Position at;
  for (const Line& line : lines) {
    if (line.page_break) {
      ++at.page;
      at.row = 0;
      continue;
    }
    const std::vector<std::size_t> chars = CharacterStarts(line.text, used);
    const std::size_t count = chars.size() - 1;
    for (std::size_t f = 0; f < starts.size() && starts[f] < count; ++f) {
      const std::size_t end = f + 1 < starts.size() ? std::min(starts[f + 1], count) : count;
      std::string_view field = std::string_view(line.text).substr(chars[starts[f]], chars[end] - chars[starts[f]]);
      while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
      at.column = static_cast<int>(f);
      if (!EnterTextField(sink, at, field, used)) return 0;
    }
    ++at.row;
  }
  return 0;
}

}  // namespace exchange
