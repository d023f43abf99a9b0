// Row, column and page operations: erasing, copying, moving, inserting and
// deleting whole columns, rows and pages, always in the axes that the
// current view shows as column, row and page, and the column-width entries
// that follow them. The cell work is done by the block operations (erase,
// copy, the ascending and descending moves) after the reference adjustment
// of the move. Every command ends by rebuilding the column positions of the
// current page (the show-page callback).
#pragma once

#include <functional>

#include "formula/block_ops.h"
#include "formula/reference_adjust.h"
#include "model/cell_types.h"
#include "model/worksheet.h"

namespace formula {

// Insert and delete are refused with the protection error while worksheet
// protection is on.
inline constexpr int kStructureProtectedError = 0;
// A move whose block would pass the last column, row or page.
inline constexpr int kBlockDoesNotFitError = 74;

enum class StructureResult { Done, Refused };

// A range of positions on one view axis, inclusive.
struct AxisRange {
  int first = 0;
  int last = model::kMaxCoordinate;
};

class StructureOperations {
 public:
  StructureOperations(model::Worksheet& sheet, BlockOperations& operations)
      : sheet_(sheet), ops_(operations) {}

  // The worksheet-state blocks and addresses that follow moves.
  void SetStoredAddresses(const StoredAddresses* stored) { stored_ = stored; }
  // Rebuilds the column positions of a page on screen.
  void SetShowPage(std::function<void(int page)> show) { showPage_ = std::move(show); }
  // Shows the error box for an error number.
  void SetErrorReport(std::function<void(int error)> report) { report_ = std::move(report); }

  // The current cell's column, row or page of the current page.
  void EraseColumn();
  void EraseRow();
  void ErasePage();

  // Copies the pointed source (widened across the other axes) to every
  // column, row or page of the pointed target; stops at a cell that cannot
  // be stored.
  void CopyColumns(const model::Block& source, const model::Block& target);
  void CopyRows(const model::Block& source, const model::Block& target);
  void CopyPages(const model::Block& source, const model::Block& target);

  // Moves the pointed source (widened) so that it starts at the target's
  // first column, row or page.
  void MoveColumns(const model::Block& source, const model::Block& target);
  void MoveRows(const model::Block& source, const model::Block& target);
  void MovePages(const model::Block& source, const model::Block& target);

  // Moves the block so that its first corner lands on `target`: the
  // references into it and the stored blocks follow it, and an overlapping
  // target receives the block as it was. The block commands use it for
  // blocks and single cells. A block that would pass the last column, row
  // or page there is not moved at all (error 74): its cells would have
  // nowhere to go while the references into them followed.
  bool Move(const model::Block& block, model::CellAddress target);

  // n (1..512) columns or rows inserted at, or deleted from, position `at`
  // of the current page, and n pages inserted at, or deleted from, page
  // `at`; the cells pushed past the last position are erased first, never
  // wrapped. References to erased cells shrink or become @ERROR (see
  // AdjustForDeletion).
  StructureResult InsertColumns(int at, int n);
  StructureResult DeleteColumns(int at, int n);
  StructureResult InsertRows(int at, int n);
  StructureResult DeleteRows(int at, int n);
  StructureResult InsertPages(int at, int n);
  StructureResult DeletePages(int at, int n);

 private:
  enum class Axis { Column, Row, Page };

  int Stored(Axis axis) const;  // the stored axis the view shows as `axis`
  int CurrentPage() const;
  // The block of the current view given ranges of columns, rows and pages.
  model::Block ViewBlock(AxisRange columns, AxisRange rows, AxisRange pages) const;
  AxisRange RangeOf(const model::Block& block, Axis axis) const;
  void Erase(const model::Block& block);
  void CopyAlong(Axis axis, const model::Block& source, const model::Block& target);
  void MoveAlong(Axis axis, const model::Block& source, const model::Block& target);
  // True when the block moved to `target` stays inside the worksheet;
  // reports error 74 otherwise.
  bool FitsAt(const model::Block& block, model::CellAddress target) const;
  StructureResult Insert(Axis axis, int at, int n);
  StructureResult Delete(Axis axis, int at, int n);
  model::Block Widened(Axis axis, const model::Block& source) const;
  // The block of positions first..last on `axis`, whole on the other axes
  // but the page of column and row operations, which is the current page.
  model::Block Slab(Axis axis, int first, int last) const;
  void MoveWidthPages(AxisRange pages, int shift);
  void ShowPage();

  model::Worksheet& sheet_;
  BlockOperations& ops_;
  const StoredAddresses* stored_ = nullptr;
  std::function<void(int page)> showPage_;
  std::function<void(int error)> report_;
};

}  // namespace formula
