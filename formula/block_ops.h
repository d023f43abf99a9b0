// Block operations: one numbered operation applied to the cells of a block,
// through the sparse walk (existing cells only) or the dense walk (every
// position), plus the reverse sparse move and the slice move. A request is
// 16 bits: the operation number in the high byte, its parameter in the low
// byte, as the command dispatcher passes its command codes.
//
// The operations that need the formula engine (fill and modify by equation,
// values, list, search and replace) live in their own files and reach this
// class through BlockFormulaServices; the list functions, NPV and IRR run
// the sparse walk from the evaluator through the worksheet adapter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formula/block_walk.h"
#include "model/cell_record.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace formula {

class ExtractWriter;

// Operation numbers, declared once. Sparse and dense operations share the
// numbers 19 (copy) and 20 (move), which do slightly different things in
// each walk.
enum class BlockOperation : std::uint8_t {
  Format = 4,           // dense
  Erase = 10,           // sparse
  EraseCells = 11,      // sparse, the same as 10
  Alignment = 13,       // sparse
  FillCurrent = 16,     // dense
  Copy = 19,            // sparse and dense
  Move = 20,            // sparse and dense
  SetupIndex = 23,      // sparse
  Extract = 26,         // sparse
  FillEquation = 40,    // dense
  ModifyEquation = 41,  // sparse
  Protect = 48,         // dense
  Values = 49,          // sparse
  EraseNumbers = 104,   // sparse
  List = 253,           // sparse
  SearchReplace = 254,  // sparse
};

constexpr std::uint16_t Request(BlockOperation operation, std::uint8_t parameter = 0) {
  return static_cast<std::uint16_t>((static_cast<unsigned>(operation) << 8) | parameter);
}
constexpr BlockOperation RequestOperation(std::uint16_t request) {
  return static_cast<BlockOperation>(request >> 8);
}
constexpr std::uint8_t RequestParameter(std::uint16_t request) {
  return static_cast<std::uint8_t>(request & 0xFF);
}

class BlockOperations;

// The operations that compile, evaluate or show formulas (fill and modify by
// equation, values, list, search and replace), provided by the formula
// engine's side.
class BlockFormulaServices {
 public:
  virtual ~BlockFormulaServices() = default;
  // Called before a walk of one of these operations; false ends the walk
  // before any cell is visited (an equation that does not compile).
  virtual bool Begin(BlockOperations& operations, BlockOperation operation) = 0;
  // Applies the operation at a; false stops the walk.
  virtual bool Apply(BlockOperations& operations, BlockOperation operation, std::uint8_t parameter,
                     model::CellAddress a) = 0;
  // Called after the walk, whether it ran to its end or not.
  virtual void End(BlockOperations& operations, BlockOperation operation) = 0;
};

class BlockOperations {
 public:
  explicit BlockOperations(model::Worksheet& sheet) : sheet_(sheet) {}

  // ---- shared state, set by the caller ----
  // Where the block's first corner goes in copies and moves.
  model::CellAddress targetOrigin;
  // Decimals of the format operation (4).
  std::uint8_t formatDecimals = 0;
  // The output of the extract operation (26); null makes extract stop.
  ExtractWriter* extract = nullptr;
  // The formula-engine operations; null makes them do nothing.
  BlockFormulaServices* formulas = nullptr;

  // Set when a cell cannot be stored (or extract output cannot be written);
  // cleared at the start of every walk.
  bool ErrorStop() const { return errorStop_; }
  void SetErrorStop() { errorStop_ = true; }

  // Shows the blinking "WAIT" indicator; called when a walk starts.
  void SetWaitIndicator(std::function<void()> show) { showWait_ = std::move(show); }
  // Asked now and then during a walk; true stops it as a cell that cannot
  // be stored does (the program is ending).
  void SetInterruptCheck(std::function<bool()> interrupted) { interrupted_ = std::move(interrupted); }

  // Applies the request to every existing cell of the block (sparse
  // operations) or to every position (dense operations). Returns false when
  // the operation stopped early.
  bool SparseWalk(const model::Block& block, std::uint16_t request);
  bool DenseWalk(const model::Block& block, std::uint16_t request);

  // Moves every existing cell of the block by (target origin - first
  // corner), visiting the cells in descending index order: for moves
  // towards higher coordinates.
  void ReverseSparseMove(const model::Block& block);

  // Moves the block one slice at a time along the first axis on which the
  // target differs from the first corner, so that a block overlapping its
  // target moves correctly. References are adjusted first when `adjust` is
  // given (the reference adjustment for the whole move).
  void SliceMove(const model::Block& block, model::CellAddress target,
                 const std::function<void(const model::Block&, model::CellAddress)>& adjust);

  model::Worksheet& Sheet() { return sheet_; }
  // target origin - first corner of the block being walked.
  model::CellAddress Shift() const { return shift_; }

 private:
  bool SparseStep(BlockOperation operation, std::uint8_t parameter, model::CellAddress a);
  bool DenseStep(BlockOperation operation, std::uint8_t parameter, model::CellAddress a);
  bool SparseCopyOverlapping(const model::Block& block);
  bool DenseCopyOrMoveOverlapping(const model::Block& block, bool move);
  void BeginWalk(const model::Block& block);
  // True when the walk is to stop now (asks the interrupt check every few
  // thousand steps); sets the error stop.
  bool Interrupted();

  model::Worksheet& sheet_;
  bool errorStop_ = false;
  model::CellAddress shift_;
  std::function<void()> showWait_;
  std::function<bool()> interrupted_;
  std::uint32_t stepsSinceCheck_ = 0;
  model::CellRecord currentCopy_;  // the current cell, for fill with the current cell
};

// The address moved by `shift`; false when a coordinate leaves 0..511.
bool Shifted(model::CellAddress a, model::CellAddress shift, model::CellAddress& out);
// The block's first corner moved to `target`, the last corner with it.
model::Block MovedBlock(const model::Block& block, model::CellAddress target);
bool BlocksOverlap(const model::Block& a, const model::Block& b);

}  // namespace formula
