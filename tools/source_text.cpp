/*
 * Holds the steps the source compilers share, from reading the source to writing the result.
 * RunCompiler loads the text, hands it to the compile function and writes the returned bytes only
 * when no diagnostic was added. Inside compile, a parser gets its lines from ContentLines, splits
 * headers with ReadHeader and checks them with functions that append to the diagnostics and let
 * reading go on. Lines and headers are views into the source text, which must outlive them.
 */
#include "tools/source_text.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/file_services.h"

namespace tools {

std::string FormatDiagnostics(std::string_view source_name, const std::vector<Diagnostic>& diagnostics) {
  std::string out;
  for (const Diagnostic& d : diagnostics) {
    out += source_name;
    if (d.line > 0) out += ":" + std::to_string(d.line);
    out += ": " + d.message + "\n";
  }
  return out;
}

std::vector<SourceLine> ContentLines(std::string_view source) {
  std::vector<SourceLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view text = source.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so diagnostics name the line's place in
    // the file.
    ++number;
    // Dropping "\r" too makes sources with CRLF line ends read the same.
    std::size_t last = text.find_last_not_of(" \t\r");
    text = last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
    if (text.empty() || text.front() == '#') continue;
    lines.push_back({number, text});
  }
  return lines;
}

// With keyword "topic", the line "topic 12  Files" has a digit run of 2, giving number 12 and rest
// "Files". A returned header is usable only when `error` is empty.
std::optional<Header> ReadHeader(std::string_view line, std::string_view keyword, std::uint32_t max_number,
                                 std::string& error) {
  error.clear();
  if (line.size() <= keyword.size() || line.substr(0, keyword.size()) != keyword || line[keyword.size()] != ' ') {
    return std::nullopt;
  }
  std::string_view rest = line.substr(keyword.size());
  // find_first_not_of gives npos when only blanks are left; min then keeps remove_prefix inside
  // the view.
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  std::size_t digits = rest.find_first_not_of("0123456789");
  if (digits == std::string_view::npos) digits = rest.size();
  Header header;
  auto [end, status] = std::from_chars(rest.data(), rest.data() + digits, header.number);
  // Digits that overflow 32 bits leave number at 0, which would pass the limit; status catches
  // them.
  if (digits == 0 || status != std::errc() || end != rest.data() + digits || header.number > max_number) {
    error = std::string(keyword) + " number must be 0 to " + std::to_string(max_number);
    return header;
  }
  rest.remove_prefix(digits);
  if (!rest.empty() && rest.front() != ' ') {
    error = "blank expected after the " + std::string(keyword) + " number";
    return header;
  }
  rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
  header.rest = rest;
  return header;
}

void CheckNumberOrder(std::string_view keyword, std::uint32_t number, std::optional<std::uint32_t>& last, int line,
                      std::vector<Diagnostic>& diagnostics) {
  if (last && number <= *last) {
    std::string what = std::string(keyword) + " " + std::to_string(number);
    diagnostics.push_back({line, what + (number == *last ? " is given twice"
                                                          : " comes after " + std::string(keyword) + " " +
                                                                std::to_string(*last)) +
                                     "; numbers must go up"});
  }
  // Set after a fault too: 5, 3, 4 gives one complaint, for 3, because 4 is then compared with 3.
  last = number;
}

void CheckText(std::string_view text, std::size_t max, std::string_view what, int line,
               std::vector<Diagnostic>& diagnostics) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126) {
      diagnostics.push_back({line, std::string(what) + " holds a character that is not printable ASCII"});
      // One bad character is enough: the text gets a single diagnostic and its length is not
      // checked.
      return;
    }
  }
  if (text.size() > max) {
    diagnostics.push_back({line, std::string(what) + " is " + std::to_string(text.size()) +
                                     " characters long; at most " + std::to_string(max) + " fit"});
  }
}

bool ReadSourceFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  // An empty file does not set badbit on the stream, so it counts as read and gives an empty text.
  return !in.bad();
}

int RunCompiler(std::string_view tool, int argc, char** argv, const Compile& compile) {
  std::string name(tool);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", name.c_str());
    return 2;
  }
  std::string source;
  if (!ReadSourceFile(argv[1], source)) {
    std::fprintf(stderr, "%s: cannot read %s\n", name.c_str(), argv[1]);
    return 1;
  }
  std::vector<Diagnostic> diagnostics;
  std::vector<std::uint8_t> output = compile(source, diagnostics);
  // Has to come before the write: compile may return bytes for a faulty source as well, and the
  // old output must stay.
  if (!diagnostics.empty()) {
    std::fputs(FormatDiagnostics(argv[1], diagnostics).c_str(), stderr);
    return 1;
  }
  if (platform::WriteFileReplacing(argv[2], output) != platform::kIoOk) {
    std::fprintf(stderr, "%s: cannot write %s\n", name.c_str(), argv[2]);
    return 1;
  }
  return 0;
}

}  // namespace tools
