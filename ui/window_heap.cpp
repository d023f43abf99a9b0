#include "ui/window_heap.h"

#include <utility>

#include "ui/heap_utils.h"

namespace ui {

bool HeapHasRoom(std::size_t bytes) {
  void* probe = nullptr;
  if (!TryAlloc(probe, bytes)) return false;
  FreeIfSet(probe, bytes);
  return true;
}

SavedCells::SavedCells(SavedCells&& other) noexcept
    : area_(other.area_), bytes_(std::exchange(other.bytes_, nullptr)) {}

SavedCells& SavedCells::operator=(SavedCells&& other) noexcept {
  if (this != &other) {
    Free();
    area_ = other.area_;
    bytes_ = std::exchange(other.bytes_, nullptr);
  }
  return *this;
}

std::size_t SavedCells::Size() const {
  return static_cast<std::size_t>(area_.right - area_.left + 1) * static_cast<std::size_t>(area_.bottom - area_.top + 1) *
         2;
}

bool SavedCells::Save(const platform::ScreenGrid& grid, const platform::Rect& area) {
  Free();
  if (area.right < area.left || area.bottom < area.top) return true;
  area_ = area;
  void* block = nullptr;
  if (!TryAlloc(block, Size())) return false;
  bytes_ = static_cast<std::uint8_t*>(block);
  Refill(grid);
  return true;
}

void SavedCells::Refill(const platform::ScreenGrid& grid) {
  if (bytes_ == nullptr) return;
  std::uint8_t* out = bytes_;
  for (int row = area_.top; row <= area_.bottom; ++row)
    for (int column = area_.left; column <= area_.right; ++column) {
      platform::Cell cell = grid.At(column, row);
      *out++ = cell.character;
      *out++ = cell.attribute;
    }
}

void SavedCells::Put(platform::ScreenGrid& grid) const {
  if (bytes_ == nullptr) return;
  const std::uint8_t* in = bytes_;
  for (int row = area_.top; row <= area_.bottom; ++row)
    for (int column = area_.left; column <= area_.right; ++column, in += 2) grid.Put(column, row, in[0], in[1]);
}

void SavedCells::Restore(platform::ScreenGrid& grid) {
  Put(grid);
  Free();
}

void SavedCells::Free() {
  if (bytes_ == nullptr) return;
  void* block = bytes_;
  FreeIfSet(block, Size());
  bytes_ = nullptr;
}

HeapText& HeapText::operator=(HeapText&& other) noexcept {
  if (this != &other) {
    Free();
    block_ = std::exchange(other.block_, nullptr);
  }
  return *this;
}

bool HeapText::Assign(std::string_view text) {
  Free();
  if (text.empty()) return true;
  block_ = StringToHeap(text);
  return block_ != nullptr;
}

std::string_view HeapText::View() const {
  if (block_ == nullptr) return {};
  return std::string_view(reinterpret_cast<const char*>(block_ + 1), block_[0]);
}

void HeapText::Free() { DisposeHeapString(block_); }

}  // namespace ui
