/*
 * Opens and closes one framed window in the menu colours; window_ is set only while the object has
 * a window to close, so a repeated Open or Close does nothing.
 */
#include "frame/modules/file_dialog_box.h"

namespace modules {

DialogBox::DialogBox(ProgramState& state, platform::Rect outer, std::string_view title)
    : state_(state), outer_(outer), title_(title) {
  Open();
}

bool DialogBox::Open() {
  if (window_ != nullptr) return true;
  const ui::MenuColours colours = state_.config.GetMenuColours();
  ui::WindowOptions options;
  options.x1 = outer_.left;
  options.y1 = outer_.top;
  options.x2 = outer_.right;
  options.y2 = outer_.bottom;
  options.framed = true;
  options.clear = true;
  options.text_colour = colours[ui::kMenuTextColour];
  options.frame_colour = colours[ui::kMenuFrameColour];
  options.title_colour = colours[ui::kMenuTitleColour];
  options.title = title_;
  ui::Window* window = state_.windows.NewWindow(options);
  if (window == nullptr) return false;
  if (!state_.windows.OpenWindow(window)) {
    // The window was made but not shown, so it is disposed of here; window_ stays null and Close
    // leaves it alone.
    state_.windows.DisposeWindow(window);
    return false;
  }
  window_ = window;
  return true;
}

void DialogBox::Close() {
  if (window_ == nullptr) return;
  state_.windows.CloseWindow();
  state_.windows.DisposeWindow(window_);
  // Reset so that the destructor does not close it twice and Open can build a new one.
  window_ = nullptr;
  state_.console.Present();
}

}  // namespace modules
