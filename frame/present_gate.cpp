/*
 * Decides whether a present reaches the device now or is held back, and brings the grid up to date
 * just before it is shown.
 */
#include "frame/present_gate.h"

namespace frame {

void PresentGate::Present() {
  if (keys_waiting_ && keys_waiting_()) {
    held_back_ = true;
    if (!timed_refresh_ || Clock::now() - last_shown_ < kRefreshInterval) return;
  }
  Show();
}

void PresentGate::Beep() {
  ShowHeldBack();
  device_.Beep();
}

void PresentGate::Show() {
  held_back_ = false;
  device_.Grid().CatchUp();
  if (timed_refresh_) last_shown_ = Clock::now();
  device_.Present();
}

}  // namespace frame
