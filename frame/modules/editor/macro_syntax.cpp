/*
 * Sorts the characters of one macro line into kinds, giving one MacroSpan per character for the
 * screen to colour. ClassifyMacroLine trims the line, lets its first character decide the kind of
 * line, and hands keystroke and command lines to their own helpers. These paint over a vector that
 * starts out plain, so whatever they leave alone stays plain. Offsets passed along always refer to
 * the untrimmed line.
 */
#include "frame/modules/editor/macro_syntax.h"

#include <algorithm>

#include "macro/arguments.h"
#include "macro/command_table.h"
#include "macro/key_names.h"
#include "macro/macro_file.h"

namespace editor {
namespace {

void Paint(std::vector<MacroSpan>& spans, std::size_t from, std::size_t to, MacroSpan span) {
  to = std::min(to, spans.size());
  for (std::size_t i = from; i < to; ++i) spans[i] = span;
}

// The keys of a keystroke line after its apostrophe: a name in angle
// brackets that reads as one key is a key name; everything else is typed
// as it stands. A line of one bracketed expression types its result.
void KeystrokeSpans(std::string_view keys, std::size_t offset, std::vector<MacroSpan>& spans) {
  // "[]" alone is too short to count as an expression and goes through the key loop below.
  if (keys.size() > 2 && keys.front() == '[' && keys.back() == ']') {
    Paint(spans, offset, offset + keys.size(), MacroSpan::kExpression);
    return;
  }
  // TextToKey counts positions from 1 and moves `position` past the key it read. If it goes from 1
  // to 8 on "<Enter>a", indexes 0 to 6 are painted; a "<" read as a single character moves it by 1
  // and stays plain.
  int position = 1;
  const int size = static_cast<int>(keys.size());
  while (position <= size) {
    const int start = position;
    macro::TextToKey(keys, position);
    // Without this stop, a position that did not advance would loop forever.
    if (position <= start) break;
    if (keys[static_cast<std::size_t>(start - 1)] == '<' && position - start > 1) {
      Paint(spans, offset + static_cast<std::size_t>(start - 1), offset + static_cast<std::size_t>(position - 1),
            MacroSpan::kKeyName);
    }
  }
}

// A command line after its "#": the word, then its arguments as the
// interpreter splits them.
void CommandSpans(std::string_view text, std::size_t offset, std::vector<MacroSpan>& spans) {
  const std::vector<macro::RawToken> tokens = macro::SplitTokens(text);
  if (tokens.empty()) {
    // `offset` points just after the "#", so offset - 1 is the "#" itself, painted together with
    // the command word.
    Paint(spans, offset - 1, offset, MacroSpan::kFaulty);
    return;
  }
  const bool known = macro::LookUpCommand(tokens.front().text) != macro::Command::kNone;
  const MacroSpan word = known ? MacroSpan::kCommand : MacroSpan::kFaulty;
  Paint(spans, offset - 1, offset + tokens.front().end, word);
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const macro::RawToken& token = tokens[i];
    // An empty token has no first character to look at, and its start may lie at the end of the
    // text.
    if (token.end <= token.start) continue;
    const char first = text[token.start];
    if (first == '"') Paint(spans, offset + token.start, offset + token.end, MacroSpan::kString);
    if (first == '[') Paint(spans, offset + token.start, offset + token.end, MacroSpan::kExpression);
  }
}

}  // namespace

std::vector<MacroSpan> ClassifyMacroLine(std::string_view line) {
  std::vector<MacroSpan> spans(line.size(), MacroSpan::kPlain);
  const std::string_view trimmed = macro::TrimControls(line);
  if (trimmed.empty()) return spans;
  // The trimmed view points into `line`, so the pointer difference is the number of characters cut
  // from the front; those stay plain.
  const std::size_t offset = static_cast<std::size_t>(trimmed.data() - line.data());
  const std::size_t end = offset + trimmed.size();
  switch (trimmed.front()) {
    case '!':
      Paint(spans, offset, end, MacroSpan::kComment);
      break;
    case '\'':
      Paint(spans, offset, offset + 1, MacroSpan::kMark);
      KeystrokeSpans(trimmed.substr(1), offset + 1, spans);
      break;
    case '#':
      CommandSpans(trimmed.substr(1), offset + 1, spans);
      break;
    case ':':
      Paint(spans, offset, offset + 1, MacroSpan::kMark);
      Paint(spans, offset + 1, end, MacroSpan::kLabel);
      break;
    default:
      Paint(spans, offset, end, MacroSpan::kFaulty);
      break;
  }
  return spans;
}

}  // namespace editor
