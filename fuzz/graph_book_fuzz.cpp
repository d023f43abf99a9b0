// The graphs kept in a worksheet file's module section: any bytes either
// are refused or decode to a book that encodes to bytes decoding to the
// same book; the graph a decoded book describes is laid out and drawn, in
// text cells and as SVG, over fixed values, whatever its colours, patterns,
// fonts, scale and spacing.
#include "chart/cell_render.h"
#include "chart/layout.h"
#include "chart/svg_writer.h"
#include "frame/modules/graph_settings.h"
#include "fuzz/targets.h"

namespace fuzz {

void GraphBook(Input input) {
  modules::GraphBook book;
  const bool decoded = modules::DecodeGraphBook(input, book);
  Require(decoded == modules::CheckGraphBytes(input), "the check and the decoder disagree");
  if (!decoded) return;
  const std::vector<std::uint8_t> bytes = modules::EncodeGraphBook(book);
  modules::GraphBook again;
  Require(modules::DecodeGraphBook(bytes, again), "an encoded book is refused");
  Require(modules::EncodeGraphBook(again) == bytes, "an encoded book decodes to another");

  chart::GraphInput graph;
  graph.type = book.current.type;
  graph.style = book.current.style;
  graph.x_labels = {"one", "two", "", "four"};
  graph.x_values = {{chart::PointKind::kNumber, 1}, {chart::PointKind::kError, 0}, {}, {chart::PointKind::kNumber, -3}};
  for (int s = 0; s < chart::kSeriesCount; ++s) {
    chart::Series& series = graph.series[static_cast<std::size_t>(s)];
    series.defined = book.current.defined[static_cast<std::size_t>(s + 1)] || s == 0;
    series.legend = book.current.legends[static_cast<std::size_t>(s)];
    series.points = {{chart::PointKind::kNumber, 10.0 * s - 20}, {chart::PointKind::kError, 0}, {},
                     {chart::PointKind::kNumber, 1e30}};
  }
  const chart::NumberText text = [](double value, chart::NumberUse) { return std::to_string(value); };
  for (const int rows : {25, 50}) {
    chart::Drawing drawing;
    chart::LayOutGraph(graph, chart::CellCanvas(80, rows), text, drawing);
    chart::CellPicture picture;
    chart::DrawCells(drawing, 80, rows, picture);
    Require(picture.characters.size() == static_cast<std::size_t>(80 * rows), "a picture of another size");
  }
  chart::Drawing page;
  chart::LayOutGraph(graph, chart::PageCanvas(), text, page);
  Require(chart::WriteSvg(page).ends_with("</svg>\n"), "an SVG document not closed");
}

}  // namespace fuzz
