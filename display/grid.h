// The worksheet window: the status and contents lines, the column and row
// borders, the cells of the page on screen as the current view shows them,
// and the function-key bar, drawn onto the screen grid (the terminal back end
// sends only what changed).
//
// The grid keeps the geometry of the page on screen (column positions, the
// page's default format) and works on the worksheet settings for everything
// that belongs to the worksheet: current cell, view, first visible column and
// row, and per view the titles, width entries and page default formats.
//
// Invariants:
// - The column positions and the current default format are those of the
//   page on screen in the current view; every page change goes through
//   ShowPage, and so must a change of view.
// - While the screen update switch is off nothing here draws; the geometry
//   and the worksheet settings are still kept up to date.
// - With titles on, columns O..K-1 and rows O..K-1 (origin O, corner K) are
//   frozen at the left and top, and the cell pointer never goes below K on
//   any axis.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/grid_geometry.h"
#include "display/grid_text_cache.h"
#include "display/screen_layout.h"
#include "display/value_format.h"
#include "display/value_format_cell.h"
#include "model/cell_record.h"
#include "model/cell_types.h"
#include "model/worksheet.h"
#include "platform/screen_grid.h"

namespace display {

// Texts of a cell that other parts of the program build.
struct GridTexts {
  // What the contents line shows for a cell; empty when not given.
  std::function<std::string(const std::uint8_t* record, model::CellAddress)> contents_text;
  // The formula text of a formula cell without the "=", for the "Label"
  // format; empty when not given.
  std::function<std::string(const std::uint8_t* record, model::CellAddress)> formula_text;
};

enum class ScrollDirection : std::uint8_t {
  Up,    // the rows move up; the new row appears at the bottom
  Down,  // the rows move down; the new row appears at the top
};

class WorksheetGrid {
 public:
  // Shows the page of the worksheet's current cell; draws nothing yet.
  WorksheetGrid(platform::ScreenGrid& screen, model::Worksheet& worksheet, GridTexts texts = {});
  WorksheetGrid(const WorksheetGrid&) = delete;
  WorksheetGrid& operator=(const WorksheetGrid&) = delete;

  // Settings that come from the configuration and the command modules.
  void SetScreenColours(const ScreenColours& colours) { colours_ = colours; }
  const ScreenColours& Colours() const { return colours_; }
  void SetFormatSettings(const FormatSettings& characters) { context_.characters = characters; }
  void SetFormulaHighlight(bool on) { context_.formula_highlight = on; }
  void SetSymbolMap(bool on) { context_.symbol_map = on; }

  // The screen update switch.
  void SetScreenUpdate(bool on) { screen_update_ = on; }
  bool ScreenUpdate() const { return screen_update_; }

  // Rebuilds the column positions for `page` in the current view and selects
  // the page's default format.
  void ShowPage(int page);
  int PageOnScreen() const { return page_; }
  FormatPair CurrentDefault() const { return context_.current_default; }
  const ColumnPositions& Positions() const { return positions_; }

  // Window arithmetic for the current view, titles and screen height.
  int TitleWidth() const;
  int TitleHeight() const;
  int AvailableWidth() const { return kGridWidth - TitleWidth(); }
  int VisibleRows() const;
  int LastVisibleColumn() const;
  int LastVisibleRow() const;
  int MaxFirstColumn() const;
  int MaxFirstRow() const;

  // Makes the address the current cell, showing its page, and scrolls the
  // window when the cell is outside it. An address inside the worksheet but
  // before the titles corner on any axis (titles on) is ignored. Returns
  // true when the window scrolled or the page changed, which draws the
  // borders and rows again.
  bool GoToCell(model::CellAddress address);

  // The cell shown at a screen position (1-based, titles included), on the
  // page on screen; false outside the cells (borders, rows above and below,
  // the unused right edge).
  bool CellAtScreen(int screen_column, int screen_row, model::CellAddress& address) const;

