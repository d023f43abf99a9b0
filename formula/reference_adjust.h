// Reference adjustment for a move of the block B to a target origin (shift
// d = target origin - first corner of B), done before the cells move:
//
// - In every formula of the formula chain, each cell reference and block
//   corner that resolves into B follows the moved cells; a relative
//   reference from a moved formula to a cell outside B is corrected so that
//   it keeps pointing at the same cell. Absolute coordinates change only
//   when the reference hits B.
// - Every stored block and address of the worksheet state that the caller
//   names, and the corners of every range name of the first name list: a
//   corner inside B gets d added (each coordinate limited to the
//   worksheet), and the two corners of a pair are ordered again. The calc
//   block is not among them.
#pragma once

#include <functional>
#include <vector>

#include "model/cell_types.h"
#include "model/worksheet.h"

namespace formula {

// One change of the cells' places that stored blocks follow: a move of
// `block` by `shift`, or the deletion of the columns, rows or pages of
// `block` (a slab across the other two axes) along the stored `axis`.
struct CellsChange {
  enum class Kind { kMove, kDelete };
  Kind kind = Kind::kMove;
  model::Block block;
  model::CellAddress shift;
  int axis = 0;
};

// A block kept in the worksheet state follows a change as a range name of
// the first list does: for a move, each corner inside the moved block moves
// with it (limited to the worksheet) and the corners are ordered again; for
// a deletion, a corner in the deleted slab goes to the nearest surviving
// position on the side of the other corner. False when every cell of the
// block is deleted (the block is then left as it was: the caller drops it,
// as a range name is removed).
bool FollowChange(model::Block& block, const CellsChange& change);
// A single stored address: it moves as a corner does; when its cell is
// deleted it goes to the first position after the deleted slab (which the
// following move brings back into place) or, at the end of the axis, the
// last one before it. False when no position of the axis survives.
bool FollowChange(model::CellAddress& address, const CellsChange& change);

// The worksheet-state blocks and addresses that follow a move: the search
// block and the others the command modules keep. `follow` is told every
// move and every deletion, for the blocks the command modules keep in
// their own bytes.
struct StoredAddresses {
  std::vector<model::Block*> blocks;
  std::vector<model::CellAddress*> addresses;
  std::function<void(const CellsChange&)> follow;
};

void AdjustReferences(model::Worksheet& sheet, const model::Block& block, model::CellAddress target,
                      const StoredAddresses* stored = nullptr);

// Adjusts the reference tokens of one formula record whose own address is
// `own`. Returns true when a token changed.
bool AdjustFormulaReferences(std::uint8_t* record, model::CellAddress own, const model::Block& block,
                             model::CellAddress shift);

// Reference adjustment for cells that are gone: `deleted` is the block of
// columns, rows or pages that a delete (or an insert pushing cells past the
// last position) erases, `axis` the stored axis it runs along. Done after
// the erase and before the following cells move in, so that the move
// adjustment then carries what survives:
// - a cell reference into the block, and a block reference all of whose
//   cells lie in it, become the @ERROR function, which evaluates to ERR and
//   shows in the formula text;
// - a block corner inside it moves along `axis` to the nearest surviving
//   position on the side of the other corner, so the block shrinks to the
//   cells that remain;
// - the range names of the first list shrink the same way, and a name all
//   of whose cells are gone is removed;
// - the stored blocks of `stored` are told through its `follow`.
// A formula that cannot be stored again shorter keeps its references.
void AdjustForDeletion(model::Worksheet& sheet, const model::Block& deleted, int axis,
                       const StoredAddresses* stored = nullptr);

// The deletion adjustment of one formula's tokens (`tokens`, `length`
// bytes) at `own`, written to `out` (room for `length` bytes). Returns the
// new length: shorter when references became @ERROR.
int AdjustTokensForDeletion(const std::uint8_t* tokens, int length, model::CellAddress own,
                            const model::Block& deleted, int axis, std::uint8_t* out);

}  // namespace formula
