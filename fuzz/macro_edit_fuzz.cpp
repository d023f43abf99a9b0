// The macro editor's buffer and screen under any keys: a file read as the
// editor reads it, then each byte of the front of the input one editing
// operation. After every operation the cursor stands in the text, the block
// in the lines, no line is longer than a macro line nor the text longer
// than a macro file, and the screen drawn from it keeps the cursor on it.
//
// Input: the operations up to the first zero byte, then the file.
#include <string>
#include <string_view>

#include "frame/modules/editor/edit_buffer.h"
#include "frame/modules/editor/editor_screen.h"
#include "frame/modules/editor/macro_text.h"
#include "fuzz/input_reader.h"
#include "fuzz/targets.h"
#include "platform/screen_grid.h"
#include "ui/screen_layer.h"

namespace fuzz {
namespace {

using editor::EditBuffer;

// The operation of one byte: its low five bits pick it, a typed character
// is the byte itself.
void Apply(EditBuffer& buffer, std::uint8_t op, bool& insert, std::string& search) {
  switch (op % 32) {
    case 0: buffer.Left(); break;
    case 1: buffer.Right(); break;
    case 2: buffer.Up(); break;
    case 3: buffer.Down(); break;
    case 4: buffer.Home(); break;
    case 5: buffer.End(); break;
    case 6: buffer.WordLeft(); break;
    case 7: buffer.WordRight(); break;
    case 8: buffer.PageUp(op / 32 * 7); break;
    case 9: buffer.PageDown(op / 32 * 7); break;
    case 10: buffer.Top(); break;
    case 11: buffer.Bottom(); break;
    case 12: buffer.SplitLine(); break;
    case 13: buffer.Backspace(); break;
    case 14: buffer.Delete(); break;
    case 15: buffer.DeleteLine(); break;
    case 16: buffer.Mark(); break;
    case 17: buffer.CopyBlock(); break;
    case 18: buffer.MoveBlock(); break;
    case 19: buffer.DeleteBlock(); break;
    case 20: buffer.Unmark(); break;
    case 21: insert = !insert; break;
    case 22: buffer.Find(search, op >= 128); break;
    case 23: search.push_back(static_cast<char>('a' + op / 32)); break;
    case 24: search.clear(); break;
    case 25: buffer.MoveTo(op * 3u, op / 8u); break;
    default: buffer.Type(static_cast<char>(op), insert); break;
  }
}

void CheckBuffer(const EditBuffer& buffer) {
  Require(buffer.LineCount() >= 1 && buffer.LineCount() <= editor::kEditorLineCountMax, "line count out of range");
  const editor::Cursor& cursor = buffer.GetCursor();
  Require(cursor.line < buffer.LineCount(), "cursor below the text");
  Require(cursor.column <= buffer.Line(cursor.line).size(), "cursor past its line");
  Require(buffer.Line(cursor.line).size() <= editor::kEditorLineMax, "a line too long");
  if (buffer.HasBlock()) {
    Require(buffer.BlockFirst() <= buffer.BlockLast() && buffer.BlockLast() < buffer.LineCount(), "block off the text");
  }
}

}  // namespace

void MacroEdit(Input input) {
  InputReader reader(input);
  const std::string ops = reader.Text(4096, 0);
  const Input rest = reader.Rest();
  editor::MacroText text;
  const std::string_view file(reinterpret_cast<const char*>(rest.data()), rest.size());
  if (editor::ReadMacroText(file, text).fault != editor::TextFault::kNone) return;
  EditBuffer buffer(std::move(text));
  platform::ScreenGrid grid(25);
  ui::ScreenLayer layer(grid);
  editor::EditorView view;
  const editor::EditorColours colours = editor::MakeEditorColours(layer, 0x70, 0x0F, 0x1F);
  bool insert = true;
  std::string search;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    Apply(buffer, static_cast<std::uint8_t>(ops[i]), insert, search);
    CheckBuffer(buffer);
    // The screen after every eighth operation and the last: drawing is the
    // slow part, and the view follows the cursor across any number of moves.
    if (i % 8 != 7 && i + 1 != ops.size()) continue;
    editor::EditorFrame frame;
    frame.file = "FUZZ.TBM";
    frame.insert = insert;
    frame.error_line = buffer.GetCursor().line;
    editor::DrawEditor(layer, buffer, view, frame, colours);
    Require(grid.CursorColumn() >= 1 && grid.CursorColumn() <= 80, "screen cursor off the row");
    Require(grid.CursorRow() >= 2 && grid.CursorRow() <= 24, "screen cursor off the text rows");
  }
  // What is saved reads back and saves again as the same bytes (a file
  // whose line ends became all carriage return and line feed reads back
  // with them as line ends, not as characters of its lines).
  const std::string saved = editor::WriteMacroText(buffer.Text());
  editor::MacroText again;
  Require(editor::ReadMacroText(saved, again).fault == editor::TextFault::kNone, "a saved text the editor cannot read");
  Require(editor::WriteMacroText(again) == saved, "a saved text reads back as other bytes");
}

}  // namespace fuzz
