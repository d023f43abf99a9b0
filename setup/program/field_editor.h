// The setup program's one-line field editor. It starts in insert mode with
// the cursor after the end of the old text; the first character typed
// replaces the whole old text. When it ends, blanks at both ends of the
// result are removed. Control keys have their PC-key forms beside them, and
// Ctrl+Q starts a two-key command (L restore, S start, D end, Y delete to
// the end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/program/setup_screen.h"

namespace setup {

struct FieldEditRequest {
  int column = 1;  // where the field starts on the screen
  int row = 1;
  std::uint8_t colour = 0x07;
  std::string_view old_text;
  std::size_t max_length = 1;
};

struct FieldEditResult {
  std::string text;
  bool cancelled = false;  // Esc, Ctrl+Break or the end of the input
};

FieldEditResult EditField(SetupScreen& screen, const FieldEditRequest& request);

}  // namespace setup
