// The console as the frame shows it: everything passes through to the
// device, except that a present asked for while the next key is already
// waiting (a macro's keys, keys typed ahead, a headless run's key script) is
// held back: that key changes the screen again before anyone could see it.
// The held-back screen is shown as soon as something could look at it: when
// the key source is about to wait for the keyboard, before a beep, when the
// input ends, and, while a macro runs on a terminal, at least every
// kRefreshInterval, so that a long macro still shows how it goes on. What the
// user finally sees is the same screen; only screens nobody could see are
// skipped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/console.h"

namespace frame {

class PresentGate : public platform::Console {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{50};

  explicit PresentGate(platform::Console& device) : device_(device) {}

  // `keys_waiting` tells whether the next key is already waiting; without
  // it nothing is held back. `timed_refresh`: a held-back screen is still
  // shown when the last one shown is kRefreshInterval old (someone watches).
  void SetKeysWaiting(std::function<bool()> keys_waiting) { keys_waiting_ = std::move(keys_waiting); }
  void SetTimedRefresh(bool on) { timed_refresh_ = on; }

  // Shows the grid unless the next key is already waiting.
  void Present() override;
  // Shows the grid if a present was held back since the last one shown.
  void ShowHeldBack() {
    if (held_back_) Show();
  }
  bool HeldBack() const { return held_back_; }

  platform::ScreenGrid& Grid() override { return device_.Grid(); }
  bool KeyAvailable() override { return device_.KeyAvailable(); }
  bool WaitForInput(int milliseconds) override { return device_.WaitForInput(milliseconds); }
  bool ReadKey(platform::KeyPair& key) override { return device_.ReadKey(key); }
  std::uint8_t ShiftState() override { return device_.ShiftState(); }
  platform::MouseState Mouse() override { return device_.Mouse(); }
  bool TakeMouseClick(platform::MouseClick& click) override { return device_.TakeMouseClick(click); }
  int TakeRefusedCharacters(char32_t& first) override { return device_.TakeRefusedCharacters(first); }
  bool TakePaste(platform::PastedText& paste) override { return device_.TakePaste(paste); }
  // A beep belongs to what is on the screen: it is shown first.
  void Beep() override;
  bool SetLines(int lines) override { return device_.SetLines(lines); }
  bool HandOver() override { return device_.HandOver(); }
  void TakeBack() override { device_.TakeBack(); }

 private:
  using Clock = std::chrono::steady_clock;
  void Show();

  platform::Console& device_;
  std::function<bool()> keys_waiting_;
  bool timed_refresh_ = false;
  bool held_back_ = false;
  Clock::time_point last_shown_{};
};

}  // namespace frame
