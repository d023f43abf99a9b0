// Cell store speed and memory: finding existing and empty cells among a
// million stored ones, and storing a million numbers densely and scattered,
// in conventional memory (argument 0) and in the expanded-memory pool (1).
// Bytes per cell count records and index nodes (arena blocks plus pool
// paragraphs); after clearing every cell the store must hold nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "model/conventional_heap.h"
#include "model/record_pool.h"
#include "model/worksheet_settings.h"
#include "platform/ems_driver.h"
#include "real/real.h"

namespace {

using model::CellAddress;

constexpr int kCells = 1000000;
constexpr int kDenseSide = 100;  // 100 x 100 x 100 = one million
// The same count goes to InstallEmsDevice and to the pool's Setup. 2048 pages of 16 KB make the 32
// MB.
constexpr int kPoolPages = 2048;  // 32 MB of emulated expanded memory

// Splits a 27-bit number into three 9-bit coordinates, lowest bits first, so different indexes
// give different addresses. 262657 is 2^18 + 2^9 + 1 and becomes (1, 1, 1). The index must stay
// below 2^27, or the third coordinate passes 511.
CellAddress FromIndex(std::uint32_t index) {
  return CellAddress{static_cast<std::int16_t>(index & 511), static_cast<std::int16_t>((index >> 9) & 511),
                     static_cast<std::int16_t>(index >> 18)};
}

// `count` distinct random addresses of the whole cube, and as many others
// that are not among them.
struct ScatteredAddresses {
  std::vector<CellAddress> stored;
  std::vector<CellAddress> empty;
};

// Built on the first call and shared from then on, so every benchmark that uses it works on the
// same two lists.
const ScatteredAddresses& Scattered() {
  static const ScatteredAddresses addresses = [] {
    ScatteredAddresses a;
    // One flag for each of the 2^27 addresses of the cube, needed only while the lists are drawn.
    std::vector<bool> used(std::size_t{1} << 27);
    // The fixed seed makes every run draw the same addresses.
    std::mt19937 random(20261222);
    // Stored fills up first, then empty. One set of flags covers both lists, so an address can't
    // be in both or twice in one. Two million draws out of 134 million indexes seldom repeat.
    while (a.stored.size() < kCells || a.empty.size() < kCells) {
      std::uint32_t index = random() & ((1u << 27) - 1);
      if (used[index]) continue;
      used[index] = true;
      (a.stored.size() < kCells ? a.stored : a.empty).push_back(FromIndex(index));
    }
    return a;
  }();
  return addresses;
}

// The first coordinate runs fastest and the third slowest: entry 12345 is (45, 23, 1).
std::vector<CellAddress> Dense() {
  std::vector<CellAddress> cells;
  cells.reserve(kCells);
  for (int i = 0; i < kDenseSide; ++i)
    for (int j = 0; j < kDenseSide; ++j)
      for (int k = 0; k < kDenseSide; ++k)
        cells.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(j), static_cast<std::int16_t>(i)});
  return cells;
}

// A store on the chosen memory.
struct Sheet {
  explicit Sheet(bool expanded) {
    // The device has to be there before the pool is set up on it. With conventional memory neither
    // step runs, though the store is still handed the pool's address.
    if (expanded) {
      platform::InstallEmsDevice(kPoolPages);
      pool.Setup(kPoolPages);
    }
    store = std::make_unique<model::CellStore>(heap, &pool, settings, modified);
  }
  // The store goes first, while the heap and pool it works on still exist, then the pool, and last
  // the device under it. The device is shared by the whole process, so two sheets must not overlap
  // in time.
  ~Sheet() {
    store.reset();
    pool.Release();
    platform::RemoveEmsDevice();
  }
  std::size_t BytesInUse() const {
    return heap.BytesInUse() + (pool.InUse() ? pool.TotalBytes() - pool.FreeBytes() : 0);
  }
  // Cell i receives the number i, so the records differ in value.
  void StoreAll(const std::vector<CellAddress>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      model::CellRecord number = model::CellRecord::Number(real::Real::FromInt(static_cast<std::int64_t>(i)));
      store->StoreCell(cells[i], number.data());
    }
  }

  model::ConventionalHeap heap;
  model::RecordPool pool;
  model::WorksheetSettings settings;
  bool modified = false;
  // Held by pointer so that it can be built after the pool's setup and destroyed before the pool's
  // release.
  std::unique_ptr<model::CellStore> store;
};

