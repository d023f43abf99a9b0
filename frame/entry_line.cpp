#include "frame/entry_line.h"

#include <algorithm>

#include "macro/key_names.h"

namespace frame {

namespace {

void Draw(Program& program, const std::string& text, int cursor, int& offset, const EntryLineOptions& options) {
  platform::ScreenGrid& screen = program.Screen();
  if (cursor < offset) offset = cursor;
  if (cursor >= offset + options.width) offset = cursor - options.width + 1;
  for (int i = 0; i < options.width; ++i) {
    const int at = offset + i;
    const std::uint8_t ch = at < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]) : ' ';
    screen.Put(options.column + i, options.row, ch, options.colour);
  }
  screen.SetCursor(options.column + cursor - offset, options.row);
  screen.SetCursorShape(program.keys.InsertMode() ? platform::CursorShape::Underline : platform::CursorShape::Block);
  program.console.Present();
}

}  // namespace

bool EndsEntry(platform::KeyPair key) {
  return key == macro::kKeyUp || key == macro::kKeyDown || key == macro::kKeyPgUp || key == macro::kKeyPgDn ||
         key == macro::kKeyCtrlPgUp || key == macro::kKeyCtrlPgDn || key == macro::kKeyLeft ||
         key == macro::kKeyRight;
}

EntryLineResult EditEntryLine(Program& program, std::string& text, int cursor, const EntryLineOptions& options) {
  EntryLineResult result;
  const std::size_t max_length = static_cast<std::size_t>(options.max_length);
  if (text.size() > max_length) text.resize(max_length);
  cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
  int offset = 0;
  for (;;) {
    Draw(program, text, cursor, offset, options);
    platform::KeyPair key;
    if (!program.keys.ReadKey(key)) {
      result.cancelled = true;
      break;
    }
    const auto position = static_cast<std::size_t>(cursor);
    if (key == macro::kKeyEnter) {
      result.end_key = key;
      break;
    }
    if (key == macro::kKeyEsc) {
      result.cancelled = true;
      result.end_key = key;
      break;
    }
    if (options.entry_mode && EndsEntry(key)) {
      result.end_key = key;
      break;
    }
    if (key.extended) {
      if (key == macro::kKeyLeft) cursor = std::max(0, cursor - 1);
      else if (key == macro::kKeyRight) cursor = std::min(static_cast<int>(text.size()), cursor + 1);
      else if (key == macro::kKeyHome) cursor = 0;
      else if (key == macro::kKeyEnd) cursor = static_cast<int>(text.size());
      else if (key == macro::kKeyDel && position < text.size()) text.erase(position, 1);
      continue;
    }
    if (key == macro::kKeyBkSp) {
      if (cursor > 0) {
        text.erase(position - 1, 1);
        --cursor;
      }
      continue;
    }
    if (key.code < 0x20 || key.code == 0x7F || key.code == 0xFF) continue;
    const char ch = static_cast<char>(key.code);
    if (!program.keys.InsertMode() && position < text.size()) {
      text[position] = ch;
      ++cursor;
    } else if (text.size() < max_length) {
      text.insert(position, 1, ch);
      ++cursor;
    }
  }
  program.Screen().SetCursorShape(platform::CursorShape::Hidden);
  return result;
}

}  // namespace frame
