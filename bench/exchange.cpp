// Speed and memory of batch conversion: the real program run as
// `tblite --convert` on 1,000,000 cells (500 rows x 500 columns x 4 pages of
// numbers), TBS to CSV, CSV to TBS, TBS to PRN and TBS to WK1. Each
// iteration is one whole process, start-up included; the counters give the
// time per cell and the peak memory per cell above that of converting a
// one-cell file. When Gnumeric's ssconvert is installed it converts the
// same single-page CSV (250,000 cells) beside ours, for a figure side by
// side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "model/worksheet.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 500;
constexpr int kColumns = 500;
constexpr int kPages = 4;
constexpr double kCells = double{kRows} * kColumns * kPages;

fs::path Folder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("tblite-bench-exchange-" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

std::string Program() { return std::string(TBLITE_BENCH_BIN_DIR) + "/tblite"; }

struct ProcessRun {
  bool ok = false;
  double seconds = 0;
  long peak_kb = 0;
};

// Runs a program to its end; its peak resident memory comes from the
// kernel's accounting of the child.
ProcessRun Run(std::vector<std::string> arguments) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // What a conversion lists (cells left out of a 1-2-3 page) is not shown.
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  ProcessRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peak_kb = usage.ru_maxrss;
  return run;
}

// The worksheet file of numbers, and the one-cell file for the start-up
// figure; written once.
void MakeInputs() {
  static bool made = false;
  if (made) return;
  made = true;
  auto ws = std::make_unique<model::Worksheet>();
  for (int p = 0; p < kPages; ++p)
    for (int c = 0; c < kColumns; ++c)
      for (int r = 0; r < kRows; ++r) {
        const model::CellAddress a{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r),
                                   static_cast<std::int16_t>(p)};
        const double value = (p * 1000003.0 + c * 1009.0 + r) / 8.0;
        ws->cells.StoreCell(a, model::CellRecord::Number(real::Real::FromDouble(value)).data());
      }
  modules::WriteWorksheetFile((Folder() / "cells.tbs").string(), *ws, {}, std::nullopt);
  auto one = std::make_unique<model::Worksheet>();
  one->cells.StoreCell({}, model::CellRecord::Number(real::Real::FromInt(1)).data());
  modules::WriteWorksheetFile((Folder() / "one.tbs").string(), *one, {}, std::nullopt);
  Run({Program(), "--convert", (Folder() / "cells.tbs").string(), (Folder() / "cells.csv").string()});
  Run({Program(), "--convert", (Folder() / "one.tbs").string(), (Folder() / "one.csv").string()});
  // One page of 500 x 500 for the side-by-side run.
  Run({Program(), "--convert", (Folder() / "cells.tbs").string(), (Folder() / "page.csv").string(), "--page",
       "1"});
}

long StartupPeakKb(const std::string& out_extension) {
  const std::string in = out_extension == "tbs" ? "one.csv" : "one.tbs";
  return Run({Program(), "--convert", (Folder() / in).string(), (Folder() / ("one-out." + out_extension)).string()})
      .peak_kb;
}

void Convert(benchmark::State& state, const std::string& in, const std::string& out_extension) {
  MakeInputs();
  const long startup_kb = StartupPeakKb(out_extension);
  const std::string out = (Folder() / ("out." + out_extension)).string();
  double seconds = 0;
  long peak_kb = 0;
  for (auto _ : state) {
    const ProcessRun run = Run({Program(), "--convert", (Folder() / in).string(), out});
    if (!run.ok) {
      state.SkipWithError("the conversion failed");
      return;
    }
    seconds += run.seconds;
    peak_kb = std::max(peak_kb, run.peak_kb);
    state.SetIterationTime(run.seconds);
  }
  state.counters["us_per_cell"] = benchmark::Counter(seconds * 1e6 / kCells / static_cast<double>(state.iterations()));
  state.counters["bytes_per_cell_above_startup"] =
      benchmark::Counter(static_cast<double>(peak_kb - startup_kb) * 1024.0 / kCells);
  state.counters["peak_MB"] = benchmark::Counter(static_cast<double>(peak_kb) / 1024.0);
}

void BM_ConvertTbsToCsv(benchmark::State& state) { Convert(state, "cells.tbs", "csv"); }
void BM_ConvertCsvToTbs(benchmark::State& state) { Convert(state, "cells.csv", "tbs"); }
void BM_ConvertTbsToPrn(benchmark::State& state) { Convert(state, "cells.tbs", "prn"); }
// A 1-2-3 file holds one page of at most 256 columns: the 1,000,000 cells
// are read and checked, the first page's first 256 columns (128,000 cells)
// written and the rest counted as left out.
void BM_ConvertTbsToWk1(benchmark::State& state) { Convert(state, "cells.tbs", "wk1"); }

// The same page of 250,000 cells converted CSV to CSV by tblite and, when
// it is installed, by ssconvert.
void SideBySide(benchmark::State& state, bool peer) {
  MakeInputs();
  const std::string in = (Folder() / "page.csv").string();
  const std::string out = (Folder() / (peer ? "peer-out.csv" : "own-out.csv")).string();
  if (peer && Run({"sh", "-c", "command -v ssconvert >/dev/null"}).ok == false) {
    state.SkipWithError("ssconvert is not installed (Debian package gnumeric)");
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const ProcessRun run = peer ? Run({"ssconvert", in, out}) : Run({Program(), "--convert", in, out});
    if (!run.ok) {
      state.SkipWithError("the conversion failed");
      return;
    }
    seconds += run.seconds;
    state.SetIterationTime(run.seconds);
  }
  state.counters["us_per_cell"] =
      benchmark::Counter(seconds * 1e6 / (double{kRows} * kColumns) / static_cast<double>(state.iterations()));
}

void BM_PageCsvToCsvTblite(benchmark::State& state) { SideBySide(state, false); }
void BM_PageCsvToCsvSsconvert(benchmark::State& state) { SideBySide(state, true); }

BENCHMARK(BM_ConvertTbsToCsv)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConvertCsvToTbs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConvertTbsToPrn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ConvertTbsToWk1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PageCsvToCsvTblite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageCsvToCsvSsconvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
