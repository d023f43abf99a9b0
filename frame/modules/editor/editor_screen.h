// The macro editor's screen: a title row with the file name, the cursor's
// place and the modes; the text rows, each macro line coloured by what its
// characters are; and a bottom row with the key bar or a note.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/modules/editor/edit_buffer.h"
#include "frame/modules/editor/macro_syntax.h"
#include "ui/screen_layer.h"

namespace editor {

struct EditorColours {
  std::array<std::uint8_t, static_cast<std::size_t>(MacroSpan::kCount)> spans{};
  std::uint8_t bars = 0x70;        // title row and bottom row
  std::uint8_t note = 0x70;        // a note on the bottom row
  std::uint8_t block = 0x70;       // the lines of the block
  std::uint8_t error_line = 0x4F;  // the line a macro stopped at
};

// The colours of the syntax on a black ground, the bars and the block from
// the configuration's screen colours (dialog text, dialog highlight, block
// highlight), each as the layer stores colours (black and white mapped).
EditorColours MakeEditorColours(const ui::ScreenLayer& layer, std::uint8_t dialog_text, std::uint8_t dialog_highlight,
                                std::uint8_t block);

// The first line and column shown; kept so that the cursor stays in view.
struct EditorView {
  std::size_t top = 0;
  std::size_t left = 0;
};

struct EditorFrame {
  std::string_view file;
  std::string_view note;  // empty: the key bar
  bool insert = true;
  std::optional<std::size_t> error_line;  // 0-based
};

// Text rows between the title row and the bottom row.
int TextRows(const ui::ScreenLayer& layer);

// Moves the view so that the cursor is in it, draws the whole screen and
// puts the screen cursor at the text cursor.
void DrawEditor(ui::ScreenLayer& layer, const EditBuffer& buffer, EditorView& view, const EditorFrame& frame,
                const EditorColours& colours);

}  // namespace editor
