// Evaluator: runs a formula's token stream on a value stack and writes the
// result back into the formula's cell record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "formula/lookup_index.h"
#include "formula/sheet_types.h"
#include "formula/tokens.h"
#include "formula/worksheet.h"
#include "real/real.h"

namespace formula {

enum class EvaluationMode {
  kInPlace,   // the record belongs to the cell store
  kInBuffer,  // the record lies in the caller's buffer
};

// One value-stack entry. A string entry has number 0; an entry pushed by a
// block reference holds one corner and producer kBlockToken.
struct StackEntry {
  real::Real number;
  CellAddress corner;
  std::string text;
  bool is_string = false;
  bool error = false;
  std::uint8_t producer = 0;
};

struct DateTime {
  int year = 1900;  // full year
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Reads the local date and time of the machine.
DateTime SystemClock();

inline constexpr int kValueStackSize = 127;

// Accumulators of the list functions, NPV and IRR.
struct Accumulators {
  real::Real sum;
  real::Real count;
  real::Real minimum;
  real::Real maximum;
  real::Real squares;
};

class Evaluator {
 public:
  explicit Evaluator(Worksheet& sheet) : sheet_(sheet), cells_(sheet.DirectCells()) {}

  // Evaluates the formula record for the cell at `own`. In buffer mode
  // `record` is a buffer of `buffer_size` bytes (a result text is cut to
  // fit). Returns the record: in place it is the cell's record as the store
  // now holds it.
  std::uint8_t* Evaluate(std::uint8_t* record, const CellAddress& own, EvaluationMode mode,
                         std::size_t buffer_size = kRecordBufferSize);

  // The fast paths (on by default): numbers-only stretches of a stream run
  // on a plain stack of values, and the list functions walk a block in the
  // cell store's index with their additions inline. Off, every token goes
  // through the general stack and every block through the worksheet's walk.
  // Both give the same records; tests compare them.
  void SetFastPaths(bool on) { fast_paths_ = on; }
  bool FastPaths() const { return fast_paths_; }

  void SetSubstitutionValue(real::Real v) { substitution_ = v; }
  real::Real SubstitutionValue() const { return substitution_; }
  void SetClock(std::function<DateTime()> clock) { clock_ = std::move(clock); }

  // The lookups' index, active while a recalculation pass runs (the pass
  // hook switches it); every result this evaluator stores in place is
  // reported to it.
  LookupIndex& lookups() { return lookups_; }

  // ---- used by the function library ----
  Worksheet& sheet() { return sheet_; }
  const CellAddress& own() const { return own_; }
  DateTime Now() const { return clock_ ? clock_() : SystemClock(); }

  // The pending error mark: set by any failing step, copied into the next
  // pushed entry. Guarded arithmetic takes it as its failure flag.
  bool& pending() { return pending_; }
  void MarkError() { pending_ = true; }

  // Pops one scalar; ORs its mark into the pending mark. A block given where
  // a scalar is wanted pops both corners and marks the error.
  StackEntry& Pop() {
    StackEntry& e = PopKeepingMark();
    pending_ = pending_ || e.error;
    return e;
  }
  // As Pop, leaving the pending mark alone (IF, CHOOSE, ISERR).
  StackEntry& PopKeepingMark() {
    if (top_ <= 0 || stack_[static_cast<std::size_t>(top_)].producer == kBlockToken) {
      return PopUnusual();
    }
    return stack_[static_cast<std::size_t>(top_--)];
  }
  real::Real PopNumber() { return Pop().number; }
  // The popped entry's text (empty for numbers); valid until the next push.
  std::string_view PopText() { return Pop().text; }
  // The entry `depth` below the top (0 = top), or nullptr past the bottom.
  StackEntry* Peek(int depth) {
    return depth >= 0 && depth < top_ ? &stack_[static_cast<std::size_t>(top_ - depth)] : nullptr;
  }
  // Drops n entries (at most the whole stack) without looking at them.
  void Drop(int n) { top_ = n >= top_ ? 0 : top_ - n; }
  // Pops a block argument; false (with the mark set) when it is no block.
  bool PopBlock(CellAddress& first, CellAddress& last);

  void PushNumber(real::Real v) {
    StackEntry& e = PushSlot();
    e.number = v;
    e.is_string = false;
    e.text.clear();
    e.producer = kNumberToken;
  }
  void PushBool(bool v) { PushNumber(real::Real::FromInt(v ? 1 : 0)); }
  void PushString(std::string_view s);
  void PushError() {
    pending_ = true;
    PushNumber(real::Real());
  }
  // Pushes the value of the cell as a cell reference does.
  void PushCellValue(const CellAddress& address);
  // The cell's record; the empty record outside the worksheet.
  const std::uint8_t* CellAt(const CellAddress& address) {
    if (cells_ != nullptr && IsValidAddress(address)) return cells_->FindCell(address);
    return CellAtThroughSheet(address);
  }

  // The sparse walk for the list functions, NPV and IRR: ERROR cells set the
  // block error flag except for COUNT.
  void WalkBlock(const CellAddress& first, const CellAddress& last, std::uint8_t operation,
                 CellVisitor visit);

  Accumulators& accumulators() { return accumulators_; }
  void ResetAccumulators();
  bool& sum_overflow() { return sum_overflow_; }
  bool& spread_overflow() { return spread_overflow_; }
  bool block_error() const { return block_error_; }
  void SetBlockError() { block_error_ = true; }
  // The clamped block of a block walk: corners limited to the worksheet.
  static model::Block WalkedBlock(const CellAddress& first, const CellAddress& last);
  real::Real& rate() { return rate_; }

  // A scratch string for building results without allocating.
  std::string& scratch() { return scratch_; }

 private:
  void Run(const std::uint8_t* stream, int length);
  // Runs tokens from the start while they need only numbers, then hands
  // its values to the general stack; returns where the general run goes on.
  int RunNumeric(const std::uint8_t* stream, int length);
  void BinaryOperator(std::uint8_t code);
  void StoreResult(std::uint8_t*& record, EvaluationMode mode, std::size_t buffer_size);
  StackEntry& PushSlot() {
    if (top_ >= kValueStackSize) return StackFull();
    StackEntry& e = stack_[static_cast<std::size_t>(++top_)];
    e.error = pending_;
    pending_ = false;
    return e;
  }
  StackEntry& StackFull();
  const std::uint8_t* CellAtThroughSheet(const CellAddress& address);
  StackEntry& PopUnusual();

  Worksheet& sheet_;
  model::CellStore* const cells_;  // the sheet's store, when it has one
  CellAddress own_;
  std::array<StackEntry, kValueStackSize + 1> stack_{};  // slot 0 stands for an empty stack
  int top_ = 0;
  bool pending_ = false;
  bool damaged_ = false;  // the stream could not be run to its end
  bool block_error_ = false;
  bool sum_overflow_ = false;
  bool spread_overflow_ = false;
  Accumulators accumulators_;
  real::Real rate_;
  real::Real substitution_;
  std::function<DateTime()> clock_;
  std::string scratch_;
  std::vector<std::uint8_t> rewrite_;
  std::array<std::uint8_t, 256> tokens_{};
  bool fast_paths_ = true;
  LookupIndex lookups_;
  // The numeric run's stack: values and their error marks, 1-based as the
  // general stack.
  std::array<real::Real, kValueStackSize + 1> numbers_{};
  std::array<bool, kValueStackSize + 1> number_marks_{};
};

}  // namespace formula
