// Recalculation: brings formula cells up to date in natural order. Before a
// formula is evaluated, every formula it refers to, directly or through a
// block, has been brought up to date in the same pass. A circular reference
// is detected and broken where it is found; there is no iteration.
//
// A pass keeps its work in the formula headers (recalculation state and scan
// position) and on a work stack of 32-bit entries: one per formula being
// scanned (its record handle), and five more for a block reference being
// scanned (its ordered corners, two words of scan progress and the scanning
// formula's handle again, so that the top entry is always the formula being
// scanned). The stack grows as deep as the chains of the worksheet go; a
// pass that would need more entries than memory gives (or than a limit set
// for tests) stops with error 68; cells already evaluated keep their new
// values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "formula/formula_positions.h"
#include "model/cell_record.h"
#include "model/cell_store.h"
#include "model/cell_types.h"
#include "model/worksheet_settings.h"

namespace formula {

// Recalculation states in a formula header.
inline constexpr std::uint8_t kNotReached = 0;
inline constexpr std::uint8_t kOnStack = 1;             // its references are being scanned
inline constexpr std::uint8_t kScanningBlock = 2;       // a block reference of it is being scanned
inline constexpr std::uint8_t kFinishedChanged = 4;     // evaluated, or the entered cell
inline constexpr std::uint8_t kFinishedUnchanged = 8;   // not evaluated
inline constexpr std::uint8_t kReferenceChanged = 128;  // a reference changed in this pass
// Scan position before the first token: the last byte of the header.
inline constexpr std::uint8_t kScanStart = 15;

// Entries the work stack starts with; it grows from there.
inline constexpr std::size_t kWorkStackEntries = 7000;
inline constexpr int kBlockFrameEntries = 5;
inline constexpr int kWorkStackFullError = 68;
inline constexpr int kNotEnoughMemoryError = 1;

// A formula whose last pass was abandoned while it was on the stack; the
// grid shows it in the formula highlight colour.
inline bool IsAbandonedFormula(const std::uint8_t* record) {
  return model::IsFormulaKind(model::RecordKindByte(record)) && model::RecalcState(record) == kOnStack;
}

inline constexpr model::Block kWholeWorksheet{
    {0, 0, 0}, {model::kMaxCoordinate, model::kMaxCoordinate, model::kMaxCoordinate}};

// How a block reference is scanned for the formulas it depends on.
enum class BlockScan : std::uint8_t {
  kEveryPosition,  // every position of the block, looked up one by one
  kFormulaCells,   // only the formula cells of the block; the same results
};

class Recalculation {
 public:
  struct Hooks {
    // Evaluates the formula cell at the address in place.
    std::function<void(const model::CellAddress& own)> evaluate;
    // Shows (true) or removes (false) the blinking "WAIT" indicator.
    std::function<void(bool shown)> wait;
    // Shows the error box for an error number.
    std::function<void(int error)> report;
    // Called with true before a pass evaluates anything and with false
    // after it: between the two only the pass's evaluations change cells.
    std::function<void(bool running)> pass;
  };

  // The automatic switch and the pending flag are worksheet settings;
  // `modified` is the worksheet modified flag.
  Recalculation(model::CellStore& store, model::WorksheetSettings& settings, bool& modified, Hooks hooks);

  // A request for a pass. Full (partial = false) after commands that change
  // many cells, the Recalc key and macros; partial after a single cell entry,
  // `address` being the entered cell (whose formula, if any, was evaluated by
  // the entry). Suppressed or manual: only recalculation pending is set.
  void Recalculate(const model::CellAddress& address, bool partial);
  // The Recalc key: a full pass with automatic recalculation on for the
  // duration of the call, so that it works in manual mode too.
  void RecalculateByKey();

  // Flags of the last pass and the request switches.
  bool Circular() const { return circular_; }
  // Axis 1 is -1 when the last pass met no circular reference.
  model::CellAddress CircularAddress() const { return circularAddress_; }
  bool Suppressed() const { return suppressed_; }
  void SetSuppressed(bool on) { suppressed_ = on; }
  const model::Block& CalcBlock() const { return calcBlock_; }
  // Normalises the block; ResetCalcBlock sets it back to the whole worksheet.
  void SetCalcBlock(const model::Block& block);
  void ResetCalcBlock() { calcBlock_ = kWholeWorksheet; }

  // Asked now and then during a pass; true abandons the pass and leaves
  // recalculation pending (the program is ending).
  void SetInterruptCheck(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }

  BlockScan Scan() const { return scan_; }
  void SetScan(BlockScan scan) { scan_ = scan; }
  // The most entries the work stack may grow to (tests set a small one).
  void SetWorkStackLimit(std::size_t entries) { stackLimit_ = entries; }
  // Formulas evaluated by the last pass.
  std::size_t Evaluations() const { return evaluations_; }

 private:
  void Pass();
  // The pass in two steps: every chain cell marked not reached (and the
  // formula positions gathered), then the scan from each chain cell.
  void MarkChain();
  void ScanChain();
  // Scans from one chain cell until the stack is empty; false when the pass
  // is abandoned.
  bool ScanFrom(model::RecordHandle handle);
  bool NextToken(model::RecordHandle top);
  bool Reach(const model::CellAddress& address);
  bool Push(model::RecordHandle handle, std::uint8_t* record);
  bool StartBlock(model::RecordHandle top, const std::uint8_t* token);
  bool StepBlock(model::RecordHandle top);
  bool StepEveryPosition(model::RecordHandle top);
  bool StepFormulaCells(model::RecordHandle top);
  void EndBlock(model::RecordHandle top);
  void Finish();
  void MarkTop();
  void NonFormulaPositionsPassed(const model::Block& block, std::int64_t after, std::int64_t before);
  // Room for `entries` more on the stack: false (the pass abandoned) when
  // the limit or the memory is reached.
  bool Reserve(std::size_t entries);
  bool Abandon();

  std::uint8_t* Record(model::RecordHandle handle) { return store_.MapRecord(handle); }

  model::CellStore& store_;
  model::WorksheetSettings& settings_;
  bool& modified_;
  Hooks hooks_;
  std::function<bool()> interrupted_;

  bool suppressed_ = false;
  bool circular_ = false;
  model::CellAddress circularAddress_{-1, 0, 0};
  model::Block calcBlock_ = kWholeWorksheet;
  BlockScan scan_ = BlockScan::kFormulaCells;

  // The pass in progress.
  bool partial_ = false;
  model::CellAddress entered_;
  std::size_t evaluations_ = 0;
  // Grown by Reserve; entries past used_ are unused.
  std::vector<std::uint32_t> stack_;
  std::size_t used_ = 0;
  std::size_t stackLimit_ = std::numeric_limits<std::uint32_t>::max();
  FormulaPositions formulas_;
  // The formula positions of the blocks being scanned, innermost last.
  std::vector<PackedAddress> found_;
};

}  // namespace formula
