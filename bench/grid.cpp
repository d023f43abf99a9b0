// The worksheet window on the virtual screen: a full redraw of a 50-line
// screen whose every visible cell holds a formatted number, and one move of
// the cell pointer inside the window (hide, go to the next cell, show).
//
// A redraw of the same screen again (what the main loop does turn after
// turn) finds the number texts in the grid's cache; the uncached figure
// changes the formatting characters before each redraw, so every number is
// formatted afresh.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/grid.h"
#include "model/cell_record.h"
#include "model/worksheet.h"
#include "platform/screen_grid.h"
#include "real/real.h"

namespace {

// Fixed with separators, currency, percent, general, fixed in parentheses.
constexpr std::uint8_t kFormats[] = {7, 2, 3, 17, 19, 1, 8, 17};

void FillScreenOfNumbers(model::Worksheet& sheet) {
  for (int row = 0; row < 45; ++row) {
    for (int column = 0; column < 8; ++column) {
      double value = (row * 8 + column + 1) * 37.25 * ((row + column) % 3 == 0 ? -1 : 1);
      auto record = model::CellRecord::Number(real::Real::FromDouble(value), kFormats[column], 2);
      sheet.cells.StoreCell(model::CellAddress{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row), 0},
                            record.data());
    }
  }
}

void BM_FullRedraw50Lines(benchmark::State& state) {
  platform::ScreenGrid screen(50);
  model::Worksheet sheet;
  FillScreenOfNumbers(sheet);
  display::WorksheetGrid grid(screen, sheet);
  for (auto _ : state) {
    grid.RedrawWindow();
    benchmark::DoNotOptimize(screen.Cells().data());
  }
}
BENCHMARK(BM_FullRedraw50Lines)->Unit(benchmark::kMicrosecond);

void BM_FullRedraw50LinesUncached(benchmark::State& state) {
  platform::ScreenGrid screen(50);
  model::Worksheet sheet;
  FillScreenOfNumbers(sheet);
  display::WorksheetGrid grid(screen, sheet);
  display::FormatSettings characters[2];
  characters[1].decimal_separator = ',';
  characters[1].thousands_separator = '.';
  int turn = 0;
  for (auto _ : state) {
    turn ^= 1;
    grid.SetFormatSettings(characters[turn]);
    grid.RedrawWindow();
    benchmark::DoNotOptimize(screen.Cells().data());
  }
}
BENCHMARK(BM_FullRedraw50LinesUncached)->Unit(benchmark::kMicrosecond);

void BM_PointerMove(benchmark::State& state) {
  platform::ScreenGrid screen(50);
  model::Worksheet sheet;
  FillScreenOfNumbers(sheet);
  display::WorksheetGrid grid(screen, sheet);
  grid.RedrawWindow();
  grid.ShowCellPointer();
  int column = 0;
  for (auto _ : state) {
    column = (column + 1) % 8;
    grid.HideCellPointer();
    grid.GoToCell(model::CellAddress{static_cast<std::int16_t>(column), 20, 0});
    grid.ShowCellPointer();
    benchmark::DoNotOptimize(screen.Cells().data());
  }
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace
