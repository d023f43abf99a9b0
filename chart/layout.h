// Lays a graph out on a canvas: titles at the top, the legend and the axis
// titles at the foot, the axis labels beside the plot, then the grid, the
// bars, lines, points or slices, the axes and the value labels, in the
// canvas's units. The same layout serves the text cells and the files;
// only the canvas differs.
#pragma once

#include "chart/display_list.h"
#include "chart/graph_input.h"

namespace chart {

// Fills `drawing` with the graph of `input` on `canvas`. Returns why the
// graph cannot be drawn, or kNone; `drawing` is then complete.
GraphError LayOutGraph(const GraphInput& input, const Canvas& canvas, const NumberText& number_text,
                       Drawing& drawing);

// The canvases: a text cell is one unit wide and two high (half blocks
// give each cell two rows of dots); a page is 800 by 600 points.
Canvas CellCanvas(int columns, int rows);
Canvas PageCanvas();

}  // namespace chart
