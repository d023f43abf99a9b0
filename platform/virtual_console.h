// The headless console: the screen is an in-memory grid, keys come from a
// list given up front (the caller converts key text to key pairs), and the
// bell is counted. Tests and batch runs read the screen back as text and
// attribute dumps (platform/screen_dump.h) of what was last presented.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/screen_grid.h"

namespace platform {

class VirtualConsole : public Console {
 public:
  explicit VirtualConsole(int lines = 25);

  // Appends keys to the input; ReadKey hands them out in order and reports
  // the end of input once they are used up.
  void AddKeys(const std::vector<KeyPair>& keys);
  std::size_t KeysLeft() const { return keys_.size() - next_key_; }
  // Appends the bytes of a paste, as a terminal sends them between the
  // bracketed-paste markers: each paste key (kPasteKey) of the input takes
  // the next paste, in order; a paste key beyond them has an empty text.
  void AddPaste(std::string_view bytes);

  ScreenGrid& Grid() override { return grid_; }
  // Copies the grid to the shown screen.
  void Present() override;
  // Always true: a key is waiting or the input has ended.
  bool KeyAvailable() override { return true; }
  bool ReadKey(KeyPair& key) override;
  bool TakePaste(PastedText& paste) override;
  std::uint8_t ShiftState() override { return shift_state_; }
  MouseState Mouse() override { return mouse_; }
  void Beep() override { ++beeps_; }
  // 25, 43 and 50 lines; the grid is cleared.
  bool SetLines(int lines) override;

  void SetShiftState(std::uint8_t bits) { shift_state_ = bits; }
  void SetMouse(const MouseState& mouse) { mouse_ = mouse; }
  int Beeps() const { return beeps_; }
  int Presents() const { return presents_; }

  // The screen as last presented (blank before the first Present).
  const ScreenGrid& Shown() const { return shown_; }
  std::vector<std::string> TextDump() const;
  std::vector<std::string> AttributeDump() const;

 private:
  ScreenGrid grid_;
  ScreenGrid shown_;
  std::vector<KeyPair> keys_;
  std::size_t next_key_ = 0;
  std::deque<PastedText> pastes_;
  std::optional<PastedText> handed_out_paste_;
  std::uint8_t shift_state_ = 0;
  MouseState mouse_;
  int beeps_ = 0;
  int presents_ = 0;
};

}  // namespace platform
