// The heap-held pieces of windows and menus: saved screen cells and texts.
// Both are taken through TryAlloc, so running short of memory is a result
// the library handles (and the heap's fault hooks reach every one of them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen_grid.h"

namespace ui {

// True when a block of `bytes` bytes can be had now. Records are checked
// this way before they are made, so that nothing half-made is linked in.
bool HeapHasRoom(std::size_t bytes);

// A saved copy of the cells of one screen rectangle: one character byte and
// one attribute byte per cell, row by row.
class SavedCells {
 public:
  SavedCells() = default;
  ~SavedCells() { Free(); }
  SavedCells(SavedCells&& other) noexcept;
  SavedCells& operator=(SavedCells&& other) noexcept;
  SavedCells(const SavedCells&) = delete;
  SavedCells& operator=(const SavedCells&) = delete;

  // Copies the cells of `area` into a new buffer; false, with nothing kept,
  // when the buffer cannot be had. An empty rectangle keeps nothing and
  // succeeds.
  bool Save(const platform::ScreenGrid& grid, const platform::Rect& area);
  // Copies the cells of the same rectangle again into the buffer already
  // made; allocates nothing.
  void Refill(const platform::ScreenGrid& grid);
  // Writes the saved cells back and keeps them.
  void Put(platform::ScreenGrid& grid) const;
  // Writes the saved cells back and frees the buffer; nothing when empty.
  void Restore(platform::ScreenGrid& grid);
  void Free();
  bool Empty() const { return bytes_ == nullptr; }

 private:
  std::size_t Size() const;

  platform::Rect area_{};
  std::uint8_t* bytes_ = nullptr;
};

// A text on the heap as a length byte and at most 255 characters; an empty
// text takes no block.
class HeapText {
 public:
  HeapText() = default;
  ~HeapText() { Free(); }
  HeapText(HeapText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  HeapText& operator=(HeapText&& other) noexcept;
  HeapText(const HeapText&) = delete;
  HeapText& operator=(const HeapText&) = delete;

  // Copies `text` (cut to 255 characters); false, with the text emptied,
  // when the block cannot be had.
  bool Assign(std::string_view text);
  std::string_view View() const;
  std::size_t Size() const { return block_ == nullptr ? 0 : block_[0]; }
  bool Empty() const { return Size() == 0; }
  void Free();

 private:
  std::uint8_t* block_ = nullptr;
};

}  // namespace ui
