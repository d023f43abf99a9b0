// Graphs of 1,000 points: a line graph collected from the worksheet, laid
// out and drawn in the text cells of a 25-line screen (target: at most
// 2 ms), and the same graph laid out on a page and written as an SVG
// document (target: at most 5 ms). The disk write of the file is left out.
#include <benchmark/benchmark.h>

#include <cmath>

#include "chart/cell_render.h"
#include "chart/layout.h"
#include "frame/modules/graph/graph_data.h"
#include "frame/modules/graph/graph_files.h"
#include "frame/modules/program_state.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"

namespace {

constexpr int kPoints = 1000;

// Labels in column A, values in B and C, rows 1 to 1,000; a line graph of
// them with titles and both grids.
struct LineGraph {
  LineGraph() : state(console) {
    for (int row = 0; row < kPoints; ++row) {
      const auto r = static_cast<std::int16_t>(row);
      state.worksheet.cells.StoreCell({0, r, 0}, model::CellRecord::Label("'P" + std::to_string(row)).data());
      state.worksheet.cells.StoreCell(
          {1, r, 0}, model::CellRecord::Number(real::Real::FromDouble(100 * std::sin(row / 50.0))).data());
      state.worksheet.cells.StoreCell({2, r, 0}, model::CellRecord::Number(real::Real::FromDouble(row % 37)).data());
    }
    settings.type = chart::GraphType::kLine;
    for (int range = 0; range < 3; ++range) {
      settings.defined[static_cast<std::size_t>(range)] = true;
      settings.ranges[static_cast<std::size_t>(range)] = {{static_cast<std::int16_t>(range), 0, 0},
                                                          {static_cast<std::int16_t>(range), kPoints - 1, 0}};
    }
    settings.style.title = "A thousand points";
    settings.style.grids = chart::Grids::kBoth;
    settings.style.label_spacing = 100;
    settings.legends = {"Wave", "Saw"};
  }
  platform::VirtualConsole console;
  modules::ProgramState state;
  modules::GraphSettings settings;
};

void LineGraphInTextCells(benchmark::State& run) {
  LineGraph graph;
  const chart::NumberText text = graph::GraphNumberText(graph.state);
  chart::CellPicture picture;
  for (auto _ : run) {
    chart::Drawing drawing;
    chart::LayOutGraph(graph::CollectGraphInput(graph.state, graph.settings), chart::CellCanvas(80, 25), text,
                       drawing);
    chart::DrawCells(drawing, 80, 25, picture);
    benchmark::DoNotOptimize(picture.characters.data());
  }
}
BENCHMARK(LineGraphInTextCells)->Unit(benchmark::kMillisecond);

void LineGraphAsSvg(benchmark::State& run) {
  LineGraph graph;
  std::vector<std::uint8_t> bytes;
  for (auto _ : run) {
    graph::GraphFileBytes(graph.state, graph.settings, graph::GraphFileKind::kSvg, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  run.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(LineGraphAsSvg)->Unit(benchmark::kMillisecond);

}  // namespace
