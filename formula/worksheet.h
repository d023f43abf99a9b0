// What the formula engine needs from the worksheet it evaluates against:
// cells, the rewrite of a formula record, the sparse block walk, the view,
// cell pointer and range names, display text and random numbers.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "formula/references.h"
#include "model/cell_store.h"
#include "formula/sheet_types.h"
#include "real/real.h"

namespace formula {

// A non-owning reference to a callable, cheap to pass down a walk.
template <typename Signature>
class FunctionRef;
template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
 public:
  template <typename F,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
  FunctionRef(F&& f)  // NOLINT: implicit on purpose
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

// Called for each existing cell of a block with its address and record.
using CellVisitor = FunctionRef<void(const CellAddress&, const std::uint8_t*)>;

class Worksheet {
 public:
  virtual ~Worksheet() = default;

  // The record of the cell; the shared empty record (kind 0) when the cell
  // is empty. Never called with an address outside 0..511.
  virtual const std::uint8_t* FindCell(const CellAddress& address) = 0;

  // The cell store behind FindCell when there is one, so that the
  // evaluator's cell references can call it directly; nullptr otherwise.
  virtual model::CellStore* DirectCells() { return nullptr; }

  // True when finding a cell may map another record over one found before
  // (records in expanded memory), so that found pointers do not last.
  virtual bool RecordsMayMove() { return false; }

  // Stores `record` as the cell's new record in place of a formula record,
  // keeping its formula-chain position and overriding protection. True when
  // stored.
  virtual bool StoreRewritten(const CellAddress& address, const std::uint8_t* record) = 0;

  // Visits every existing cell of the block [first, last] (ordered corners)
  // in index-key order. The default visits every position in that order
  // through FindCell; a store with an index walks only what it holds.
  virtual void WalkBlock(const CellAddress& first, const CellAddress& last, CellVisitor visit);

  // View, cell pointer and selected range names for address text.
  virtual ReferenceContext References() = 0;

  // The text of the cell as the grid shows it in a column of `width`
  // characters (used by string lookups). The default shows labels and text
  // results left-aligned and numbers in the General form.
  virtual std::string DisplayText(const std::uint8_t* record, const CellAddress& address,
                                  int width);

  // The next number of the program's random generator, in [0, 1).
  virtual real::Real NextRandom() = 0;
};

// Visits the positions of [first, last] in index-key order: coordinate bits
// 5-8 of axes 1, 2, 3, then bits 3-4, bits 1-2 and bit 0, each group
// ascending and restricted to the block.
void ForEachPositionInKeyOrder(const CellAddress& first, const CellAddress& last,
                               FunctionRef<void(const CellAddress&)> visit);

}  // namespace formula
