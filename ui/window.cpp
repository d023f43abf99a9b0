#include "ui/window.h"

#include <algorithm>
#include <new>

namespace ui {

WindowStack::~WindowStack() = default;

Window* WindowStack::NewWindow(const WindowOptions& options) {
  if (options.x2 < options.x1 || options.y2 < options.y1) return nullptr;
  platform::Rect outer{options.x1, options.y1, options.x2, options.y2};
  // The record, the under buffer, the contents buffer and the title copy,
  // each checked before it is made; the record frees whatever was made when
  // a later step fails.
  if (!HeapHasRoom(sizeof(Window))) return nullptr;
  std::unique_ptr<Window> window(new (std::nothrow) Window);
  if (!window) return nullptr;
  window->outer_ = outer;
  window->framed_ = options.framed;
  window->inner_ = options.framed ? platform::Rect{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1}
                                  : outer;
  window->clear_ = options.clear;
  window->keep_contents_ = options.keep_contents;
  window->text_colour_ = layer_.StoredColour(options.text_colour);
  window->frame_colour_ = layer_.StoredColour(options.frame_colour);
  window->title_colour_ = layer_.StoredColour(options.title_colour);
  window->cursor_shape_ = layer_.Grid().Shape();
  window->frame_set_ = layer_.CurrentFrameSet();
  // Both buffers (outer rows x outer columns cells) are made now and only
  // refilled at each opening and closing, so that neither can fail then.
  if (!window->under_.Save(layer_.Grid(), outer)) return nullptr;
  if (options.keep_contents && !window->contents_.Save(layer_.Grid(), outer)) return nullptr;
  if (!window->title_.Assign(options.title)) return nullptr;
  if (!HeapHasRoom(sizeof(void*) * 2)) return nullptr;
  try {
    windows_.push_back(std::move(window));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return windows_.back().get();
}

bool WindowStack::OpenWindow(Window* window) {
  if (window == nullptr || window->open_) return false;
  if (!HeapHasRoom(sizeof(void*) * 2)) return false;
  try {
    open_.reserve(open_.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (Window* previous = Active()) {
    StoreCursor(*previous, true);
  } else {
    saved_state_ = layer_.SaveState();
  }
  open_.push_back(window);
  platform::ScreenGrid& grid = layer_.Grid();
  layer_.SetTextAttribute(window->text_colour_);
  window->under_.Refill(grid);
  grid.SetViewport(window->inner_);
  if (window->keep_contents_ && window->has_contents_) {
    window->contents_.Put(grid);
  } else {
    if (window->clear_) grid.Fill(window->inner_, ' ', window->text_colour_);
    if (window->framed_) {
      layer_.SetFrameSet(window->frame_set_);
      DrawFrameAndTitle(*window);
    }
  }
  Activate(*window);
  window->open_ = true;
  window->has_contents_ = true;
  return true;
}

Window* WindowStack::CloseWindow() {
  Window* window = Active();
  if (window == nullptr) return nullptr;
  platform::ScreenGrid& grid = layer_.Grid();
  if (window->keep_contents_) window->contents_.Refill(grid);
  StoreCursor(*window, window->keep_contents_);
  window->under_.Put(grid);
  window->open_ = false;
  open_.pop_back();
  if (Window* next = Active()) {
    Activate(*next);
  } else {
    layer_.RestoreState(saved_state_);
  }
  return window;
}

bool WindowStack::DisposeWindow(Window* window) {
  if (window == nullptr || window->open_) return false;
  auto found = std::find_if(windows_.begin(), windows_.end(),
                            [window](const std::unique_ptr<Window>& made) { return made.get() == window; });
  if (found == windows_.end()) return false;
  windows_.erase(found);
  return true;
}

void WindowStack::StoreCursor(Window& window, bool keep_position) {
  const platform::ScreenGrid& grid = layer_.Grid();
  window.cursor_shape_ = grid.Shape();
  if (keep_position) {
    window.cursor_column_ = grid.CursorColumn() - window.inner_.left + 1;
    window.cursor_row_ = grid.CursorRow() - window.inner_.top + 1;
  } else {
    window.cursor_column_ = 1;
    window.cursor_row_ = 1;
  }
}

void WindowStack::Activate(const Window& window) {
  platform::ScreenGrid& grid = layer_.Grid();
  grid.SetViewport(window.inner_);
  layer_.SetTextAttribute(window.text_colour_);
  grid.SetCursor(window.inner_.left + window.cursor_column_ - 1, window.inner_.top + window.cursor_row_ - 1);
  grid.SetCursorShape(window.cursor_shape_);
}

void WindowStack::DrawFrameAndTitle(const Window& window) {
  const platform::Rect& outer = window.outer_;
  layer_.DrawFrame(outer, window.frame_set_, window.frame_colour_);
  if (window.title_.Empty()) return;
  int width = outer.right - outer.left + 1;
  int length = std::min(static_cast<int>(window.title_.Size()), std::max(width - 2, 0));
  layer_.WriteText(outer.left + (width - length) / 2, outer.top, window.title_.View().substr(0, length),
                   window.title_colour_);
}

ScopedWindow::ScopedWindow(WindowStack& stack, const WindowOptions& options)
    : stack_(stack), window_(stack.NewWindow(options)) {
  open_ = window_ != nullptr && stack_.OpenWindow(window_);
}

ScopedWindow::~ScopedWindow() {
  if (open_) stack_.CloseWindow();
  if (window_ != nullptr) stack_.DisposeWindow(window_);
}

}  // namespace ui
