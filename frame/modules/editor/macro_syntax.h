// What each character of a macro line is, as the macro loader and the
// interpreter will read it: the editor colours a line by these kinds. The
// command words and key names are those of the macro subsystem's own tables
// (a word or a name they do not know is shown as such).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace editor {

enum class MacroSpan : std::uint8_t {
  kPlain,       // blanks around the line, typed characters, plain arguments
  kMark,        // the first character of a keystroke, command or label line
  kKeyName,     // a key name in angle brackets that reads as one key
  kCommand,     // a command word of the language
  kString,      // a quoted argument, quotes included
  kExpression,  // a bracketed expression, brackets included
  kLabel,       // the name of a label line
  kComment,     // a comment line
  kFaulty,      // a line of no known kind, or a command word no slot holds
  kCount,
};

// One kind for each character of `line`.
std::vector<MacroSpan> ClassifyMacroLine(std::string_view line);

}  // namespace editor
