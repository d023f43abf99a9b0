// Recalculation passes over large worksheets, with block references scanned
// through their formula cells (argument 1) or position by position (0).
//   Chains:      100 chains of 5,000 formulas, each the one before + 1
//   DenseSums:   10,000 formulas, each summing a block of 100 constants
//   SparseSums:  10,000 formulas, each summing a block of 10,000 cells that
//                holds 10 constants
//   Lookups:     20,000 VLOOKUPs of computed keys in one 500-row table,
//                answered from the lookups' index (argument 1) or by walking
//                the table (0)
// Full passes report the time per formula evaluated (ScanOnly: the same
// pass with the evaluator left out); partial passes run
// after one number is entered, and report the time per formula of the
// worksheet (every formula is scanned) and per formula evaluated.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "formula/cell_entry.h"
#include "formula/evaluator.h"
#include "formula/model_sheet.h"
#include "formula/recalc.h"
#include "model/address_text.h"
#include "model/worksheet.h"

namespace {

using model::CellAddress;

CellAddress At(int a1, int a2, int a3) {
  return {static_cast<std::int16_t>(a1), static_cast<std::int16_t>(a2), static_cast<std::int16_t>(a3)};
}
std::string Text(const CellAddress& a) { return model::AddressText(a, model::View::Front); }

class Bench {
 public:
  Bench() {
    formula::Recalculation::Hooks hooks;
    hooks.evaluate = [this](const CellAddress& own) {
      if (evaluating_) evaluator_.Evaluate(sheet_.cells.FindCell(own), own, formula::EvaluationMode::kInPlace);
    };
    hooks.pass = [this](bool running) { evaluator_.lookups().SetActive(running && lookupIndex_); };
    recalc_ = std::make_unique<formula::Recalculation>(sheet_.cells, sheet_.settings, sheet_.modified, hooks);
  }

  // Stores the entry as it is, without evaluating it.
  void Put(const CellAddress& at, const std::string& text) {
    model::CellRecord buffer;
    formula::EnterCellText(text, buffer.data(), at, {});
    sheet_.cells.StoreCell(at, buffer.data());
    formulas_ += model::IsFormulaKind(model::RecordKindByte(buffer.data())) ? 1 : 0;
  }

  void Full() { recalc_->RecalculateByKey(); }
  void Partial(const CellAddress& at, int value) {
    Put(at, std::to_string(value));
    recalc_->Recalculate(at, true);
  }

  formula::Recalculation& recalc() { return *recalc_; }
  // Off: passes run without the evaluator, to show the cost of the
  // dependency scan alone.
  void SetEvaluating(bool on) { evaluating_ = on; }
  void SetLookupIndex(bool on) { lookupIndex_ = on; }
  double formulas() const { return formulas_; }

 private:
  model::Worksheet sheet_;
  formula::ModelSheet view_{sheet_};
  formula::Evaluator evaluator_{view_};
  std::unique_ptr<formula::Recalculation> recalc_;
  double formulas_ = 0;
  bool evaluating_ = true;
  bool lookupIndex_ = true;
};

// Chain c lives on page c: link n at column n / 500, row n % 500.
CellAddress ChainLink(int chain, int n) { return At(n / 500, n % 500, chain); }

Bench& Chains() {
  static Bench* bench = [] {
    auto* b = new Bench;
    for (int c = 0; c < 100; ++c) {
      b->Put(ChainLink(c, 0), "1");
      for (int n = 1; n < 5000; ++n) {
        b->Put(ChainLink(c, n), "=" + Text(ChainLink(c, n - 1)) + "+1");
      }
    }
    return b;
  }();
  return *bench;
}

// Page p: constants in A1..J10, 100 formulas in L1..L100 summing them.
Bench& DenseSums() {
  static Bench* bench = [] {
    auto* b = new Bench;
    for (int p = 0; p < 100; ++p) {
      for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) b->Put(At(c, r, p), std::to_string(r * 10 + c));
      }
      const std::string sum = "=@SUM(" + Text(At(0, 0, p)) + ".." + Text(At(9, 9, p)) + ")";
      for (int r = 0; r < 100; ++r) b->Put(At(11, r, p), sum);
    }
    return b;
  }();
  return *bench;
}

// Page p: 10 constants scattered in A1..CV100, 100 formulas in CX1..CX100
// summing that block.
Bench& SparseSums() {
  static Bench* bench = [] {
    auto* b = new Bench;
    for (int p = 0; p < 100; ++p) {
      for (int k = 0; k < 10; ++k) b->Put(At(k * 9 + 3, k * 7 + 5, p), std::to_string(k));
      const std::string sum = "=@SUM(" + Text(At(0, 0, p)) + ".." + Text(At(99, 99, p)) + ")";
      for (int r = 0; r < 100; ++r) b->Put(At(101, r, p), sum);
    }
    return b;
  }();
  return *bench;
}

