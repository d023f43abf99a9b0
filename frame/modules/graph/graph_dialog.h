// The graph settings dialog: a framed box "GRAPH" of the nine settings
// "Title", "2nd Title", "Labels", "Grids", "X Axis", "Y Axis", "Spacing",
// "Pie Format" and "Alternate Tic" with their values. Up and Down (Home,
// End) move between them, a setting's first character moves to it and acts
// on it, Enter acts on the current one: the texts and the spacing are edited
// in place, the choices ("Labels" and "Pie Format" among "%", "$", "Value",
// "None"; "Grids" among "None", "Horizontal", "Vertical", "Both";
// "Alternate Tic" "Yes" or "No") step to the next value (Left and Right step
// back and on). Esc ends the dialog keeping what was changed; F10 ends it
// and asks for the graph to be shown.
#pragma once

#include <functional>
#include <string>

#include "frame/modules/graph/graph_words.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/program_state.h"

namespace graph {

struct GraphDialogHooks {
  // Edits `text` (at most `max_length` characters) in a field of `width`
  // columns at (column, row); true when cancelled (the text is as it was).
  std::function<bool(int column, int row, int width, int max_length, std::string& text)> edit_text;
};

// The text a setting's value shows.
std::string GraphFieldText(const modules::GraphSettings& settings, GraphField field);

// Runs the dialog on `settings`; true when it ended with F10.
bool GraphDialog(modules::ProgramState& state, const GraphDialogHooks& hooks, modules::GraphSettings& settings);

}  // namespace graph
