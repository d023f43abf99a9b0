// Printing to a file: 100,000 cells (two sheet pages of 500 rows of 100
// columns, numbers in several formats and labels) composed into pages with a
// header and footer and written as a text file. The figure is the time per
// cell (ns_per_cell); the goal is at most 50 ns per cell. Two sheets: every
// number different (each one formatted afresh), and a report whose numbers
// repeat (their texts come from the number text cache, as on the screen).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formula/cell_entry.h"
#include "frame/modules/file_commands.h"
#include "frame/modules/print/page_composer.h"
#include "frame/modules/print/text_output.h"
#include "frame/modules/program_state.h"
#include "model/cell_record.h"
#include "platform/virtual_console.h"

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 500;
constexpr int kPages = 2;

struct Sheet {
  explicit Sheet(bool distinct) {
    modules::InstallFileCommands(state);
    state.entries.new_worksheet(modules::kNewWorksheetAtStart);
    std::vector<std::uint8_t> record(static_cast<std::size_t>(formula::kRecordBufferSize), 0);
    for (int page = 0; page < kPages; ++page) {
      for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
          const model::CellAddress at{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row),
                                      static_cast<std::int16_t>(page)};
          const int line = page * kRows + row;  // the texts differ from page to page
          std::fill(record.begin(), record.end(), 0);
          record[1] = static_cast<std::uint8_t>(column % 4 == 1 ? 2 : column % 4 == 2 ? 7 : 0);  // currency, comma
          record[2] = 1;
          record[3] = 2;
          const int number = distinct ? (line * 37 + column * 11) % 100000 : (line % 40) * 25 + column % 7;
          const std::string text = column % 10 == 0 ? "Item " + std::to_string(line)
                                                    : std::to_string(number) + "." + std::to_string(column % 100);
          formula::EnterCellText(text, record.data(), at, state.EntryContext());
          if (!state.worksheet.cells.StoreCell(at, record.data())) std::abort();  // every cell must exist
        }
      }
    }
  }
  platform::VirtualConsole console;
  modules::ProgramState state{console};
};

void PrintCellsToFile(benchmark::State& bench, Sheet& sheet) {
  print::PrintJob job;
  job.block = model::Block{model::CellAddress{0, 0, 0}, model::CellAddress{kColumns - 1, kRows - 1, kPages - 1}};
  job.layout.header = "Benchmark|Page #|@";
  job.layout.footer = "#";
  // A folder of its own, as a user's print folder: the save looks through
  // the folder for its own leftover temporary files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tblite_bench_print_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "bench.prn";
  for (auto _ : bench) {
    print::TextFileOutput out(job.layout);
    const print::ComposeOutcome outcome = print::ComposePages(sheet.state, job, out);
    benchmark::DoNotOptimize(outcome.pages);
    out.Commit(path.string());
  }
  std::filesystem::remove_all(folder);
  bench.SetItemsProcessed(bench.iterations() * kColumns * kRows * kPages);
  bench.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(kColumns * kRows * kPages),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
void BM_PrintDistinctNumbersToFile(benchmark::State& bench) {
  static Sheet sheet(true);
  PrintCellsToFile(bench, sheet);
}
void BM_PrintRepeatedNumbersToFile(benchmark::State& bench) {
  static Sheet sheet(false);
  PrintCellsToFile(bench, sheet);
}
BENCHMARK(BM_PrintDistinctNumbersToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRepeatedNumbersToFile)->Unit(benchmark::kMillisecond);

}  // namespace
