// Speed of the worksheet file: encoding and decoding in memory, and saving
// and retrieving through the file system, of a worksheet with 1,000,000
// numeric cells and of one with 100,000 formulas. Bytes per second count the
// file's bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "model/worksheet.h"

namespace {

// 1,000,000 numbers: 100 pages of 100 x 100; or 100,000 formula records of
// 12 token bytes on 10 pages (a cell reference under parentheses, a minus
// and a not: a stream the reader's check passes).
std::unique_ptr<model::Worksheet> Filled(bool formulas) {
  auto ws = std::make_unique<model::Worksheet>();
  const int pages = formulas ? 10 : 100;
  const std::vector<std::uint8_t> tokens = {1, 0, 1, 0, 0, 0, 0, 0, 12, 17, 12, 15};
  model::CellRecord formula = model::CellRecord::Formula(model::CellKind::Formula, tokens);
  for (int p = 0; p < pages; ++p)
    for (int c = 0; c < 100; ++c)
      for (int r = 0; r < 100; ++r) {
        model::CellAddress a{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), static_cast<std::int16_t>(p)};
        if (formulas) {
          ws->cells.StoreCell(a, formula.data());
        } else {
          ws->cells.StoreCell(a, model::CellRecord::Number(real::Real::FromInt(p * 10000 + c * 100 + r)).data());
        }
      }
  return ws;
}

model::Worksheet& Sheet(bool formulas) {
  static std::unique_ptr<model::Worksheet> numbers, formula_sheet;
  auto& slot = formulas ? formula_sheet : numbers;
  if (!slot) slot = Filled(formulas);
  return *slot;
}

std::string TempPath() {
  return (std::filesystem::temp_directory_path() / ("tblite-bench-" + std::to_string(::getpid()) + ".TBS")).string();
}

void BM_SaveWorksheet(benchmark::State& state) {
  model::Worksheet& ws = Sheet(state.range(0) != 0);
  const modules::WorksheetExtras extras;
  const std::string path = TempPath();
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (modules::WriteWorksheetFile(path, ws, extras, std::nullopt) != 0) state.SkipWithError("save failed");
    bytes += std::filesystem::file_size(path);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_RetrieveWorksheet(benchmark::State& state) {
  model::Worksheet& ws = Sheet(state.range(0) != 0);
  modules::WorksheetExtras extras;
  const std::string path = TempPath();
  modules::WriteWorksheetFile(path, ws, extras, std::nullopt);
  const std::size_t size = std::filesystem::file_size(path);
  model::Worksheet target;
  std::size_t bytes = 0;
  for (auto _ : state) {
    modules::WorksheetFileContents contents;
    if (modules::ReadWorksheetFile(path, contents) != 0 || !modules::ApplyWorksheetFile(contents, target, extras))
      state.SkipWithError("retrieve failed");
    bytes += size;
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

// Argument 0: 1,000,000 numbers; 1: 100,000 formulas. Bytes per second
// are counted against the wall clock: a save waits for the disk to take the
// file, which its CPU time leaves out.
BENCHMARK(BM_SaveWorksheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RetrieveWorksheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
