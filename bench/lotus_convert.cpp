// Speed of 1-2-3 files: `tblite --convert` of a full page (512 rows, 256
// columns: the largest page a WK1 file holds) from our worksheet file to
// WK1 and back, process start-up included, and the writer and reader alone
// in memory. The page holds numbers, labels and one formula column in
// sixteen. Counters: ns_per_cell for every cell of the page.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "frame/modules/worksheet_file.h"
#include "model/cell_record.h"
#include "model/worksheet.h"

extern char** environ;

namespace {

constexpr int kRows = 512;
constexpr int kColumns = 256;
constexpr int kCells = kRows * kColumns;

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tblite-bench-lotus-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// The page as a worksheet file, written once.
std::string PageFile() {
  static const std::string path = [] {
    model::Worksheet ws;
    formula::CompileContext context;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        const model::CellAddress a{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), 0};
        model::CellRecord record;
        if (c % 16 == 15) {
          context.references.cell_pointer = a;
          formula::CompileFormula("=A1*2+@SUM(B1..C1)", a, context, record.data());
          model::SetRecordValue(record.data(), real::Real::FromInt(r));
        } else if (c % 16 == 7) {
          record = model::CellRecord::Label("'item " + std::to_string(r));
        } else {
          record = model::CellRecord::Number(real::Real::FromDouble(r * 1.25 + c));
        }
        ws.cells.StoreCell(a, record.data());
      }
    }
    const std::string file = (Folder() / "PAGE.TBS").string();
    modules::WriteWorksheetFile(file, ws, modules::WorksheetExtras{}, std::nullopt);
    return file;
  }();
  return path;
}

std::string Program() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "tblite").string();
}

bool Convert(const std::string& in, const std::string& out) {
  const std::string program = Program();
  std::vector<std::string> args{program, "--convert", in, out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // the one-page note
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PerCell(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kCells);
  state.counters["ns_per_cell"] =
      benchmark::Counter(static_cast<double>(kCells) * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_ConvertPageToWk1(benchmark::State& state) {
  const std::string in = PageFile();
  const std::string out = (Folder() / "PAGE.WK1").string();
  for (auto _ : state) {
    if (!Convert(in, out)) state.SkipWithError("tblite --convert failed");
  }
  PerCell(state);
}
BENCHMARK(BM_ConvertPageToWk1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertWk1ToWorksheet(benchmark::State& state) {
  const std::string wk1 = (Folder() / "PAGE.WK1").string();
  if (!Convert(PageFile(), wk1)) state.SkipWithError("tblite --convert failed");
  const std::string out = (Folder() / "BACK.TBS").string();
  for (auto _ : state) {
    if (!Convert(wk1, out)) state.SkipWithError("tblite --convert failed");
  }
  PerCell(state);
}
BENCHMARK(BM_ConvertWk1ToWorksheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up and worksheet file alone, for comparison: TBS to TBS.
void BM_ConvertPageToWorksheet(benchmark::State& state) {
  const std::string in = PageFile();
  const std::string out = (Folder() / "COPY.TBS").string();
  for (auto _ : state) {
    if (!Convert(in, out)) state.SkipWithError("tblite --convert failed");
  }
  PerCell(state);
}
BENCHMARK(BM_ConvertPageToWorksheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
