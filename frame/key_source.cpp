#include "frame/key_source.h"

#include <algorithm>
#include <utility>

#include "frame/present_gate.h"
#include "macro/key_names.h"
#include "platform/signal_watch.h"

namespace frame {

namespace {

// A text cell stands for this many mouse units, so that the thresholds of
// the mouse tables keep their meaning on a character screen.
constexpr int kMouseUnitsPerCell = 8;
// How long one wait for input lasts while the shift state or the mouse is
// watched.
constexpr int kWatchMilliseconds = 50;

}  // namespace

KeySource::KeySource(platform::Console& console, display::MouseTable& mouse_table)
    : console_(console), mouse_table_(mouse_table) {}

void KeySource::ResetKeySource() {
  playback_ = false;
  count_ = 0;
  index_ = 1;
  macro_keys_ = true;
}

bool KeySource::QueueKey(platform::KeyPair key) {
  if (count_ >= kKeyQueueSize) return false;
  queue_[count_++] = key;
  return true;
}

void KeySource::PlayKeys(const std::vector<platform::KeyPair>& keys) {
  count_ = 0;
  for (const platform::KeyPair key : keys) {
    if (!QueueKey(key)) break;
  }
  StartPlayback();
}

bool KeySource::TakeTypedKey(platform::KeyPair& key) {
  auto stops = [](platform::KeyPair k) { return k == macro::kKeyCtrlBreak || k == platform::KeyPair{3, false}; };
  if (!scripted_) {
    if (!console_.KeyAvailable() || !ConsoleKey(key)) return false;
    if (key != platform::kPasteKey) return true;
    // A paste is no key to a running macro: it waits to be read in order.
    type_ahead_.PushBack(key);
    return false;
  }
  if (type_ahead_.Peek(key)) return stops(key) && type_ahead_.Pop(key);
  if (!ConsoleKey(key)) return false;
  if (stops(key)) return true;
  type_ahead_.PushBack(key);
  return false;
}

void KeySource::SetScriptedKeyboard(bool on) {
  scripted_ = on;
  if (gate_ != nullptr) gate_->SetTimedRefresh(!on);
}

bool KeySource::KeysWaiting() const {
  if (input_ended_ || end_now_) return false;
  if (scripted_ || !type_ahead_.Empty()) return true;
  if (macro_source_off_) return false;
  return (playback_ && count_ > 0) || (macros_ != nullptr && macros_->Running());
}

bool KeySource::EntryQueued() const {
  if (macro_source_off_ || !playback_) return false;
  for (std::size_t at = index_; at <= count_; ++at) {
    const platform::KeyPair key = queue_[at - 1];
    if (key == macro::kKeyEnter) return true;
    if (key.extended || key.code < 0x20 || key.code == macro::kDeleteChar) return false;
  }
  return false;
}

void KeySource::StartPlayback() {
  if (count_ == 0) return;
  index_ = 1;
  playback_ = true;
}

bool KeySource::SetPlayback(bool on) {
  const bool former = playback_;
  playback_ = on && count_ > 0;
  if (index_ < 1 || index_ > count_) index_ = 1;
  return former;
}

void KeySource::SetInsertMode(bool on) {
  insert_ = on;
  platform::ScreenGrid& grid = console_.Grid();
  // A hidden cursor stays hidden; the line editor shows it in the shape of
  // the insert mode when it opens.
  if (grid.Shape() != platform::CursorShape::Hidden) {
    grid.SetCursorShape(on ? platform::CursorShape::Underline : platform::CursorShape::Block);
  }
}

bool KeySource::ReadKey(platform::KeyPair& key) {
  paste_ = platform::PastedText{};
  // A request to end the program ends the input, whatever keys wait.
  if (end_now_ || platform::PendingEndSignal() != 0) return EndInput();
  MacroKeys* const macros = macro_source_off_ ? nullptr : macros_;
  while (!macro_source_off_) {
    if (playback_ && count_ > 0) {
      key = queue_[index_ - 1];
      if (index_ >= count_) {
        playback_ = false;
        index_ = 1;
      } else {
        ++index_;
      }
      return true;
    }
    // A running macro supplies the keys: its lines run until they queue
    // some or it ends.
    if (macros == nullptr || !macros->WantsLines()) break;
    macros->RunLines();
    if (end_now_ || platform::PendingEndSignal() != 0) return EndInput();
  }
  const bool recording = macros != nullptr && macros->Recording();
  if (recording) macros->BeforeRecordedKey();
  if ((macros != nullptr && macros->InputClosed()) || !WaitForKeyOrMouse(key) ||
      platform::PendingEndSignal() != 0) {
    return EndInput();
  }
  if (key == platform::kPasteKey && !pastes_.empty()) {
    paste_ = std::move(pastes_.front());
    pastes_.pop_front();
  }
  if (recording) {
    macros->Recorded(key);
    return true;
  }
  if (macros != nullptr) macros->KeyboardKey(key, macro_keys_);
  ActOn(key);
  return true;
}

bool KeySource::EndInput() {
  // The screen as the keys left it: drawing put off is done, and shown.
  console_.Grid().CatchUp();
  if (gate_ != nullptr) gate_->ShowHeldBack();
  if (!input_ended_ && hooks_.input_ended) hooks_.input_ended();
  input_ended_ = true;
  return false;
}

bool KeySource::EscTyped() {
  if (!console_.KeyAvailable()) return false;
  platform::KeyPair key;
  if (!ConsoleKey(key)) return false;
  if (key == macro::kKeyEsc) return true;
  type_ahead_.PushBack(key);
  return false;
}

bool KeySource::ReadMenuKey(std::uint8_t& code) {
  help_allowed_ = false;
  platform::KeyPair key;
  const bool read = ReadKey(key);
  help_allowed_ = true;
  if (!read) return false;
  code = macro::FoldKey(key);
  return true;
}

void KeySource::ActOn(platform::KeyPair key) {
  if (key == macro::kKeyF1 && help_allowed_) {
    if (hooks_.show_help) hooks_.show_help();
  } else if (key == macro::kKeyIns) {
    SetInsertMode(!insert_);
  } else if (key == macro::kKeyCtrlF3) {
    if (hooks_.macro_running && hooks_.macro_running()) break_requested_ = true;
  }
}

void KeySource::ReportRefusedCharacters() {
  char32_t first = 0;
  const int count = console_.TakeRefusedCharacters(first);
  if (count > 0 && hooks_.refused_characters) hooks_.refused_characters(count, first);
}

void KeySource::WatchCtrl() {
  if (!key_bar_watch_ || !hooks_.draw_key_bar) return;
  const bool ctrl = (console_.ShiftState() & platform::kShiftCtrl) != 0;
  if (ctrl_known_ && ctrl == ctrl_drawn_) return;
  ctrl_known_ = true;
  ctrl_drawn_ = ctrl;
  hooks_.draw_key_bar(ctrl);
  console_.Present();
}

bool KeySource::MouseMovement(const platform::MouseState& reference, platform::KeyPair& key) const {
  const platform::MouseState now = console_.Mouse();
  const int dx = (now.column - reference.column) * kMouseUnitsPerCell;
  const int dy = (now.row - reference.row) * kMouseUnitsPerCell;
  if (std::abs(dx) > mouse_table_.horizontal_threshold) {
    key = dx > 0 ? macro::kKeyRight : macro::kKeyLeft;
    return true;
  }
  if (std::abs(dy) > mouse_table_.vertical_threshold) {
    key = dy > 0 ? macro::kKeyDown : macro::kKeyUp;
    return true;
  }
  return false;
}

bool KeySource::MouseButtons(platform::KeyPair& key) {
  // A click the console saw whole: its button and where it was pressed.
  platform::MouseClick click;
  if (console_.TakeMouseClick(click)) return ClickKey(click.button == 0 ? 1 : click.button == 2 ? 2 : 0, click, key);
  auto state_of = [](const platform::MouseState& m) { return (m.left ? 1 : 0) | (m.right ? 2 : 0); };
  const platform::MouseState pressed = console_.Mouse();
  int largest = state_of(pressed);
  if (largest == 0) return false;
  // Wait until every button is up, keeping the largest state seen. A key
  // typed meanwhile, or the end of the input, ends the wait too: the
  // release may be behind that key, or never come.
  for (;;) {
    const int state = state_of(console_.Mouse());
    largest = std::max(largest, state);
    if (state == 0 || console_.KeyAvailable()) break;
    console_.WaitForInput(kWatchMilliseconds);
  }
  // The click just followed is not taken a second time.
  while (console_.TakeMouseClick(click)) {
  }
  return ClickKey(largest, platform::MouseClick{0, pressed.column, pressed.row}, key);
}

// `buttons`: 1 left, 2 right, 3 both (the mouse table's order); 0 none.
bool KeySource::ClickKey(int buttons, const platform::MouseClick& at, platform::KeyPair& key) {
  if (buttons == 0) return false;
  if (buttons == 1 && hooks_.left_click && hooks_.left_click(at.column, at.row)) return type_ahead_.Pop(key);
  key = mouse_table_.buttons[static_cast<std::size_t>(buttons - 1)];
  return true;
}

bool KeySource::WaitForKeyOrMouse(platform::KeyPair& key) {
  if (type_ahead_.Pop(key)) return true;
  // Someone may be waiting to see the screen before the next key: shown
  // now, unless the keys come from a script.
  if (gate_ != nullptr && !scripted_) gate_->ShowHeldBack();
  const platform::MouseState reference = console_.Mouse();
  for (;;) {
    WatchCtrl();
    const bool available = console_.KeyAvailable();
    ReportRefusedCharacters();
    if (available) break;
    if (reference.present) {
      if (MouseButtons(key)) return true;
      if (MouseMovement(reference, key)) return true;
    }
    console_.WaitForInput(kWatchMilliseconds);
  }
  // The key bar follows the key that was read the next time the watch runs.
  ctrl_known_ = false;
  return ConsoleKey(key);
}

bool KeySource::ConsoleKey(platform::KeyPair& key) {
  if (!console_.ReadKey(key)) return false;
  if (key == platform::kPasteKey) {
    platform::PastedText paste;
    console_.TakePaste(paste);
    pastes_.push_back(std::move(paste));
  }
  return true;
}

platform::PastedText KeySource::TakePaste() { return std::exchange(paste_, platform::PastedText{}); }

}  // namespace frame
