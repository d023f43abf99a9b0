// Column widths: the width entries of the current column, of the columns
// of a block, and the default width. After each change the page is shown
// again and the window scrolls so that the cell pointer's column stays in
// it.
#include <string_view>

#include "display/grid.h"
#include "frame/commands.h"
#include "frame/width_prompt.h"
#include "model/column_widths.h"
#include "model/width_commands.h"

namespace frame {

namespace {

constexpr std::string_view kBlockWidthPrompt = "Block to change width of:";
// A column of its own may be hidden (width 0); the default width may not.
constexpr int kColumnMinimum = 0;
constexpr int kDefaultMinimum = 1;

// While the current column lies beyond the last visible column, the first
// visible column moves on by one.
void ShowPageAndScroll(Program& program) {
  ShowCurrentPage(program);
  model::WorksheetSettings& settings = program.Settings();
  const display::WorksheetGrid& grid = *program.state.grid;
  const int column = model::ColumnOf(settings.currentCell, settings.view);
  while (column > grid.LastVisibleColumn() && settings.firstColumn < column) ++settings.firstColumn;
}

// The columns and pages of a block in the current view; an every-page
// change counts the block's first page only.
model::WidthSpan SpanOf(const model::WorksheetSettings& settings, const model::Block& block,
                        model::WidthChange change) {
  const model::View view = settings.view;
  const int first_page = model::PageOf(block.first, view);
  const int last_page = model::ChangesEveryPage(change) ? first_page : model::PageOf(block.last, view);
  return model::WidthSpan{first_page, last_page, model::ColumnOf(block.first, view),
                          model::ColumnOf(block.last, view)};
}

// Asks for the width when the change sets one (from the width of the span's
// first column on its first page), then makes the change over the span.
// Returns the dispatcher result: the menu stays when the width was not
// given.
std::uint8_t ChangeWidths(Program& program, model::WidthChange change, const model::WidthSpan& span) {
  model::WorksheetSettings& settings = program.Settings();
  int width = 0;
  if (model::AsksForWidth(change)) {
    const int page = model::ChangesEveryPage(change) ? model::kEveryPage : span.first_page;
    const int starting = model::ColumnWidthOn(settings.CurrentView().widths, span.first_page, span.first_column,
                                              settings.defaultColumnWidth);
    if (ColumnWidthPrompt(program, page, span.first_column, span.last_column, starting, kColumnMinimum, width)) {
      return kStayInMenu;
    }
  }
  if (model::ApplyWidthChange(settings.CurrentView().widths, change, span, width)) SetModified(program);
  ShowPageAndScroll(program);
  return kCommandDone;
}

}  // namespace

// Items 1 and 2 set a width for the current column on this page or on
// every page; items 0 and 4 remove its entry for this page or for every
// page.
std::uint8_t ColumnWidth(Program& program, std::uint8_t item) {
  model::WidthChange change{};
  if (!model::ReadWidthChange(item, change)) return kCommandDone;
  return ChangeWidths(program, change, SpanOf(program.Settings(), CurrentCellBlock(program), change));
}

// The same changes for every page and column of a pointed block.
std::uint8_t BlockWidth(Program& program, std::uint8_t item) {
  model::WidthChange change{};
  if (!model::ReadWidthChange(item, change)) return kCommandDone;
  model::Block block;
  if (!PointBlock(program, true, kBlockWidthPrompt, block)) return kStayInMenu;
  return ChangeWidths(program, change, SpanOf(program.Settings(), block, change));
}

// The default width, previewed over every column of the current page
// (columns with a width of their own keep it while the prompt runs).
std::uint8_t DefaultWidth(Program& program) {
  model::WorksheetSettings& settings = program.Settings();
  const int page = model::PageOf(settings.currentCell, settings.view);
  int width = 0;
  if (ColumnWidthPrompt(program, page, 0, model::kMaxCoordinate, settings.defaultColumnWidth, kDefaultMinimum,
                        width)) {
    return kStayInMenu;
  }
  settings.defaultColumnWidth = static_cast<std::uint8_t>(width);
  SetModified(program);
  ShowPageAndScroll(program);
  return kCommandDone;
}

}  // namespace frame
