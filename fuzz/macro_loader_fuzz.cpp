// Macro files: any bytes load as lines whose numbers rise, whose texts are
// trimmed and within a macro line's length, and whose jump targets are
// lines of the file, every block directive paired; a refused file leaves no
// line. The macro editor reads the same bytes into lines that write back as
// the same bytes, and colours every character of each.
#include <string>
#include <string_view>
#include <vector>

#include "frame/modules/editor/macro_syntax.h"
#include "frame/modules/editor/macro_text.h"
#include "fuzz/targets.h"
#include "macro/command_table.h"
#include "macro/macro_file.h"

namespace fuzz {
namespace {

macro::Command Directive(std::string_view text) {
  if (text.empty() || text.front() != '#') return macro::Command::kNone;
  return macro::LookUpCommand(macro::FirstToken(macro::TrimControls(text.substr(1))));
}

// Openers and closers that jump get their target while loading.
bool NeedsTarget(macro::Command command) {
  switch (command) {
    case macro::Command::kIf:
    case macro::Command::kElse:
    case macro::Command::kNext:
    case macro::Command::kEndWhile:
    case macro::Command::kUntil: return true;
    default: return false;
  }
}

void CheckLoadedLines(std::string_view text) {
  std::vector<macro::MacroLine> lines;
  const macro::LoadResult result = macro::LoadMacroLines(text, lines);
  if (result.fault != macro::LoadFault::kNone) {
    Require(lines.empty(), "a refused file left lines");
    Require(result.line_number >= 1, "a refusal names no line");
    return;
  }
  int previous = 0;
  const int count = static_cast<int>(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const macro::MacroLine& line = lines[i];
    Require(line.number > previous, "line numbers do not rise");
    previous = line.number;
    Require(!line.text.empty() && line.text.size() <= macro::kMacroLineMax, "a stored line is empty or too long");
    Require(static_cast<unsigned char>(line.text.front()) > 32 && line.text.front() != '!', "a stored line is a comment");
    Require(line.target == macro::kNoTarget || line.target == macro::kBeforeFirstLine ||
                (line.target >= 0 && line.target < count),
            "a jump target outside the file");
    if (NeedsTarget(Directive(line.text))) Require(line.target != macro::kNoTarget, "a directive without its pair");
    // A loop's opener is the line after the one its closer jumps back to.
    const macro::Command command = Directive(line.text);
    if (command == macro::Command::kNext || command == macro::Command::kEndWhile) {
      const int opener = line.target + 1;
      Require(opener >= 0 && opener < static_cast<int>(i), "a loop closer before its opener");
      Require(lines[static_cast<std::size_t>(opener)].target == static_cast<int>(i), "a loop opener not paired back");
    }
  }
}

void CheckEditorText(std::string_view text) {
  editor::MacroText lines;
  const editor::TextRead read = editor::ReadMacroText(text, lines);
  if (read.fault != editor::TextFault::kNone) {
    Require(read.line >= 1, "an editor refusal names no line");
    return;
  }
  Require(editor::WriteMacroText(lines) == text, "the editor does not write back what it read");
  for (const std::string& line : lines.lines) {
    Require(line.size() <= editor::kEditorLineMax, "an editor line too long");
    Require(editor::ClassifyMacroLine(line).size() == line.size(), "a character without a colour");
  }
}

}  // namespace

void MacroLoader(Input input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  CheckLoadedLines(text);
  CheckEditorText(text);
}

}  // namespace fuzz
