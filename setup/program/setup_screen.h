// The pieces every screen of the setup program works with: the console, the
// screen layer with its window stack and menu library, the configuration
// record being edited and the working colour table.
//
// Keys come from the plain keyboard. When the input ends for good (a key
// script used up, the terminal gone) `InputEnded` turns true, every loop of
// the program leaves at once and the program ends without writing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/console.h"
#include "setup/config_record.h"
#include "setup/program/colour_table.h"
#include "ui/menu.h"
#include "ui/menu_keys.h"
#include "ui/screen_layer.h"
#include "ui/window.h"

namespace setup {

// The setup program's own menus, in the menu-colour order.
inline constexpr ui::MenuColours kSetupProgramMenuColours = {0x07, 0x07, 0x07, 0x70, 0x0F, 0x0F};
// Sub-menus that hang from a bar: their top corners join the bar.
inline constexpr ui::FrameSet kJoiningFrame{0xCB, 0xC8, 0xCB, 0xBC, 0xCD, 0xBA};

class SetupScreen {
 public:
  SetupScreen(platform::Console& console, const ConfigRecord& record);
  SetupScreen(const SetupScreen&) = delete;
  SetupScreen& operator=(const SetupScreen&) = delete;

  platform::Console& Console() { return console_; }
  platform::ScreenGrid& Grid() { return console_.Grid(); }
  ui::ScreenLayer& Layer() { return layer_; }
  ui::WindowStack& Windows() { return windows_; }
  ui::MenuLibrary& Menus() { return menus_; }

  ConfigRecord& Record() { return record_; }
  ColourTable& Colours() { return colours_; }

  // Shows the screen, then waits for a key. False once the input has ended.
  bool ReadKey(platform::KeyPair& key);
  // The same, folded to one byte for the menu library.
  ui::KeySource MenuKeys();
  bool InputEnded() const { return ended_; }
  // Called once, with the screen as it stood, when the input ends.
  void OnInputEnd(std::function<void()> hook) { on_input_end_ = std::move(hook); }

  // The record as "Update" writes it: the working colours and the fixed
  // rules of the save.
  ConfigRecord RecordToWrite() const;

 private:
  platform::Console& console_;
  ui::ScreenLayer layer_;
  ui::WindowStack windows_;
  ui::MenuLibrary menus_;
  ConfigRecord record_;
  ColourTable colours_;
  bool ended_ = false;
  std::function<void()> on_input_end_;
};

}  // namespace setup
