// Viewing a graph: drawn over the whole screen in text cells, in the
// graph's colours (in black and white when the configuration asks for it,
// the pie slices told apart by their fill patterns), until any key is
// pressed; the screen is then put back as it was. A terminal that is
// resized meanwhile shows the graph again (the screen's back end repaints
// what the screen holds).
#pragma once

#include "chart/cell_render.h"
#include "frame/modules/graph_settings.h"
#include "frame/modules/program_state.h"

namespace graph {

// In black and white every part is light grey on black (the titles white),
// and the slices of a pie take the fill patterns in turn so that they stay
// apart without their colours.
void MakeMonochrome(chart::GraphStyle& style);

// The graph drawn in `columns` by `rows` text cells, in black and white when
// `monochrome`. Returns 0, or the error number of a graph that cannot be
// drawn.
int DrawGraphCells(modules::ProgramState& state, const modules::GraphSettings& settings, int columns, int rows,
                   bool monochrome, chart::CellPicture& picture);

// Returns 0, or the error number of a graph that cannot be drawn (nothing
// is shown then; the caller reports it).
int ViewGraph(modules::ProgramState& state, const modules::GraphSettings& settings);

}  // namespace graph
