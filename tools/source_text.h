// Shared reading of the text sources that the build compiles into record
// files: lines with their numbers, comments, header lines of the form
// "<keyword> <number> <rest>", text lines that start with "|", and the
// diagnostics that stop the build.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct Diagnostic {
  int line = 0;  // 1-based line of the source; 0 for the source as a whole
  std::string message;
};

// Formats "name:line: message" lines, one per diagnostic.
std::string FormatDiagnostics(std::string_view source_name, const std::vector<Diagnostic>& diagnostics);

struct SourceLine {
  int number = 0;
  std::string_view text;  // without the line end and without trailing blanks
};

// The lines that carry content: blank lines and lines whose first character
// is "#" are left out.
std::vector<SourceLine> ContentLines(std::string_view source);

// The text of a "|" line: everything after the bar.
inline bool IsTextLine(std::string_view line) { return !line.empty() && line.front() == '|'; }
inline std::string_view TextOf(std::string_view line) { return line.substr(1); }

struct Header {
  std::uint32_t number = 0;
  std::string_view rest;  // the text after the number, leading blanks removed
};

// Reads "<keyword> <number> <rest>"; nothing when the line does not start
// with the keyword and a blank. `error` receives why the number is not valid
// when the keyword matches but the number does not read (up to `max_number`).
std::optional<Header> ReadHeader(std::string_view line, std::string_view keyword, std::uint32_t max_number,
                                 std::string& error);

// Checks that a header's number goes up from the previous one (`last`, set
// to `number` afterwards); appends a diagnostic when it does not.
void CheckNumberOrder(std::string_view keyword, std::uint32_t number, std::optional<std::uint32_t>& last, int line,
                      std::vector<Diagnostic>& diagnostics);

// Checks that `text` holds only printable characters and fits in `max`
// characters; appends a diagnostic naming `what` when it does not.
void CheckText(std::string_view text, std::size_t max, std::string_view what, int line,
               std::vector<Diagnostic>& diagnostics);

// Reads a whole file; false when it cannot be read.
bool ReadSourceFile(const std::string& path, std::string& text);

// A file of fixed-size records, record n at n times the record size, for
// entries that carry a `number` and a `record` with its `bytes()`; numbers no
// entry has are zero-filled records.
template <typename Entry>
std::vector<std::uint8_t> BuildRecordFile(const std::vector<Entry>& entries) {
  std::uint32_t count = 0;
  for (const Entry& e : entries) count = std::max(count, e.number + 1);
  if (entries.empty()) return {};
  const std::size_t size = entries.front().record.bytes().size();
  std::vector<std::uint8_t> file(static_cast<std::size_t>(count) * size, 0);
  for (const Entry& e : entries) {
    std::copy(e.record.bytes().begin(), e.record.bytes().end(),
              file.begin() + static_cast<std::ptrdiff_t>(e.number * size));
  }
  return file;
}

// The whole of a compiler program: "<tool> SOURCE OUTPUT". `compile` turns
// the source text into the output bytes or fills the diagnostics. Faults are
// listed on standard error and give exit status 1, leaving the output file as
// it was; a written output replaces the old one as a whole.
using Compile = std::function<std::vector<std::uint8_t>(std::string_view, std::vector<Diagnostic>&)>;
int RunCompiler(std::string_view tool, int argc, char** argv, const Compile& compile);

}  // namespace tools
