// The framed box in the menu colours that the file picker, the file details
// and the search dialog are drawn in: open while the object lives.
#pragma once

#include <string>
#include <string_view>

#include "frame/modules/program_state.h"
#include "ui/window.h"

namespace modules {

class DialogBox {
 public:
  DialogBox(ProgramState& state, platform::Rect outer, std::string_view title = {});
  ~DialogBox() { Close(); }
  DialogBox(const DialogBox&) = delete;
  DialogBox& operator=(const DialogBox&) = delete;

  // False when the box could not be had (nothing is shown then).
  bool IsOpen() const { return window_ != nullptr; }
  // Opens it again after Close (the screen under it is saved afresh).
  bool Open();
  // Takes the box off the screen and shows the screen.
  void Close();
  // Leaves the box on the screen for good: the keys ran out, and the screen
  // is to show what was last on it.
  void Keep() { window_ = nullptr; }

 private:
  ProgramState& state_;
  platform::Rect outer_;
  std::string title_;
  ui::Window* window_ = nullptr;
};

}  // namespace modules
