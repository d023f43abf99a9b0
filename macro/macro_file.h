// A macro file in memory: its stored lines in file order, with the jump
// targets of the block directives fixed while loading, so that no directive
// searches the file while the macro runs.
//
// Invariants of a loaded file: every block directive is paired (an opener
// without its closer, or a closer without its opener, refuses the whole
// file); a target is an index into the lines or kBeforeFirstLine, from which
// advancing leads to the first line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace macro {

inline constexpr int kNoTarget = -2;
inline constexpr int kBeforeFirstLine = -1;
// A stored line keeps at most this many characters.
inline constexpr std::size_t kMacroLineMax = 255;
// Open blocks of one kind a file may nest.
inline constexpr std::size_t kBlockStackSize = 100;
// The extension of macro files.
inline constexpr std::string_view kMacroExtension = "TBM";

struct MacroLine {
  int target = kNoTarget;
  int number = 0;    // 1-based line of the file, blank and comment lines counted
  std::string text;  // trimmed of characters of code 32 or below at both ends
};

enum class LoadFault : std::uint8_t {
  kNone,
  kUnbalanced,     // a closing directive without its block, or a block never closed
  kTooManyBlocks,  // more than kBlockStackSize open blocks of one kind
};

struct LoadResult {
  LoadFault fault = LoadFault::kNone;
  int line_number = 0;  // the line at fault
};

// Text trimmed at both ends of characters of code 32 or below.
std::string_view TrimControls(std::string_view text);

// Reads a macro file's text into `lines` (emptied first). Blank lines and
// lines starting with "!" are comments. On a fault `lines` is emptied.
LoadResult LoadMacroLines(std::string_view text, std::vector<MacroLine>& lines);

// The first token of a line: the text up to the first blank or comma.
std::string_view FirstToken(std::string_view line);

}  // namespace macro
