/*
 * Answers the formula engine's requests for cells, text, references and random numbers by
 * forwarding them to one model worksheet, which is held by reference and must outlive this
 * adapter.
 */
#include "formula/model_sheet.h"

#include "formula/block_walk.h"
#include "formula/record_view.h"
#include "model/random.h"

namespace formula {

const std::uint8_t* ModelSheet::FindCell(const CellAddress& address) {
  return sheet_.cells.FindCell(address);
}

bool ModelSheet::StoreRewritten(const CellAddress& address, const std::uint8_t* record) {
  model::CellStore& cells = sheet_.cells;
  // Both switches cover this one store; the result is held in a local so they are off again before
  // returning.
  cells.SetKeepChainPosition(true);
  cells.SetProtectionOverride(true);
  const bool stored = cells.StoreCell(address, record);
  cells.SetKeepChainPosition(false);
  cells.SetProtectionOverride(false);
  return stored;
}

void ModelSheet::WalkBlock(const CellAddress& first, const CellAddress& last, CellVisitor visit) {
  model::CellStore& cells = sheet_.cells;
  SparseWalk(cells, model::Block{first, last}, WalkDirection::Ascending,
             [&](model::CellAddress at, model::RecordHandle handle) {
               // The handle is mapped only when its cell is reached, so the visitor gets the
               // record's address as of that moment.
               visit(at, cells.MapRecord(handle));
               return true;
             });
}

std::string ModelSheet::DisplayText(const std::uint8_t* record, const CellAddress& address,
                                    int width) {
  // Until a source is set the function is empty and the base class supplies the text.
  if (display_text_) return display_text_(record, address, width);
  return Worksheet::DisplayText(record, address, width);
}

ReferenceContext ModelSheet::References() {
  return {sheet_.settings.view, sheet_.settings.currentCell, &sheet_.names};
}

real::Real ModelSheet::NextRandom() { return real::Real::FromDouble(model::NextRandom()); }

}  // namespace formula
