// The block walks: the sparse walk that visits only the cells that exist, in
// the order of the cell index, skipping every subtree whose coordinate range
// lies outside the block; the same walk in descending order (for moves
// towards higher coordinates); and the dense walk over every position.
//
// Index-key order compares, from left to right: axis 1, 2, 3 bits 5-8, then
// bits 3-4, then bits 1-2, then bit 0. Raising one coordinate while the other
// two stay raises the key, so along a single row, column or page run the
// order is plain ascending order, and a move by a shift whose coordinates are
// all of one sign never lands on a cell the walk has still to visit when the
// walk runs in the direction of the shift's opposite.
//
// The walks read each index node's slots before descending into it, so a
// visitor may clear, store or move the cell it is given (and so free the
// nodes on that cell's path) without the walk touching freed memory. A
// visitor that creates cells inside the part of the block not yet visited
// sees them only when they fall into a node not yet read.
#pragma once

#include <cstdint>
#include <functional>

#include "model/cell_record.h"
#include "model/cell_store.h"
#include "model/cell_types.h"

namespace formula {

// Called with each existing cell's address and record handle; returns false
// to end the walk. The handle is the one the index held when the walk read
// the cell's leaf node; a visitor that changes cells reads them again
// through FindCell.
using StoreCellVisitor = std::function<bool(model::CellAddress, model::RecordHandle)>;
// Called with each position of a dense walk; returns false to end it.
using PositionVisitor = std::function<bool(model::CellAddress)>;

enum class WalkDirection { Ascending, Descending };

// The block with its corners ordered and every coordinate limited to the
// worksheet (0..511).
model::Block ClampedBlock(model::Block block);

// Visits every existing cell of `block` in index-key order (ascending or
// descending). Returns false when a visitor ended the walk.
bool SparseWalk(model::CellStore& store, const model::Block& block, WalkDirection direction,
                const StoreCellVisitor& visit);

// Visits every position of `block`: axis 3 outermost, then axis 1, then
// axis 2 innermost, each ascending. Returns false when a visitor ended it.
bool DenseWalk(const model::Block& block, const PositionVisitor& visit);

}  // namespace formula
