/*
 * Carries out the keys that move the cell pointer. MovePointer turns a key into a position in the
 * current view, which may lie outside the worksheet until AddressOf clamps it. The move then goes
 * through MoveToCell, which treats a step just past the window's edge as a scroll, or through
 * MoveWithWindow, which places the window as well. Both share the window's first column and row
 * with the grid through the settings, so these are written before the grid is asked to draw.
 */
#include "frame/pointer_movement.h"

#include <algorithm>

#include "display/grid.h"
#include "macro/key_names.h"
#include "model/cell_record.h"
#include "setup/config_record.h"

namespace frame {

namespace {

using model::kMaxCoordinate;

// The coordinates of the current cell as the view shows them.
struct ViewPosition {
  int column;
  int row;
  int page;
};

ViewPosition PositionOf(const Program& program, model::CellAddress a) {
  const model::View view = program.state.worksheet.settings.view;
  return {model::ColumnOf(a, view), model::RowOf(a, view), model::PageOf(a, view)};
}

// Clamping here lets callers add a step without checking the edge: column 0 moved left becomes -1
// and comes back as 0, so the pointer stays where it is.
model::CellAddress AddressOf(const Program& program, ViewPosition p) {
  return model::AddressInView(program.state.worksheet.settings.view, std::clamp(p.column, 0, kMaxCoordinate),
                              std::clamp(p.row, 0, kMaxCoordinate), std::clamp(p.page, 0, kMaxCoordinate));
}

display::WorksheetGrid& Grid(Program& program) { return *program.state.grid; }

// The first column and row after the titles of the current view.
ViewPosition TitleCorner(Program& program) {
  const model::WorksheetSettings& settings = program.Settings();
  const model::ViewTitles& titles = settings.CurrentView().titles;
  if (!titles.on) return {0, 0, 0};
  return {model::ColumnOf(titles.corner, settings.view), model::RowOf(titles.corner, settings.view), 0};
}

// The window never starts before the corner of the titles. The upper bound is raised to the corner
// when the grid's own maximum is smaller, because std::clamp needs its bounds in order.
void SetWindow(Program& program, int first_column, int first_row) {
  display::WorksheetGrid& grid = Grid(program);
  const ViewPosition corner = TitleCorner(program);
  model::WorksheetSettings& settings = program.Settings();
  settings.firstColumn = static_cast<std::int16_t>(std::clamp(first_column, corner.column, std::max(corner.column, grid.MaxFirstColumn())));
  settings.firstRow = static_cast<std::int16_t>(std::clamp(first_row, corner.row, std::max(corner.row, grid.MaxFirstRow())));
}

// Moves to the address and puts the window where asked, redrawing the rows.
void MoveWithWindow(Program& program, model::CellAddress address, int first_column, int first_row) {
  display::WorksheetGrid& grid = Grid(program);
  SetWindow(program, first_column, first_row);
  // The borders and rows are drawn here only when GoToCell returns false.
  if (!grid.GoToCell(address)) {
    grid.DrawBorders();
    grid.DrawAllRows();
  }
}

// The page-changing meaning of a key: +1 next page, -1 previous page, 0 when
// the key moves a screen of rows instead (or is no page key).
int PageStep(Program& program, platform::KeyPair key) {
  const bool ctrl_pages = program.state.config.GetPageKeys() == setup::PageKeys::kCtrlPgUpPgDn;
  const bool plain = key == macro::kKeyPgUp || key == macro::kKeyPgDn;
  const bool ctrl = key == macro::kKeyCtrlPgUp || key == macro::kKeyCtrlPgDn;
  if (!(plain || ctrl)) return 0;
  // Only one of the two key pairs changes pages under a given setting. With the Ctrl setting a
  // plain PgUp gives 0 here, and MovePointer then moves it by a screen of rows.
  if (plain == ctrl_pages) return 0;
  const bool up = key == macro::kKeyPgUp || key == macro::kKeyCtrlPgUp;
  return up ? 1 : -1;
}

bool EmptyAt(Program& program, ViewPosition p) {
  return EmptyForJump(model::RecordKindByte(program.state.worksheet.cells.FindCell(AddressOf(program, p))));
}

// End mode: the jump along the axis the key moves on.
bool JumpInEndMode(Program& program, platform::KeyPair key, ViewPosition& p) {
  int* coordinate = nullptr;
  bool forward = true;
  const int page_step = PageStep(program, key);
  if (key == macro::kKeyRight || key == macro::kKeyLeft) {
    coordinate = &p.column;
    forward = key == macro::kKeyRight;
  } else if (key == macro::kKeyDown || key == macro::kKeyUp) {
    coordinate = &p.row;
    forward = key == macro::kKeyDown;
  } else if (page_step != 0) {
    coordinate = &p.page;
    forward = page_step > 0;
  } else {
    return false;
  }
  // The probe is a copy in which only the moving coordinate changes, so the cells tested stay on
  // the pointer's own line along that axis.
  ViewPosition probe = p;
  int* probed = coordinate == &p.column ? &probe.column : coordinate == &p.row ? &probe.row : &probe.page;
  *coordinate = EndJump(*coordinate, forward, [&](int c) {
    *probed = c;
    return EmptyAt(program, probe);
  });
  // End mode lasts for one jump. A key that has no axis returned above and leaves both the mode
  // and the position as they were.
  program.ready.end_mode = false;
  return true;
}

}  // namespace

bool EmptyForJump(std::uint8_t kind) { return kind == 0 || kind == 1 || kind == 10; }

// With cells 2, 3, 4 and 8 filled, going forward from 2 stops at 4, the end of the run; from 4 it
// crosses the gap to 8; from 8 it runs on to the limit. A start at the limit or out of range is
// returned unchanged.
int EndJump(int start, bool forward, const std::function<bool(int)>& empty) {
  const int step = forward ? 1 : -1;
  const int limit = forward ? kMaxCoordinate : 0;
  if (start == limit || start < 0 || start > kMaxCoordinate) return start;
  int c = start;
  bool from_empty = false;
  do {
    // This ends up describing the cell just before c, not the start. It is true when a gap was
    // crossed, and then c is already the answer.
    from_empty = empty(c);
    c += step;
  } while (empty(c) && c != limit);
  if (!from_empty) {
    // Inside a run: on to its last filled cell.
    while (c >= 0 && c <= kMaxCoordinate && !empty(c)) c += step;
    // The loop went one step too far, onto an empty cell or past the edge; its range test comes
    // first so that no coordinate outside the worksheet is asked for.
    c -= step;
  }
  return c;
}

bool IsDirectionKey(platform::KeyPair key) {
  return key == macro::kKeyUp || key == macro::kKeyDown || key == macro::kKeyLeft || key == macro::kKeyRight ||
         key == macro::kKeyPgUp || key == macro::kKeyPgDn;
}

// Handles three cases itself: one row below the window, one row above it, and a column beyond the
// right edge. Every other move, a change of page among them, is left to the grid's GoToCell.
void MoveToCell(Program& program, model::CellAddress address) {
  display::WorksheetGrid& grid = Grid(program);
  model::WorksheetSettings& settings = program.Settings();
  const ViewPosition from = PositionOf(program, settings.currentCell);
  const ViewPosition to = PositionOf(program, address);
  const bool same_page = from.page == to.page && to.page == grid.PageOnScreen();
  const bool same_column = from.column == to.column;
  if (same_page && same_column && to.row == grid.LastVisibleRow() + 1 && settings.firstRow < grid.MaxFirstRow()) {
    settings.firstRow = static_cast<std::int16_t>(settings.firstRow + 1);
    settings.currentCell = address;
    grid.ScrollOneRow(display::ScrollDirection::Up);
    return;
  }
  // Rows above the title corner are excluded, so that scrolling back does not bring the title rows
  // into the moving part of the window.
  if (same_page && same_column && to.row == settings.firstRow - 1 && to.row >= TitleCorner(program).row) {
    settings.firstRow = static_cast<std::int16_t>(settings.firstRow - 1);
    settings.currentCell = address;
    grid.ScrollOneRow(display::ScrollDirection::Down);
    return;
  }
  if (same_page && to.column > grid.LastVisibleColumn() && to.row >= settings.firstRow && to.row <= grid.LastVisibleRow()) {
    // Bring the new column in at the right edge, one column at a time.
    int first = settings.firstColumn;
    while (first < grid.MaxFirstColumn()) {
      ++first;
      // Stored on each pass because LastVisibleColumn depends on where the window starts.
      settings.firstColumn = static_cast<std::int16_t>(first);
      if (grid.LastVisibleColumn() >= to.column) break;
    }
    MoveWithWindow(program, address, first, settings.firstRow);
    return;
  }
  grid.GoToCell(address);
}

// Returns true when the key was used up. Enter is first replaced by the last direction key, if
// that option is on and there has been one, and is then handled like that key.
bool MovePointer(Program& program, platform::KeyPair key) {
  ReadyState& ready = program.ready;
  if (key == macro::kKeyEnter) {
    if (!ready.enter_move || !ready.has_direction) return false;
    key = ready.last_direction;
  }
  if (key == macro::kKeyEnd) {
    ready.end_mode = !ready.end_mode;
    return true;
  }
  if (!key.extended) return false;
  // A window whose drawing was put off is drawn where the pointer was.
  program.Screen().CatchUp();
  display::WorksheetGrid& grid = Grid(program);
  model::WorksheetSettings& settings = program.Settings();
  ViewPosition p = PositionOf(program, settings.currentCell);
  const int rows = std::max(1, grid.VisibleRows());
  // Counts both ends: a window from column 2 to column 9 is 8 columns wide. The minimum of 1 makes
  // a screen step always ask for some movement.
  const int columns = std::max(1, grid.LastVisibleColumn() - settings.firstColumn + 1);
  if (IsDirectionKey(key)) {
    ready.last_direction = key;
    ready.has_direction = true;
  }

  // Hidden while the current cell and the window still have their old values; each way out below
  // shows it again.
  grid.HideCellPointer();
  const int page_step = PageStep(program, key);
  // When the key has no jump, p is unchanged and the tests below treat the key as usual.
  if (ready.end_mode && JumpInEndMode(program, key, p)) {
    MoveToCell(program, AddressOf(program, p));
  } else if (key == macro::kKeyRight || key == macro::kKeyLeft) {
    p.column += key == macro::kKeyRight ? 1 : -1;
    MoveToCell(program, AddressOf(program, p));
  } else if (key == macro::kKeyDown || key == macro::kKeyUp) {
    p.row += key == macro::kKeyDown ? 1 : -1;
    MoveToCell(program, AddressOf(program, p));
  } else if (page_step != 0) {
    p.page += page_step;
    MoveToCell(program, AddressOf(program, p));
  } else if (key == macro::kKeyPgUp || key == macro::kKeyPgDn || key == macro::kKeyCtrlPgUp ||
             key == macro::kKeyCtrlPgDn) {
    // Only the page keys that PageStep gave 0 for get here.
    const int step = key == macro::kKeyPgDn || key == macro::kKeyCtrlPgDn ? rows : -rows;
    p.row += step;
    // The pointer and the window move by the same number of rows, so the pointer keeps its place
    // on the screen unless one of them meets an edge.
    MoveWithWindow(program, AddressOf(program, p), settings.firstColumn, settings.firstRow + step);
  } else if (key == macro::kKeyCtrlLeft || key == macro::kKeyCtrlRight) {
    const int step = key == macro::kKeyCtrlRight ? columns : -columns;
    p.column += step;
    MoveWithWindow(program, AddressOf(program, p), settings.firstColumn + step, settings.firstRow);
  } else if (key == macro::kKeyHome) {
    // After End, Home goes to the last column and row of the same page; otherwise it goes to the
    // first cell after the titles.
    if (ready.end_mode) {
      ready.end_mode = false;
      MoveWithWindow(program, AddressOf(program, {kMaxCoordinate, kMaxCoordinate, p.page}), grid.MaxFirstColumn(),
                     grid.MaxFirstRow());
    } else {
      const ViewPosition corner = TitleCorner(program);
      MoveWithWindow(program, AddressOf(program, {corner.column, corner.row, p.page}), corner.column, corner.row);
    }
  } else if (key == macro::kKeyCtrlHome) {
    // Goes to the window's own first cell, so the window does not have to move.
    MoveToCell(program, AddressOf(program, {settings.firstColumn, settings.firstRow, p.page}));
  } else if (key == macro::kKeyCtrlEnd) {
    MoveToCell(program, AddressOf(program, {grid.LastVisibleColumn(), grid.LastVisibleRow(), p.page}));
  } else if (key == macro::ExtendedKeyNamed("^F4")) {
    ready.mark = settings.currentCell;
  } else if (key == macro::ExtendedKeyNamed("^F5")) {
    // The mark is a full address, so this can also return to another page.
    MoveToCell(program, ready.mark);
  } else {
    grid.ShowCellPointer();
    return false;
  }
  grid.ShowCellPointer();
  return true;
}

}  // namespace frame
