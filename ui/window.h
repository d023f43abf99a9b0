// Stacked windows: rectangular boxes that save the screen under them when
// opened and put it back when closed, optionally framed and titled and
// optionally remembering their own contents between openings.
//
// Only the newest open window is active: its inner rectangle is the output
// viewport, its text colour the current text attribute. Windows close in the
// reverse order of opening. The layer state in force before the first window
// opened (text attribute, viewport, cursor shape and position, frame set) is
// saved once and put back when the last window closes.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/screen_grid.h"
#include "ui/screen_layer.h"
#include "ui/window_heap.h"

namespace ui {

struct WindowOptions {
  // Outer rectangle, 1-based and inclusive.
  int x1 = 1;
  int y1 = 1;
  int x2 = 80;
  int y2 = 25;
  bool framed = false;
  bool clear = false;
  bool keep_contents = false;
  std::uint8_t text_colour = 0x07;
  std::uint8_t frame_colour = 0x07;
  std::uint8_t title_colour = 0x07;
  std::string_view title;
};

class Window {
 public:
  const platform::Rect& Inner() const { return inner_; }
  const platform::Rect& Outer() const { return outer_; }
  std::uint8_t TextColour() const { return text_colour_; }
  std::uint8_t FrameColour() const { return frame_colour_; }
  std::uint8_t TitleColour() const { return title_colour_; }
  bool Framed() const { return framed_; }
  bool KeepsContents() const { return keep_contents_; }
  bool IsOpen() const { return open_; }
  bool HasContents() const { return has_contents_; }
  std::string_view Title() const { return title_.View(); }
  // Cursor position within the viewport (1-based) to restore when active.
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }

 private:
  friend class WindowStack;

  platform::Rect inner_{};
  platform::Rect outer_{};
  std::uint8_t frame_colour_ = 0x07;
  std::uint8_t text_colour_ = 0x07;
  std::uint8_t title_colour_ = 0x07;
  bool framed_ = false;
  bool clear_ = false;
  bool keep_contents_ = false;
  bool open_ = false;
  bool has_contents_ = false;
  SavedCells under_;
  SavedCells contents_;
  platform::CursorShape cursor_shape_ = platform::CursorShape::Underline;
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  FrameSet frame_set_ = kSingleSideFrame;
  HeapText title_;
};

// The window stack of one screen layer. It owns every window made through
// it; a window lives from `NewWindow` to `DisposeWindow` (or the end of the
// stack).
class WindowStack {
 public:
  explicit WindowStack(ScreenLayer& layer) : layer_(layer) {}
  ~WindowStack();
  WindowStack(const WindowStack&) = delete;
  WindowStack& operator=(const WindowStack&) = delete;

  // Makes a window (not shown). Colours pass through the layer's
  // black-and-white mapping; the cursor shape is the layer's current one,
  // the cursor position (1, 1), the frame set a copy of the current one.
  // Returns none when the rectangle is empty or any allocation fails, with
  // nothing left allocated.
  Window* NewWindow(const WindowOptions& options);
  // Shows `window` on top of the stack. False, with nothing changed, when
  // the window is none or already open, or no stack node can be had.
  bool OpenWindow(Window* window);
  // Closes the active window and returns it; none when no window is open.
  Window* CloseWindow();
  // Frees the window without touching the screen; nothing for none. An open
  // window is not freed (it is still on the stack): the result is false.
  bool DisposeWindow(Window* window);

  // The active window, or none.
  Window* Active() const { return open_.empty() ? nullptr : open_.back(); }
  std::size_t OpenCount() const { return open_.size(); }
  ScreenLayer& Layer() { return layer_; }

 private:
  void StoreCursor(Window& window, bool keep_position);
  void Activate(const Window& window);
  void DrawFrameAndTitle(const Window& window);

  ScreenLayer& layer_;
  std::list<std::unique_ptr<Window>> windows_;  // every window made
  std::vector<Window*> open_;                   // the stack, active last
  LayerState saved_state_{};
};

// A window made and opened for one scope, closed and freed at its end.
// Scopes nest, so such windows close in the reverse order of opening.
class ScopedWindow {
 public:
  ScopedWindow(WindowStack& stack, const WindowOptions& options);
  ~ScopedWindow();
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  // False when the window could not be made or opened (no memory).
  bool IsOpen() const { return open_; }

 private:
  WindowStack& stack_;
  Window* window_ = nullptr;
  bool open_ = false;
};

}  // namespace ui
