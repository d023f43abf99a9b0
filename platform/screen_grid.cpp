#include "platform/screen_grid.h"

#include <algorithm>

namespace platform {

ScreenGrid::ScreenGrid(int lines) : lines_(lines), cells_(static_cast<std::size_t>(kColumns * lines)) {
  viewport_ = Rect{1, 1, kColumns, lines_};
}

void ScreenGrid::RunDeferred() const {
  // Taken out first: the drawing reads and writes the grid itself.
  const std::function<void()> draw = std::move(deferred_.draw);
  deferred_.draw = nullptr;
  draw();
}

void ScreenGrid::SetLines(int lines) {
  CatchUp();
  lines_ = lines;
  cells_.assign(static_cast<std::size_t>(kColumns * lines_), Cell{});
  viewport_ = Rect{1, 1, kColumns, lines_};
  cursor_column_ = std::min(cursor_column_, kColumns);
  cursor_row_ = std::min(cursor_row_, lines_);
}

Cell ScreenGrid::At(int column, int row) const {
  CatchUp();
  if (column < 1 || column > kColumns || row < 1 || row > lines_) return Cell{};
  return cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
}

void ScreenGrid::Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  CatchUp();
  if (column < 1 || column > kColumns || row < 1 || row > lines_) return;
  cells_[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))] = Cell{character, attribute};
}

void ScreenGrid::PutText(int column, int row, const char* text, int length, std::uint8_t attribute) {
  for (int i = 0; i < length; ++i) Put(column + i, row, static_cast<std::uint8_t>(text[i]), attribute);
}

void ScreenGrid::Fill(const Rect& area, std::uint8_t character, std::uint8_t attribute) {
  for (int row = std::max(area.top, 1); row <= std::min(area.bottom, lines_); ++row)
    for (int column = std::max(area.left, 1); column <= std::min(area.right, kColumns); ++column)
      Put(column, row, character, attribute);
}

void ScreenGrid::Clear(std::uint8_t attribute) {
  CatchUp();
  std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute});
}

}  // namespace platform
