/*
 * Draws the editor's full screen again on each call, from the text buffer and a view that the
 * caller keeps between calls. DrawEditor first scrolls that view until the cursor is inside it,
 * because the text rows and the screen cursor are both placed relative to it. Then come the title
 * row, the text rows and the bottom row, each written to its full 80 columns so that nothing of
 * the previous picture stays. The colours are worked out beforehand by MakeEditorColours and only
 * looked up here.
 */
#include "frame/modules/editor/editor_screen.h"

#include <algorithm>
#include <vector>

#include "frame/modules/editor/editor_words.h"

namespace editor {
namespace {

constexpr int kColumns = 80;
constexpr int kTextTop = 2;

// Syntax colours on black, one per kind of character.
constexpr std::array<std::uint8_t, static_cast<std::size_t>(MacroSpan::kCount)> kSpanColours = {
    0x07,  // plain
    0x0F,  // mark
    0x0E,  // key name
    0x0F,  // command word
    0x0B,  // string
    0x0A,  // expression
    0x0D,  // label
    0x03,  // comment
    0x0C,  // faulty
};

std::string StatusText(const EditBuffer& buffer, const EditorFrame& frame) {
  const Cursor& cursor = buffer.GetCursor();
  // Line and column count from 0 in the buffer and from 1 on the screen.
  std::string text = std::string(kLineWord) + std::to_string(cursor.line + 1) + "/" +
                     std::to_string(buffer.LineCount()) + "  " + std::string(kColumnWord) +
                     std::to_string(cursor.column + 1) + "  " + std::string(frame.insert ? kInsertWord : kOvertypeWord);
  if (buffer.Modified()) text += "  " + std::string(kModifiedWord);
  return text + " ";
}

void DrawTitle(ui::ScreenLayer& layer, const EditBuffer& buffer, const EditorFrame& frame, std::uint8_t colour) {
  const std::string status = StatusText(buffer, frame);
  std::string row = " " + std::string(frame.file);
  const std::size_t room = kColumns - status.size();
  // A long name keeps its end, where the file's own name is.
  if (row.size() > room - 1) row = " ..." + row.substr(row.size() - (room - 5));
  row.resize(room, ' ');
  row += status;
  layer.WriteText(1, 1, row, colour);
}

void DrawLine(ui::ScreenLayer& layer, int row, const std::string& line, std::size_t left, std::uint8_t ground,
              bool coloured, const EditorColours& colours) {
  const std::vector<MacroSpan> spans = ClassifyMacroLine(line);
  platform::ScreenGrid& grid = layer.Grid();
  for (int column = 0; column < kColumns; ++column) {
    const std::size_t at = left + static_cast<std::size_t>(column);
    const bool inside = at < line.size();
    const auto character = inside ? static_cast<std::uint8_t>(line[at]) : std::uint8_t{' '};
    std::uint8_t attribute = ground;
    // `spans` has one entry per character of the line, so it may be indexed only inside the line;
    // cells past the end take the ground colour.
    if (coloured && inside) attribute = colours.spans[static_cast<std::size_t>(spans[at])];
    grid.Put(column + 1, row, character, attribute);
  }
}

}  // namespace

EditorColours MakeEditorColours(const ui::ScreenLayer& layer, std::uint8_t dialog_text, std::uint8_t dialog_highlight,
                                std::uint8_t block) {
  EditorColours colours;
  // The table is indexed by the MacroSpan value, so its entries must stay in the order of that
  // enum.
  for (std::size_t i = 0; i < kSpanColours.size(); ++i) colours.spans[i] = layer.StoredColour(kSpanColours[i]);
  colours.bars = layer.StoredColour(dialog_text);
  colours.note = layer.StoredColour(dialog_highlight);
  colours.block = layer.StoredColour(block);
  colours.error_line = layer.StoredColour(0x4F);
  return colours;
}

// At least one row, even on a tiny screen: with 0 rows DrawEditor would set the top one line below
// the cursor.
int TextRows(const ui::ScreenLayer& layer) { return std::max(1, layer.Rows() - 2); }

void DrawEditor(ui::ScreenLayer& layer, const EditBuffer& buffer, EditorView& view, const EditorFrame& frame,
                const EditorColours& colours) {
  const auto rows = static_cast<std::size_t>(TextRows(layer));
  const Cursor& cursor = buffer.GetCursor();
  if (cursor.line < view.top) view.top = cursor.line;
  if (cursor.line >= view.top + rows) view.top = cursor.line - rows + 1;
  if (cursor.column < view.left) view.left = cursor.column;
  if (cursor.column >= view.left + kColumns) view.left = cursor.column - kColumns + 1;

  DrawTitle(layer, buffer, frame, colours.bars);
  const std::uint8_t plain = colours.spans[static_cast<std::size_t>(MacroSpan::kPlain)];
  for (std::size_t row = 0; row < rows; ++row) {
    const std::size_t index = view.top + row;
    const int screen_row = kTextTop + static_cast<int>(row);
    if (index >= buffer.LineCount()) {
      DrawLine(layer, screen_row, std::string(), 0, plain, false, colours);
      continue;
    }
    // HasBlock comes first because BlockFirst and BlockLast return line numbers even when nothing
    // is marked. A block with only its first mark set is shown too.
    const bool in_block = buffer.HasBlock() && index >= buffer.BlockFirst() && index <= buffer.BlockLast();
    const bool error = frame.error_line && *frame.error_line == index;
    // The block's colour wins over the error line's, and either one replaces the syntax colours
    // across the whole row.
    const std::uint8_t ground = in_block ? colours.block : error ? colours.error_line : plain;
    DrawLine(layer, screen_row, buffer.Line(index), view.left, ground, !in_block && !error, colours);
  }
  std::string bottom(frame.note.empty() ? kKeyBar : frame.note);
  bottom.resize(kColumns, ' ');
  layer.WriteText(1, layer.Rows(), bottom, frame.note.empty() ? colours.bars : colours.note);
  layer.Grid().SetCursor(static_cast<int>(cursor.column - view.left) + 1,
                         kTextTop + static_cast<int>(cursor.line - view.top));
}

}  // namespace editor
