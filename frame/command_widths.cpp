// Column widths: the width entries of the current column, of the columns
// of a block, and the default width. After each change the page is shown
// again and the window scrolls so that the cell pointer's column stays in
// it.
#include "display/grid.h"
#include "frame/commands.h"
#include "model/column_widths.h"
#include "model/width_commands.h"

namespace frame {

namespace {

// While the current column lies beyond the last visible column, the first
// visible column moves on by one.
void ShowPageAndScroll(Program& program) {
  ShowCurrentPage(program);
  model::WorksheetSettings& settings = program.Settings();
  const display::WorksheetGrid& grid = *program.state.grid;
  const int column = model::ColumnOf(settings.currentCell, settings.view);
  while (column > grid.LastVisibleColumn() && settings.firstColumn < column) ++settings.firstColumn;
}

void ApplyChange(Program& program, model::WidthChange change, const model::WidthSpan& span, int width) {
  if (model::ApplyWidthChange(program.Settings().CurrentView().widths, change, span, width)) SetModified(program);
  ShowPageAndScroll(program);
}

}  // namespace

// Items 0 and 4 remove the current column's entry for this page or for
// every page.
std::uint8_t ColumnWidth(Program& program, std::uint8_t item) {
  model::WidthChange change{};
  if (!model::ReadWidthChange(item, change) || model::AsksForWidth(change)) return kCommandDone;
  const model::WorksheetSettings& settings = program.Settings();
  const int page = model::PageOf(settings.currentCell, settings.view);
  const int column = model::ColumnOf(settings.currentCell, settings.view);
  ApplyChange(program, change, model::WidthSpan{page, page, column, column}, 0);
  return kCommandDone;
}

}  // namespace frame