void Find(benchmark::State& state, const std::vector<CellAddress>& probes) {
  Sheet sheet(state.range(0) != 0);
  sheet.StoreAll(Scattered().stored);
  // Shuffled so that finds don't follow the order in which the cells were stored. The fixed seed
  // repeats the same order in each run.
  std::vector<CellAddress> order = probes;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  // Summing the kinds gives each find a used result, which keeps the compiler from dropping the
  // loop.
  std::uint64_t kinds = 0;
  // Read after the cells are stored, so that only the remappings made by the finds are counted.
  std::uint64_t mapsBefore = platform::EmsDevice() != nullptr ? platform::EmsDevice()->MapCount() : 0;
  for (auto _ : state) {
    for (CellAddress a : order) kinds += model::RecordKindByte(sheet.store->FindCell(a));
  }
  benchmark::DoNotOptimize(kinds);
  double finds = static_cast<double>(state.iterations()) * static_cast<double>(order.size());
  if (platform::EmsDevice() != nullptr) {
    // Page-frame remappings of the emulated driver per find (each one a
    // system call here, a few port writes on the real hardware).
    state.counters["maps_per_find"] = static_cast<double>(platform::EmsDevice()->MapCount() - mapsBefore) / finds;
  }
  // Rate and invert together give seconds per find: 0.2 s for 1,000,000 finds shows as 200 ns.
  state.counters["per_find"] = benchmark::Counter(finds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FindExisting(benchmark::State& state) { Find(state, Scattered().stored); }
void BM_FindEmpty(benchmark::State& state) { Find(state, Scattered().empty); }

// Every pass fills a new sheet. Only StoreAll runs on the benchmark's clock; building, measuring,
// clearing and destroying happen while it is paused.
void StoreAndClear(benchmark::State& state, const std::vector<CellAddress>& cells) {
  double bytesPerCell = 0;
  double leftAfterClear = 0;
  double clearSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = std::make_unique<Sheet>(state.range(0) != 0);
    state.ResumeTiming();
    sheet->StoreAll(cells);
    state.PauseTiming();
    bytesPerCell = static_cast<double>(sheet->BytesInUse()) / static_cast<double>(cells.size());
    // Clearing has its own clock because the benchmark's is paused here.
    auto start = std::chrono::steady_clock::now();
    for (CellAddress a : cells) sheet->store->ClearCell(a);
    clearSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Bytes and index nodes are added up, so a leftover of either kind makes the figure nonzero.
    leftAfterClear = static_cast<double>(sheet->BytesInUse() + sheet->store->NodeCounts().level2 +
                                         sheet->store->NodeCounts().level3 + sheet->store->NodeCounts().level4);
    // Destroyed by hand before the clock resumes; at the end of the scope it would be timed.
    sheet.reset();
    state.ResumeTiming();
  }
  double total = static_cast<double>(state.iterations()) * static_cast<double>(cells.size());
  state.counters["per_store"] = benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Both the seconds and the total run over all passes, so this is the mean time in seconds. The
  // two byte figures below come from the last pass.
  state.counters["per_clear"] = clearSeconds / total;
  state.counters["bytes_per_cell"] = bytesPerCell;
  state.counters["left_after_clear"] = leftAfterClear;
}

void BM_StoreDense(benchmark::State& state) {
  static const std::vector<CellAddress> cells = Dense();
  StoreAndClear(state, cells);
}

void BM_StoreScattered(benchmark::State& state) { StoreAndClear(state, Scattered().stored); }

BENCHMARK(BM_FindExisting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindEmpty)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDense)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreScattered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
