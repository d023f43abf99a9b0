// A macro loop of 100,000 iterations run by the interpreter inside the
// program on the virtual screen: #FOR, #INC and a keystroke line that types
// a number into the current cell (A1; the counter is C1), four interpreted
// lines an iteration. The
// time is given per interpreted line; "presents" counts the screens shown:
// with the screen update switch off none until the end, with the screen
// shown one each time the screen is refreshed while the macro runs (nobody
// scripts the keys here, so someone may be watching).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/macro_runtime.h"
#include "frame/main_loop.h"
#include "frame/program.h"
#include "frame/startup.h"
#include "platform/virtual_console.h"

namespace {

constexpr int kIterations = 100000;
constexpr int kLinesPerIteration = 4;  // FOR, INC, the keystroke line, NEXT

std::filesystem::path WriteLoop(bool update) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tblite_bench_macro_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / (update ? "SHOWN.TBM" : "HIDDEN.TBM");
  std::ofstream out(file, std::ios::binary);
  if (!update) out << "#UPDATE 0\n";
  out << "#ASSIGN B1,0\n#FOR C1,1," << kIterations << ",1\n#INC B1\n'5<Enter>\n#NEXT\n";
  return file;
}

void RunLoop(benchmark::State& state, bool update) {
  const std::filesystem::path file = WriteLoop(update);
  int presents = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::VirtualConsole console;
    frame::Program program(console);
    frame::StartUpOptions options;
    std::string fatal;
    frame::StartUpSettings(program, {"-U" + file.parent_path().string() + "/"}, options, fatal);
    frame::MakeWorksheetWindow(program);
    frame::RedrawWorksheet(program);
    program.macros->EndInputWithMacros();
    const int before = console.Presents();
    state.ResumeTiming();
    if (program.macros->StartMacro(file.string())) frame::RunMainLoop(program);
    presents = console.Presents() - before;
  }
  state.counters["presents"] = presents;
  state.counters["per_line"] = benchmark::Counter(static_cast<double>(kIterations) * kLinesPerIteration,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  std::filesystem::remove_all(file.parent_path());
}

void BM_MacroLoopScreenShown(benchmark::State& state) { RunLoop(state, true); }
void BM_MacroLoopScreenUpdateOff(benchmark::State& state) { RunLoop(state, false); }

BENCHMARK(BM_MacroLoopScreenShown)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MacroLoopScreenUpdateOff)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
