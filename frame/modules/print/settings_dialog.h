// The print settings dialog: a framed box of the layout's fields, "Left
// Margin" to "Form Feed", each with its value. Up and Down (Home, End) move
// between the fields, a field's pick letter moves to it and acts on it,
// Enter acts on the current one: numbers and the header and footer are
// edited in place (a number outside its range is refused with a beep and
// the field keeps its value), "Mode", "Output", "Device" and "Form Feed"
// step through their values (Left, Right and the space bar step them too).
// Esc ends the dialog; the values changed are kept.
#pragma once

#include <functional>
#include <string>

#include "frame/modules/print/print_layout.h"
#include "frame/modules/print/print_words.h"
#include "frame/modules/program_state.h"

namespace print {

struct DialogHooks {
  // Edits `text` (at most `max_length` characters) in a field of `width`
  // columns at (column, row) of the screen; true when cancelled, and the
  // text is then as it was.
  std::function<bool(int column, int row, int width, int max_length, std::string& text)> edit_text;
};

// The value text of a field.
std::string SettingText(const PrintLayout& layout, SettingField field);

// Runs the dialog on `layout`; true when a value was changed.
bool RunSettingsDialog(modules::ProgramState& state, const DialogHooks& hooks, PrintLayout& layout);

}  // namespace print
