// The framed, cleared windows of macros and of the recorder's dialog.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen_grid.h"
#include "ui/window.h"

namespace macro {

// Makes and opens a framed, cleared window over `box`; none (with nothing
// left allocated) when it cannot be had.
inline ui::Window* OpenFramedWindow(ui::WindowStack& stack, const platform::Rect& box, std::uint8_t text_colour,
                                    std::uint8_t frame_colour, std::uint8_t title_colour, std::string_view title) {
  ui::WindowOptions options;
  options.x1 = box.left;
  options.y1 = box.top;
  options.x2 = box.right;
  options.y2 = box.bottom;
  options.framed = true;
  options.clear = true;
  options.text_colour = text_colour;
  options.frame_colour = frame_colour;
  options.title_colour = title_colour;
  options.title = title;
  ui::Window* window = stack.NewWindow(options);
  if (window != nullptr && stack.OpenWindow(window)) return window;
  stack.DisposeWindow(window);
  return nullptr;
}

}  // namespace macro
