// Macro files read into lines and written back: line ends kept as the file
// has them, the limits a macro can read, and files that are not text.
#include "frame/modules/editor/macro_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

// The bytes serve twice: they are read into lines and crlf, and the lines written back must give
// them again. What follows the last line end is a line of its own, so "'a\n'b\n" has three lines,
// the last one empty, and an empty file has one empty line.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
  // False for a file of mixed ends: there each carriage return stays as the last character of its
  // line, so that writing with plain line feeds still gives the same bytes.
  bool crlf;
};

TEST(MacroText, ReadsLinesAndWritesTheSameBytesBack) {
  const ReadCase cases[] = {
      {"empty", "", {""}, false},
      {"one_line", "'a", {"'a"}, false},
      {"final_line_end", "'a\n'b\n", {"'a", "'b", ""}, false},
      {"crlf", "'a\r\n'b\r\n", {"'a", "'b", ""}, true},
      {"mixed_ends_keep_the_cr", "'a\r\n'b\n", {"'a\r", "'b", ""}, false},
      {"blank_lines", "\n\n", {"", "", ""}, false},
      {"indented", "  #EXIT  \n", {"  #EXIT  ", ""}, false},
      {"longest_line", std::string(255, 'x'), {std::string(255, 'x')}, false},
      {"longest_crlf_line", std::string(255, 'x') + "\r\n", {std::string(255, 'x'), ""}, true},
  };
  for (const ReadCase& c : cases) {
    MacroText text;
    const TextRead read = ReadMacroText(c.bytes, text);
    EXPECT_EQ(read.fault, TextFault::kNone) << c.name;
    EXPECT_EQ(text.lines, c.lines) << c.name;
    EXPECT_EQ(text.crlf, c.crlf) << c.name;
    EXPECT_EQ(WriteMacroText(text), c.bytes) << c.name;
  }
}

struct FaultCase {
  const char* name;
  std::string bytes;
  TextFault fault;
  int line;
};

TEST(MacroText, RefusesWhatAMacroCannotReadAndKeepsTheTextItHad) {
  // The zero byte case gives its length, 8, because a string built from the bare literal would end
  // before the zero.
  const FaultCase cases[] = {
      {"line_too_long", "'a\n" + std::string(256, 'x') + "\n", TextFault::kLineTooLong, 2},
      {"last_line_too_long", "'a\n'b\n" + std::string(300, 'x'), TextFault::kLineTooLong, 3},
      {"zero_byte", std::string("'a\n'b\n'\0", 8), TextFault::kNotText, 3},
      {"too_many_lines", std::string(65535, '\n'), TextFault::kTooManyLines, 65536},
  };
  for (const FaultCase& c : cases) {
    MacroText text;
    text.lines = {"kept"};
    const TextRead read = ReadMacroText(c.bytes, text);
    EXPECT_EQ(read.fault, c.fault) << c.name;
    EXPECT_EQ(read.line, c.line) << c.name;
    EXPECT_EQ(text.lines, std::vector<std::string>{"kept"}) << c.name;
  }
  MacroText most;
  EXPECT_EQ(ReadMacroText(std::string(65534, '\n'), most).fault, TextFault::kNone);
  EXPECT_EQ(most.lines.size(), 65535u);
}

}  // namespace
}  // namespace editor
