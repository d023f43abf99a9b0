// The text screen as the rest of the program sees it: a grid of 80 columns by
// 25, 43 or 50 lines, each cell a code-page-437 character and a text attribute
// (background in the high nibble, foreground in the low nibble, bit 7 blink),
// with a cursor and an output viewport. The grid does no I/O; a console back
// end shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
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
  const std::vector<Cell>& Cells() const {
    CatchUp();
    return cells_;
  }

  // Drawing put off while nobody can see the screen (the next key is
  // already waiting): `draw` runs once, before the grid is next read or
  // written, so that every reader and writer finds the screen as if it had
  // been drawn at once. A later Defer replaces a drawing still put off; the
  // caller knows that the new drawing covers everything the old one drew.
  // A copy of the grid has the cells only.
  void Defer(std::function<void()> draw) { deferred_.draw = std::move(draw); }
  bool Deferred() const { return static_cast<bool>(deferred_.draw); }
  // Runs the drawing put off, if any (unless it is kept, below).
  void CatchUp() const {
    if (deferred_.draw && !deferred_.kept) [[unlikely]]
      RunDeferred();
  }
  // While kept, reads and writes leave the drawing put off: the caller's
  // own drawing is covered by a drawing that follows it. Returns the former
  // setting.
  bool KeepDeferred(bool on) { return std::exchange(deferred_.kept, on); }

 private:
  struct DeferredDrawing {
    std::function<void()> draw;
    bool kept = false;
    DeferredDrawing() = default;
    DeferredDrawing(const DeferredDrawing&) {}
    DeferredDrawing& operator=(const DeferredDrawing&) { return *this; }
  };
  void RunDeferred() const;

  int lines_;
  std::vector<Cell> cells_;
  Rect viewport_;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  CursorShape cursor_shape_ = CursorShape::Underline;
  mutable DeferredDrawing deferred_;
};

}  // namespace platform
