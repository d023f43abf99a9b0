// The text of a macro file as the macro editor holds it: its lines without
// their line ends, and the line end the file uses, so that saving gives back
// the same bytes for every line left unchanged.
//
// Invariants: at least one line; no line holds a line feed; no line is
// longer than kEditorLineMax; at most kEditorLineCountMax lines. A file
// that ends with a line end has an empty last line (the place after it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macro/macro_file.h"

namespace editor {

// A line the macro reads whole: the loader keeps at most this many
// characters of a line, so the editor never makes a longer one.
inline constexpr std::size_t kEditorLineMax = macro::kMacroLineMax;
// Line numbers of macro files are 16-bit numbers.
inline constexpr std::size_t kEditorLineCountMax = 65535;

enum class TextFault : std::uint8_t {
  kNone,
  kTooManyLines,  // more than kEditorLineCountMax lines
  kLineTooLong,   // a line longer than kEditorLineMax characters
  kNotText,       // a zero byte: not a text file
};

struct TextRead {
  TextFault fault = TextFault::kNone;
  int line = 0;  // the first line at fault (1-based), 0 for none
};

struct MacroText {
  std::vector<std::string> lines{std::string()};
  // The file's lines end with carriage return and line feed (every line
  // end of the file did); otherwise with a line feed alone, and a carriage
  // return is kept as a character of its line.
  bool crlf = false;
};

// The largest file that can hold lines within the limits: anything larger
// is refused before it is read.
inline constexpr std::uint64_t kEditorFileMax = kEditorLineCountMax * (kEditorLineMax + 2);

// Splits the bytes of a file into `text`; on a fault `text` is left as it
// was and the result names the first line at fault.
TextRead ReadMacroText(std::string_view bytes, MacroText& text);

// The bytes of the file: the lines joined by the file's line end.
std::string WriteMacroText(const MacroText& text);

}  // namespace editor
