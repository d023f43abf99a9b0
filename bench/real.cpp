// Cost of the 48-bit real's arithmetic (each result rounded to the format)
// and of its decimal conversions.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "real/real.h"
#include "real/real_text.h"

namespace {

using real::Real;

// A fixed spread of operands, so that every call does real work.
const std::array<Real, 256>& Operands() {
  static const std::array<Real, 256> values = [] {
    std::array<Real, 256> v;
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
    for (Real& x : v) {
      x = Real::FromDouble(mantissa(random));
    }
    return v;
  }();
  return values;
}

template <typename Operation>
void RunBinary(benchmark::State& state, Operation operation) {
  const auto& values = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    Real result = operation(values[i & 255], values[(i + 1) & 255]);
    benchmark::DoNotOptimize(result);
    ++i;
  }
}

// The same loop on plain doubles, for scale: what the machine gives for one
// load, add and store without the 48-bit packing and rounding.
void BM_PlainDoubleAdd(benchmark::State& state) {
  std::array<double, 256> values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = Operands()[i].ToDouble();
  }
  std::size_t i = 0;
  for (auto _ : state) {
    double result = values[i & 255] + values[(i + 1) & 255];
    benchmark::DoNotOptimize(result);
    ++i;
  }
}

void BM_Add(benchmark::State& state) { RunBinary(state, [](Real a, Real b) { return a + b; }); }
void BM_Multiply(benchmark::State& state) { RunBinary(state, [](Real a, Real b) { return a * b; }); }
void BM_Divide(benchmark::State& state) { RunBinary(state, [](Real a, Real b) { return a / b; }); }
void BM_Compare(benchmark::State& state) {
  RunBinary(state, [](Real a, Real b) { return Real::FromInt(real::Compare(a, b)); });
}

// A chain where each addition waits for the one before: the latency.
void BM_AddChain(benchmark::State& state) {
  const auto& values = Operands();
  Real sum;
  std::size_t i = 0;
  for (auto _ : state) {
    sum = sum + values[i & 255];
    ++i;
  }
  benchmark::DoNotOptimize(sum);
}

void BM_FromDouble(benchmark::State& state) {
  double d = 1.0;
  for (auto _ : state) {
    d += 0.3;
    Real r = Real::FromDouble(d);
    benchmark::DoNotOptimize(r);
  }
}

void BM_ReadReal(benchmark::State& state) {
  const std::string text = "12345.678901";
  for (auto _ : state) {
    Real r;
    benchmark::DoNotOptimize(real::ReadReal(text, r));
    benchmark::DoNotOptimize(r);
  }
}

void BM_FixedText(benchmark::State& state) {
  const auto& values = Operands();
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = real::FixedText(values[i & 255], 2);
    benchmark::DoNotOptimize(text);
    ++i;
  }
}

void BM_FixedTextTiny(benchmark::State& state) {
  const Real tiny = Real::FromDouble(1.2345e-30);
  for (auto _ : state) {
    std::string text = real::FixedText(tiny, 10);
    benchmark::DoNotOptimize(text);
  }
}

}  // namespace

BENCHMARK(BM_PlainDoubleAdd);
BENCHMARK(BM_Add);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_Compare);
BENCHMARK(BM_AddChain);
BENCHMARK(BM_FromDouble);
BENCHMARK(BM_ReadReal);
BENCHMARK(BM_FixedText);
BENCHMARK(BM_FixedTextTiny);
