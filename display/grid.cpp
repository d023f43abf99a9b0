// The window's state: page on screen, window position, titles, width entries
// and page default formats. Drawing is in grid_draw.cpp.
#include "display/grid.h"

#include <algorithm>

#include "model/column_widths.h"

namespace display {

WorksheetGrid::WorksheetGrid(platform::ScreenGrid& screen, model::Worksheet& worksheet, GridTexts texts)
    : screen_(screen), worksheet_(worksheet), texts_(std::move(texts)) {
  context_.find_cell = [this](model::CellAddress address) -> const std::uint8_t* {
    return worksheet_.cells.FindCell(address);
  };
  context_.column_width = [this](int column) {
    return column >= 0 && column <= model::kMaxCoordinate ? positions_.Width(column) : 0;
  };
  context_.formula_text = [this](const std::uint8_t* record, model::CellAddress address) {
    return texts_.formula_text ? texts_.formula_text(record, address) : std::string();
  };
  ShowPage(model::PageOf(worksheet_.settings.currentCell, View()));
}

// ---------------------------------------------------------------------------
// Geometry

void WorksheetGrid::ShowPage(int page) {
  page_ = std::clamp(page, 0, model::kMaxCoordinate);
  RebuildPositions();
  SelectPageDefault();
}

void WorksheetGrid::RebuildPositions() {
  positions_.Build(worksheet_.settings.CurrentView().widths, worksheet_.settings.defaultColumnWidth, page_);
}

FormatPair WorksheetGrid::GlobalDefault() const {
  return FormatPair{worksheet_.settings.defaultFormat, worksheet_.settings.defaultDecimals};
}

void WorksheetGrid::SelectPageDefault() {
  context_.current_default = PageDefaultFormat(worksheet_.settings.CurrentView().pageFormats, page_, GlobalDefault());
}

// Titles read from a retrieved worksheet are not trusted: a corner before its
// origin, or an address outside the worksheet, counts as no titles.
WorksheetGrid::TitleFrame WorksheetGrid::Titles() const {
  const model::ViewTitles& titles = worksheet_.settings.CurrentView().titles;
  if (!titles.on || !titles.origin.IsValid() || !titles.corner.IsValid()) return {};
  TitleFrame frame{model::ColumnOf(titles.origin, View()), model::RowOf(titles.origin, View()),
                   model::ColumnOf(titles.corner, View()), model::RowOf(titles.corner, View())};
  if (frame.corner_column < frame.origin_column || frame.corner_row < frame.origin_row) return {};
  return frame;
}

int WorksheetGrid::TitleWidth() const {
  TitleFrame titles = Titles();
  return positions_.Span(titles.origin_column, titles.corner_column);
}

int WorksheetGrid::TitleHeight() const {
  TitleFrame titles = Titles();
  return titles.corner_row - titles.origin_row;
}

int WorksheetGrid::VisibleRows() const { return std::max(0, GridRows(Lines()) - TitleHeight()); }

int WorksheetGrid::LastVisibleColumn() const {
  return display::LastVisibleColumn(positions_, std::clamp(FirstColumn(), 0, model::kMaxCoordinate),
                                    AvailableWidth());
}

int WorksheetGrid::LastVisibleRow() const { return display::LastVisibleRow(FirstRow(), VisibleRows()); }

int WorksheetGrid::MaxFirstColumn() const { return display::MaxFirstColumn(positions_, AvailableWidth()); }

int WorksheetGrid::MaxFirstRow() const {
  return std::min(display::MaxFirstRow(VisibleRows()), model::kMaxCoordinate);
}

bool WorksheetGrid::InsideWindow(int column, int row) const {
  return column >= FirstColumn() && column <= LastVisibleColumn() && row >= FirstRow() &&
         row <= LastVisibleRow();
}

bool WorksheetGrid::CellAtScreen(int screen_column, int screen_row, model::CellAddress& address) const {
  const int grid_row = screen_row - kFirstGridRow;
  if (grid_row < 0 || grid_row >= GridRows(Lines())) return false;
  const TitleFrame titles = Titles();
  const int title_rows = TitleHeight();
  const int row = grid_row < title_rows ? titles.origin_row + grid_row : FirstRow() + grid_row - title_rows;
  int offset = screen_column - kFirstCellColumn;
  if (offset < 0 || row > model::kMaxCoordinate) return false;
  // The title columns first, then the scrolling columns from the first one.
  int column = titles.origin_column;
  if (offset >= TitleWidth()) {
    offset -= TitleWidth();
    column = std::clamp(FirstColumn(), 0, model::kMaxCoordinate);
    const int last = LastVisibleColumn();
    while (column <= last && offset >= positions_.Width(column)) offset -= positions_.Width(column++);
    if (column > last) return false;
  } else {
    while (column < model::kMaxCoordinate && offset >= positions_.Width(column)) offset -= positions_.Width(column++);
  }
  address = model::AddressInView(View(), column, row, page_);
  return true;
}

// ---------------------------------------------------------------------------
// Moving

bool WorksheetGrid::GoToCell(model::CellAddress address) {
  if (!address.IsValid()) return false;
  model::WorksheetSettings& settings = worksheet_.settings;
  const model::ViewTitles& titles = settings.CurrentView().titles;
  if (titles.on) {
    for (int axis = 0; axis < model::kAxisCount; ++axis) {
      if (address.Get(axis) < titles.corner.Get(axis)) return false;
    }
  }
  const int page = model::PageOf(address, View());
  const bool page_changed = page != page_;
  if (page_changed) ShowPage(page);
  settings.currentCell = address;

  const int column = model::ColumnOf(address, View());
  const int row = model::RowOf(address, View());
  if (!InsideWindow(column, row)) {
    TitleFrame frame = Titles();
    int first_row = std::min(row, MaxFirstRow());
    int first_column = std::min(column, MaxFirstColumn());
    // The scrolling area never starts inside the titles.
    settings.firstRow = static_cast<std::int16_t>(std::max(first_row, frame.corner_row));
    settings.firstColumn = static_cast<std::int16_t>(std::max(first_column, frame.corner_column));
  } else if (!page_changed) {
    return false;
  }
  // A new page shows new cells and a new page number even when the window
  // stays where it is.
  DrawBorders();
  DrawAllRows();
  return true;
}

// Titles change what the worksheet looks like and are saved with it, so
// switching them counts as a change to the worksheet.
void WorksheetGrid::ToggleTitles() {
  model::WorksheetSettings& settings = worksheet_.settings;
  model::ViewTitles& titles = settings.CurrentView().titles;
  titles.on = !titles.on;
  if (titles.on) {
    titles.origin = model::AddressInView(View(), FirstColumn(), FirstRow(), page_);
    titles.corner = settings.currentCell;
    settings.firstColumn = static_cast<std::int16_t>(model::ColumnOf(settings.currentCell, View()));
    settings.firstRow = static_cast<std::int16_t>(model::RowOf(settings.currentCell, View()));
  } else {
    titles.origin = model::CellAddress{};
    titles.corner = model::CellAddress{};
  }
  worksheet_.modified = true;
}

// ---------------------------------------------------------------------------
// Lists of the view

void WorksheetGrid::SetColumnWidth(int page, int column, int width, bool on) {
  if (model::SetWidthEntry(worksheet_.settings.CurrentView().widths, page, column, width, on))
    worksheet_.modified = true;
  RebuildPositions();
}

// The current default is chosen again for the page on screen, which is the
// pair just set when the view and page are the ones on screen, and stays
// right when another view's or page's list is written (as when a retrieved
// worksheet's lists are loaded).
void WorksheetGrid::SetPageFormat(model::View view, int page, int code, int decimals) {
  const int n = static_cast<int>(view);
  if (!model::IsValidView(n)) return;
  auto& list = worksheet_.settings.views[static_cast<std::size_t>(n - 1)].pageFormats;
  if (SetPageFormatEntry(list, page, code, decimals)) worksheet_.modified = true;
  SelectPageDefault();
}

}  // namespace display
