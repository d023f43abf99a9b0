// Compile and evaluate costs of typical formulas on the model's worksheet.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/model_sheet.h"
#include "model/cell_record.h"
#include "model/worksheet.h"

// The replaced global operators pair malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts heap allocations, so that each benchmark reports how many one
// evaluation makes.
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using formula::CellAddress;
using formula::MakeAddress;

// A1 = 3, B1 = 4, and a 10 x 10 block of numbers at D1..M10.
struct Bench {
  Bench() {
    book.cells.StoreCell(MakeAddress(0, 0, 0), model::CellRecord::Number(real::Real::FromInt(3)).data());
    book.cells.StoreCell(MakeAddress(1, 0, 0), model::CellRecord::Number(real::Real::FromInt(4)).data());
    for (int c = 3; c < 13; ++c) {
      for (int r = 0; r < 10; ++r) {
        book.cells.StoreCell(MakeAddress(c, r, 0),
                             model::CellRecord::Number(real::Real::FromInt(c * r)).data());
      }
    }
  }
  std::vector<std::uint8_t> Compile(const char* text) {
    std::vector<std::uint8_t> record(formula::kRecordBufferSize, 0);
    formula::CompileContext context;
    context.references = sheet.References();
    if (formula::CompileFormula(text, own, context, record.data()) != 0) record.clear();
    return record;
  }
  model::Worksheet book;
  formula::ModelSheet sheet{book};
  CellAddress own = MakeAddress(20, 20, 0);
};

void Evaluate(benchmark::State& state, const char* text) {
  Bench b;
  std::vector<std::uint8_t> record = b.Compile(text);
  if (record.empty()) {
    state.SkipWithError("does not compile");
    return;
  }
  formula::Evaluator evaluator(b.sheet);
  evaluator.Evaluate(record.data(), b.own, formula::EvaluationMode::kInBuffer);  // warm up
  const long before = allocations.load();
  for (auto _ : state) {
    evaluator.Evaluate(record.data(), b.own, formula::EvaluationMode::kInBuffer);
    benchmark::DoNotOptimize(record.data());
  }
  state.counters["allocs/eval"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

void Compile(benchmark::State& state, const char* text) {
  Bench b;
  for (auto _ : state) {
    std::vector<std::uint8_t> record = b.Compile(text);
    benchmark::DoNotOptimize(record.data());
  }
}

constexpr const char* kArithmetic = "=A1+B1*2";
constexpr const char* kSum = "=@SUM(D1..M10)";
constexpr const char* kIfRound = "=@IF(A1>0,@ROUND(A1*1.1,2),0)";
constexpr const char* kString = "=@UPPER(\"total: \")+@STRING(A1*B1,2)";

BENCHMARK_CAPTURE(Evaluate, constant, "=1");
BENCHMARK_CAPTURE(Evaluate, reference, "=A1");
BENCHMARK_CAPTURE(Evaluate, add_constants, "=1+2");
BENCHMARK_CAPTURE(Evaluate, arithmetic, kArithmetic);
BENCHMARK_CAPTURE(Evaluate, sum_100_cells, kSum);
BENCHMARK_CAPTURE(Evaluate, count_100_cells, "=@COUNT(D1..M10)");
BENCHMARK_CAPTURE(Evaluate, if_round, kIfRound);
BENCHMARK_CAPTURE(Evaluate, string, kString);
BENCHMARK_CAPTURE(Compile, arithmetic, kArithmetic);
BENCHMARK_CAPTURE(Compile, if_round, kIfRound);

}  // namespace
