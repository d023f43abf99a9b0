// The text screen as the rest of the program sees it: a grid of 80 columns by
// 25, 43 or 50 lines, each cell a code-page-437 character and a text attribute
// (background in the high nibble, foreground in the low nibble, bit 7 blink),
// with a cursor and an output viewport. The grid does no I/O; a console back
// end shows it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

// Screen rectangle, 1-based and inclusive.
struct Rect {
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  friend bool operator==(const Rect&, const Rect&) = default;
};

class ScreenGrid {
 public:
  static constexpr int kColumns = 80;

  explicit ScreenGrid(int lines = 25);

  int Columns() const { return kColumns; }
  int Lines() const { return lines_; }
  // Changes the line count (25, 43 or 50); the grid is cleared.
  void SetLines(int lines);

  // Positions are 1-based (column, row); writes outside the screen are
  // ignored and reads outside it give a blank cell.
  Cell At(int column, int row) const;
  void Put(int column, int row, std::uint8_t character, std::uint8_t attribute);
  void PutText(int column, int row, const char* text, int length, std::uint8_t attribute);
  void Fill(const Rect& area, std::uint8_t character, std::uint8_t attribute);
  void Clear(std::uint8_t attribute = 0x07);

  // The output viewport that the text-window driver writes into.
  void SetViewport(const Rect& area) { viewport_ = area; }
  const Rect& Viewport() const { return viewport_; }

  void SetCursor(int column, int row) {
    cursor_column_ = column;
    cursor_row_ = row;
  }
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }
  void SetCursorShape(CursorShape shape) { cursor_shape_ = shape; }
  CursorShape Shape() const { return cursor_shape_; }

  // Row-major cells, Lines() rows of kColumns each.
  const std::vector<Cell>& Cells() const { return cells_; }

 private:
  int lines_;
  std::vector<Cell> cells_;
  Rect viewport_;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  CursorShape cursor_shape_ = CursorShape::Underline;
};

}  // namespace platform
