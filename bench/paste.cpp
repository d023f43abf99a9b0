// Pastes: the terminal back end's collector gathering 16 MiB of pasted text
// in the 64 KiB pieces it reads, the text read into the character set, and
// a table of 500 lines by 20 fields pasted into cells by the program on the
// virtual screen (each field entered as typed: numbers, labels and
// formulas in turn). Times per byte and per cell.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frame/main_loop.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "platform/bracketed_paste.h"
#include "platform/virtual_console.h"

namespace {

constexpr std::size_t kReadPiece = 64 * 1024;
constexpr int kLines = 500;
constexpr int kFields = 20;

// Each row is 16 bytes, the two-byte é included. The rows stop 16 bytes short of size and the end
// marker follows: size 64 gives three rows, 48 bytes, plus the marker. A size below 16 would wrap
// around in the subtraction.
std::string PasteBytes(std::size_t size) {
  std::string text;
  text.reserve(size + platform::kPasteEndMarker.size());
  while (text.size() + 16 < size) text += "12.5\tcaf\xc3\xa9\t=A1\r\n";
  text.resize(size - 16, 'x');
  return text + std::string(platform::kPasteEndMarker);
}

void BM_CollectAndReadPaste(benchmark::State& state) {
  const std::string bytes = PasteBytes(platform::kPasteLimit);
  for (auto _ : state) {
    platform::PasteCollector collector;
    std::string pending;
    // Take returns how many bytes it used. The rest stays at the front of pending and is offered
    // again with the next piece. The last append simply takes what is left of the text.
    for (std::size_t at = 0; at < bytes.size() && !collector.Done(); at += kReadPiece) {
      pending.append(bytes, at, kReadPiece);
      pending.erase(0, collector.Take(pending));
    }
    benchmark::DoNotOptimize(collector.Finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}

std::string Table() {
  std::string text;
  for (int line = 0; line < kLines; ++line) {
    for (int field = 0; field < kFields; ++field) {
      if (field > 0) text += '\t';
      switch (field % 3) {
        case 0: text += std::to_string(line * kFields + field); break;
        case 1: text += "label " + std::to_string(field); break;
        default: text += "=A1+" + std::to_string(field); break;
      }
    }
    text += "\r\n";
  }
  return text;
}

void BM_PasteTableIntoCells(benchmark::State& state) {
  const std::string table = Table();
  // The process number in the name keeps two runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tblite_bench_paste_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  int cells = 0;
  for (auto _ : state) {
    // Each pass starts with a new console and program, so the table lands in an empty worksheet.
    // Setup and the first drawing stay off the clock.
    state.PauseTiming();
    platform::VirtualConsole console;
    console.AddKeys({platform::kPasteKey});
    console.AddPaste(table);
    frame::Program program(console);
    frame::StartUpOptions options;
    // The program path and the -U argument both point into the temporary folder, which is removed
    // after the last pass.
    options.places.program_path = (folder / "tblite").string();
    std::string fatal;
    if (!frame::StartUpSettings(program, {"-U" + folder.string() + "/"}, options, fatal)) state.SkipWithError(fatal.c_str());
    frame::MakeWorksheetWindow(program);
    frame::RedrawWorksheet(program);
    state.ResumeTiming();
    frame::RunMainLoop(program);
    state.PauseTiming();
    cells = 0;
    // Counts the cells that exist after the paste, as a check on the result; a cell for every
    // field makes 10,000.
    program.Worksheet().cells.ForEachCell([&](model::CellAddress, model::RecordHandle) { ++cells; });
    state.ResumeTiming();
  }
  state.counters["cells"] = cells;
  // The count is for one pass and the library multiplies it by the passes. Inverted, it gives time
  // per cell: 20 ms a pass shows as 2 µs.
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(kLines) * kFields,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_CollectAndReadPaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTableIntoCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
