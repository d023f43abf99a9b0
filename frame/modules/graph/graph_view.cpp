/*
 * Draws a graph into text cells and shows it over the whole screen until a key is read.
 * DrawGraphCells collects the data, lays it out and fills a CellPicture; ViewGraph calls it before
 * touching the screen, so an error leaves the display as it was.
 */
#include "frame/modules/graph/graph_view.h"

#include "chart/cell_render.h"
#include "chart/layout.h"
#include "frame/modules/graph/graph_data.h"

namespace graph {

void MakeMonochrome(chart::GraphStyle& style) {
  // The fill comes first, as the titles and the background then override it.
  style.colours.fill(7);
  style.colours[chart::kTitleColour] = style.colours[chart::kSubtitleColour] = 15;
  style.colours[chart::kMainColour] = 0;
  for (std::size_t k = 0; k < chart::kSliceCount; ++k) {
    // The slices' patterns follow those of the ranges, which stay unchanged. With five patterns,
    // slice 5 (counted from 0) takes pattern 0 again.
    style.fills[chart::kSeriesCount + k] = static_cast<chart::FillPattern>(k % chart::kFillPatternCount);
  }
}

int DrawGraphCells(modules::ProgramState& state, const modules::GraphSettings& settings, int columns, int rows,
                   bool monochrome, chart::CellPicture& picture) {
  chart::GraphInput input = CollectGraphInput(state, settings);
  // Only the collected input is restyled; the settings keep their colours.
  if (monochrome) MakeMonochrome(input.style);
  chart::Drawing drawing;
  const chart::GraphError error =
      chart::LayOutGraph(input, chart::CellCanvas(columns, rows), GraphNumberText(state), drawing);
  if (error != chart::GraphError::kNone) return GraphErrorNumber(error);
  chart::DrawCells(drawing, columns, rows, picture);
  return 0;
}

int ViewGraph(modules::ProgramState& state, const modules::GraphSettings& settings) {
  platform::ScreenGrid& screen = state.console.Grid();
  const int columns = screen.Columns();
  const int rows = screen.Lines();
  chart::CellPicture picture;
  if (const int error = DrawGraphCells(state, settings, columns, rows, state.monochrome, picture); error != 0)
    return error;

  // A copy is needed, because the loop below overwrites the grid's cells.
  const std::vector<platform::Cell> saved = screen.Cells();
  const platform::CursorShape saved_shape = screen.Shape();
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Cells are stored row by row from 0, while Put counts from 1: at 80 columns, index 82 is
      // row 1, column 2 and goes to Put(3, 2).
      const std::size_t i = static_cast<std::size_t>(row * columns + column);
      screen.Put(column + 1, row + 1, picture.characters[i], picture.attributes[i]);
    }
  }
  screen.SetCursorShape(platform::CursorShape::Hidden);
  state.console.Present();
  platform::KeyPair key;
  // Keys that ran out for good leave the graph on the screen.
  if (!state.read_key || !state.read_key(key)) return 0;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const platform::Cell& cell = saved[static_cast<std::size_t>(row * columns + column)];
      screen.Put(column + 1, row + 1, cell.character, cell.attribute);
    }
  screen.SetCursorShape(saved_shape);
  return 0;
}

}  // namespace graph
