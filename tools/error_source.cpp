#include "tools/error_source.h"

#include <algorithm>
#include <string>

namespace tools {
namespace {

// Adds the message begun at `header_line` once its lines are known.
void FinishMessage(ErrorMessage& message, std::size_t line_count, int header_line,
                   std::vector<ErrorMessage>& messages, std::vector<Diagnostic>& diagnostics) {
  if (line_count == 0) {
    diagnostics.push_back({header_line, "error " + std::to_string(message.number) + " has no text lines"});
  }
  messages.push_back(message);
}

}  // namespace

std::vector<ErrorMessage> ParseErrorSource(std::string_view source, std::vector<Diagnostic>& diagnostics) {
  std::vector<ErrorMessage> messages;
  std::optional<ErrorMessage> current;
  int header_line = 0;
  std::size_t line_count = 0;
  std::optional<std::uint32_t> last_number;
  bool seen_header = false;
  for (const SourceLine& line : ContentLines(source)) {
    std::string error;
    if (std::optional<Header> header = ReadHeader(line.text, "error", kMaxErrorNumber, error)) {
      seen_header = true;
      if (current) FinishMessage(*current, line_count, header_line, messages, diagnostics);
      current.reset();
      if (!error.empty()) {
        diagnostics.push_back({line.number, error});
        continue;
      }
      CheckNumberOrder("error", header->number, last_number, line.number, diagnostics);
      if (header->rest.empty()) diagnostics.push_back({line.number, "error " + std::to_string(header->number) + " has no title"});
      CheckText(header->rest, ui::kErrorTitleMax, "title", line.number, diagnostics);
      current = ErrorMessage{header->number, {}};
      current->record.SetTitle(header->rest);
      header_line = line.number;
      line_count = 0;
    } else if (IsTextLine(line.text)) {
      if (!current) {
        // After a faulty header its lines are skipped; that fault is reported.
        if (!seen_header) diagnostics.push_back({line.number, "text line before the first \"error\" line"});
        continue;
      }
      std::string_view text = TextOf(line.text);
      CheckText(text, ui::kErrorLineMax, "line", line.number, diagnostics);
      if (++line_count > ui::kErrorLineCount) {
        diagnostics.push_back({line.number, "error " + std::to_string(current->number) + " has more than " +
                                                std::to_string(ui::kErrorLineCount) + " lines"});
        continue;
      }
      current->record.SetLine(line_count, text);
    } else {
      diagnostics.push_back({line.number, "expected \"error <number> <title>\" or a line starting with \"|\""});
    }
  }
  if (current) FinishMessage(*current, line_count, header_line, messages, diagnostics);
  if (messages.empty() && diagnostics.empty()) diagnostics.push_back({0, "no error messages"});
  return messages;
}

std::vector<std::uint8_t> BuildErrorFile(const std::vector<ErrorMessage>& messages) { return BuildRecordFile(messages); }

}  // namespace tools
