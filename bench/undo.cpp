// Undo history speed: undoing a Block Erase of a million numbers (the erase
// recorded through the journal, the undo alone timed), and what keeping the
// history costs an ordinary entry, measured with the history on (argument
// 1) and off (0) on the same entries: a number typed at the ready state as
// a user types it (editor, store, recalculation, screen), and the store of
// the entry alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formula/block_ops.h"
#include "frame/main_loop.h"
#include "frame/program.h"
#include "frame/store_entry.h"
#include "frame/undo_commands.h"
#include "macro/key_names.h"
#include "model/cell_record.h"
#include "model/undo_journal.h"
#include "model/worksheet.h"
#include "platform/virtual_console.h"
#include "real/real.h"
#include "setup/config_record.h"

namespace {

constexpr int kSide = 100;  // 100 x 100 x 100 = one million cells

void BM_UndoBlockEraseOfAMillionCells(benchmark::State& state) {
  model::Worksheet sheet;
  model::UndoJournal journal(sheet);
  model::CellRecord number;
  model::SetRecordKind(number.data(), model::CellKind::Number);
  model::SetRecordSetupIndex(number.data(), 1);
  const model::Block block{{0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}};
  for (std::int16_t p = 0; p < kSide; ++p) {
    for (std::int16_t r = 0; r < kSide; ++r) {
      for (std::int16_t c = 0; c < kSide; ++c) {
        real::Real::FromInt(c + r + p).ToBytes(number.data() + model::kValueOffset);
        sheet.cells.StoreCell({c, r, p}, number.data());
      }
    }
  }
  formula::BlockOperations operations(sheet);
  for (auto _ : state) {
    state.PauseTiming();
    journal.BeginStep("Block Erase");
    operations.SparseWalk(block, formula::Request(formula::BlockOperation::Erase));
    journal.EndStep();
    if (sheet.cells.NodeCounts().records != 0) state.SkipWithError("the erase left cells");
    state.ResumeTiming();
    model::ReplayedStep step;
    journal.Undo(step);
    state.PauseTiming();
    if (sheet.cells.NodeCounts().records != std::size_t{kSide} * kSide * kSide) {
      state.SkipWithError("the undo did not bring every cell back");
    }
    journal.Clear();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(kSide) * kSide * kSide;
}
BENCHMARK(BM_UndoBlockEraseOfAMillionCells)->Unit(benchmark::kMillisecond)->Iterations(5);

// A program on the virtual console with a little worksheet of formulas that
// every entry's recalculation looks at.
struct EntryProgram {
  explicit EntryProgram(bool history) {
    program.state.config = setup::BuiltInConfig();
    frame::MakeWorksheetWindow(program);
    program.state.undo.SetEnabled(history);
    for (int n = 0; n < 20; ++n) {
      frame::StoreEntryText(program, {static_cast<std::int16_t>(5), static_cast<std::int16_t>(n), 0},
                            "=A" + std::to_string(n + 1) + "*2");
    }
  }
  platform::VirtualConsole console;
  frame::Program program{console};
};

// Typed at the ready state: "123<Enter>" over the cells of column A, one
// turn of the ready state for each key.
void BM_TypedEntry(benchmark::State& state) {
  EntryProgram entry(state.range(0) != 0);
  frame::Program& program = entry.program;
  const std::vector<platform::KeyPair> keys = macro::TextToKeys("123<Enter>");
  std::int16_t row = 0;
  for (auto _ : state) {
    program.Settings().currentCell = {0, static_cast<std::int16_t>(row++ % 400), 0};
    entry.console.AddKeys(keys);
    while (entry.console.KeysLeft() > 0) frame::MainLoopTurn(program);
  }
  state.SetLabel(state.range(0) != 0 ? "history on" : "history off");
}
BENCHMARK(BM_TypedEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The entry's own work without the screen: one step, the store and the
// partial recalculation.
void BM_StoredEntry(benchmark::State& state) {
  EntryProgram entry(state.range(0) != 0);
  frame::Program& program = entry.program;
  std::int16_t row = 0;
  for (auto _ : state) {
    const model::CellAddress at{0, static_cast<std::int16_t>(row++ % 400), 0};
    frame::UndoStep step(program, "Entry", model::RecalcAfter::kPartial, at);
    frame::StoreEntryText(program, at, "123");
    frame::RecalculateAfterEntry(program, at);
  }
  state.SetLabel(state.range(0) != 0 ? "history on" : "history off");
}
BENCHMARK(BM_StoredEntry)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
