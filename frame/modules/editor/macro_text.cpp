#include "frame/modules/editor/macro_text.h"

namespace editor {

TextRead ReadMacroText(std::string_view bytes, MacroText& text) {
  if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
    int line = 1;
    for (std::size_t i = 0; i < zero; ++i) line += bytes[i] == '\n' ? 1 : 0;
    return TextRead{TextFault::kNotText, line};
  }
  // Carriage returns belong to the line ends only when every line end has
  // one; otherwise they are characters and stay where they are.
  bool crlf = false;
  std::size_t ends = 0;
  std::size_t crlf_ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    ++ends;
    if (i > 0 && bytes[i - 1] == '\r') ++crlf_ends;
  }
  crlf = ends > 0 && crlf_ends == ends;
  if (ends + 1 > kEditorLineCountMax) return TextRead{TextFault::kTooManyLines, static_cast<int>(kEditorLineCountMax + 1)};

  MacroText result;
  result.crlf = crlf;
  result.lines.clear();
  result.lines.reserve(ends + 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find('\n', start);
    std::string_view line = bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (crlf && end != std::string_view::npos) line.remove_suffix(1);
    if (line.size() > kEditorLineMax) return TextRead{TextFault::kLineTooLong, static_cast<int>(result.lines.size() + 1)};
    result.lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  text = std::move(result);
  return TextRead{};
}

std::string WriteMacroText(const MacroText& text) {
  const std::string_view end = text.crlf ? "\r\n" : "\n";
  std::string bytes;
  std::size_t size = 0;
  for (const std::string& line : text.lines) size += line.size() + end.size();
  bytes.reserve(size);
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (i > 0) bytes += end;
    bytes += text.lines[i];
  }
  return bytes;
}

}  // namespace editor