// Page 0: the table k -> 3k + 0.5 in columns SA..SB, rows 1..500; pages
// 1..40: keys in column A (computed from a constant) and a VLOOKUP of each
// in column B, 500 rows a page.
Bench& Lookups() {
  static Bench* bench = [] {
    auto* b = new Bench;
    for (int k = 1; k <= 500; ++k) {
      b->Put(At(480, k - 1, 0), std::to_string(k));
      b->Put(At(481, k - 1, 0), std::to_string(3 * k) + ".5");
    }
    const std::string table = "$" + Text(At(480, 0, 0)) + "..$" + Text(At(481, 499, 0));
    for (int p = 1; p <= 40; ++p) {
      for (int r = 0; r < 500; ++r) {
        b->Put(At(2, r, p), std::to_string((r * 7 + p * 13) % 520));
        b->Put(At(0, r, p), "=" + Text(At(2, r, p)) + "+0");
        b->Put(At(1, r, p), "=@VLOOKUP(" + Text(At(0, r, p)) + "," + table + ",1,0)");
      }
    }
    return b;
  }();
  return *bench;
}

void SetScan(Bench& b, const benchmark::State& state) {
  b.recalc().SetScan(state.range(0) == 1 ? formula::BlockScan::kFormulaCells : formula::BlockScan::kEveryPosition);
}

void ReportFull(benchmark::State& state, Bench& b) {
  const double evaluated = static_cast<double>(b.recalc().Evaluations());
  state.counters["formulas"] = evaluated;
  state.counters["per_formula"] =
      benchmark::Counter(evaluated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReportPartial(benchmark::State& state, Bench& b) {
  const double evaluated = static_cast<double>(b.recalc().Evaluations());
  state.counters["evaluated"] = evaluated;
  state.counters["per_formula_scanned"] = benchmark::Counter(
      b.formulas(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_formula_evaluated"] =
      benchmark::Counter(evaluated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <Bench& (*Sheet)()>
void BM_Full(benchmark::State& state) {
  Bench& b = Sheet();
  SetScan(b, state);
  for (auto _ : state) b.Full();
  ReportFull(state, b);
}

template <Bench& (*Sheet)()>
void BM_FullScanOnly(benchmark::State& state) {
  Bench& b = Sheet();
  SetScan(b, state);
  b.SetEvaluating(false);
  for (auto _ : state) b.Full();
  b.SetEvaluating(true);
  ReportFull(state, b);
}

void BM_LookupsFull(benchmark::State& state) {
  Bench& b = Lookups();
  b.SetLookupIndex(state.range(0) == 1);
  for (auto _ : state) b.Full();
  b.SetLookupIndex(true);
  ReportFull(state, b);
}

void BM_ChainsPartial(benchmark::State& state) {
  Bench& b = Chains();
  SetScan(b, state);
  int value = 0;
  for (auto _ : state) b.Partial(ChainLink(42, 0), ++value);
  ReportPartial(state, b);
}

void BM_DenseSumsPartial(benchmark::State& state) {
  Bench& b = DenseSums();
  SetScan(b, state);
  int value = 0;
  for (auto _ : state) b.Partial(At(4, 4, 42), ++value);
  ReportPartial(state, b);
}

void BM_SparseSumsPartial(benchmark::State& state) {
  Bench& b = SparseSums();
  SetScan(b, state);
  int value = 0;
  for (auto _ : state) b.Partial(At(50, 50, 42), ++value);  // a cell of the blocks left empty so far
  ReportPartial(state, b);
}

constexpr auto kUnit = benchmark::kMillisecond;

BENCHMARK(BM_Full<Chains>)->Name("Chains/Full")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_FullScanOnly<Chains>)->Name("Chains/FullScanOnly")->Arg(1)->Unit(kUnit);
BENCHMARK(BM_ChainsPartial)->Name("Chains/Partial")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_Full<DenseSums>)->Name("DenseSums/Full")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_FullScanOnly<DenseSums>)->Name("DenseSums/FullScanOnly")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_DenseSumsPartial)->Name("DenseSums/Partial")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_Full<SparseSums>)->Name("SparseSums/Full")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_FullScanOnly<SparseSums>)->Name("SparseSums/FullScanOnly")->Arg(1)->Unit(kUnit);
BENCHMARK(BM_LookupsFull)->Name("Lookups/Full")->Arg(1)->Arg(0)->Unit(kUnit);
BENCHMARK(BM_SparseSumsPartial)->Name("SparseSums/Partial")->Arg(1)->Arg(0)->Unit(kUnit);

}  // namespace