  // Titles on: the rows and columns from the window's top-left cell up to
  // the current cell are frozen; titles off: nothing is.
  void ToggleTitles();

  // Adds or changes (on) or removes (off) a width entry of the current view,
  // page -1 meaning every page, and rebuilds the column positions. Sets the
  // worksheet modified flag when the list was written.
  void SetColumnWidth(int page, int column, int width, bool on);
  // Adds or changes a page default format of a view, or removes it (code 0),
  // then selects the default of the page on screen again. Sets worksheet
  // modified when the list was written.
  void SetPageFormat(model::View view, int page, int code, int decimals);

  // Copies the current cell's record into the current-cell buffer, then (when
  // the screen update switch is on) clears the screen and draws everything.
  void RedrawWindow();
  void DrawBorders();
  void DrawAllRows();
  // One worksheet row at screen row `screen_row`; the address gives the row
  // and the page.
  void DrawRow(model::CellAddress address, int screen_row);
  // Moves the scrolling rows by one line and draws the current cell's row in
  // the line that became free. The caller has already moved the first
  // visible row and the current cell by one row.
  void ScrollOneRow(ScrollDirection direction);
  // Sets the colour of the part of the block that lies in the scrolling area
  // of the page on screen, keeping the characters.
  void HighlightBlock(const model::Block& block, std::uint8_t colour);

  // The cell pointer: the current cell in the axes and cell pointer colour.
  // Hiding puts back the colours it covered, unless the line under it has
  // been drawn again since.
  void ShowCellPointer();
  void HideCellPointer();
  bool CellPointerShown() const { return pointer_.shown; }

  // The copy of the current cell's record made by the last RedrawWindow, the
  // source of the command that copies the current cell to a block.
  const model::CellRecord& CurrentCellBuffer() const { return current_cell_; }

 private:
  // Titles of the current view in view axes: origin (column, row), corner.
  struct TitleFrame {
    int origin_column = 0;
    int origin_row = 0;
    int corner_column = 0;
    int corner_row = 0;
  };
  // Screen rectangle of cells, 1-based inclusive.
  struct Span {
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;
    bool Empty() const { return left > right || top > bottom; }
  };
  struct Pointer {
    bool shown = false;
    int left = 0;
    int right = 0;
    int row = 0;
    std::array<std::uint8_t, kGridWidth> saved{};
  };

  model::View View() const { return worksheet_.settings.view; }
  TitleFrame Titles() const;
  int FirstColumn() const { return worksheet_.settings.firstColumn; }
  int FirstRow() const { return worksheet_.settings.firstRow; }
  int Lines() const { return screen_.Lines(); }
  int LastGridRow() const { return Lines() - 1; }
  FormatPair GlobalDefault() const;
  void SelectPageDefault();
  void RebuildPositions();
  bool InsideWindow(int column, int row) const;
  void PrepareContext();

  void DrawCell(model::CellAddress address, int screen_column, int screen_row, bool& spill);
  void DrawColumnLetters(int column, int screen_start);
  void DrawRowNumber(int row, int screen_row);
  void WriteStatusLine();
  void WriteContentsLine();
  void WriteKeyBar();
  // Characters only: the attributes already on screen stay.
  void WriteCharacters(int column, int row, std::string_view text);
  void CopyGridLine(int from_row, int to_row);
  Span BlockSpan(const model::Block& block) const;
  void ForgetPointerOn(int screen_row);

  platform::ScreenGrid& screen_;
  model::Worksheet& worksheet_;
  GridTexts texts_;
  ScreenColours colours_ = kBuiltInScreenColours;
  bool screen_update_ = true;
  int page_ = 0;
  ColumnPositions positions_;
  CellDisplayContext context_;
  std::unique_ptr<NumberTextCache> number_texts_ = std::make_unique<NumberTextCache>();
  model::CellRecord current_cell_;
  Pointer pointer_;
};

}  // namespace display
