// The key source: every key the spreadsheet reads, at the ready state, in a
// prompt, in a menu or in a dialog, comes from here. It hands out keys queued
// for playback first; otherwise it waits for the keyboard or the mouse
// (following the Ctrl key with the function-key bar while the ready state
// waits, and turning mouse movement and buttons into keys by the mouse table)
// and acts on a few keys itself: F1 opens help, Ins toggles insert mode and
// the cursor shape, Ctrl+F3 requests a break of a running macro.
//
// Invariants: the key queue holds at most kKeyQueueSize pairs; the queue
// index stays within 1..count while playback is on; keys played back are
// neither recorded nor acted on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "display/error_box.h"
#include "frame/key_queue.h"
#include "platform/console.h"

namespace frame {

class PresentGate;

inline constexpr std::size_t kKeyQueueSize = 1129;

// The macro services the key source calls on (set by the frame).
class MacroKeys {
 public:
  virtual ~MacroKeys() = default;
  // A macro runs: its lines supply the keys.
  virtual bool Running() = 0;
  // A macro runs, no keys are queued and its lines are not being run now.
  virtual bool WantsLines() = 0;
  // Runs macro lines until they queue keys or every macro has ended.
  virtual void RunLines() = 0;
  virtual bool Recording() = 0;
  // Before a key is read while recording.
  virtual void BeforeRecordedKey() = 0;
  // A key read while recording; it is passed on without being acted on.
  virtual void Recorded(platform::KeyPair key) = 0;
  // A key read from the keyboard while not recording: a macro key starts
  // its macro (when `macro_keys` is on), Ctrl+F10 opens the recorder,
  // Ctrl+F3 requests a break of a running macro.
  virtual void KeyboardKey(platform::KeyPair key, bool macro_keys) = 0;
  // True when the input ends with the macros (a macro run from the command
  // line has ended): the key source reports the end of the input.
  virtual bool InputClosed() = 0;
};

class KeySource {
 public:
  struct Hooks {
    // F1 while help is allowed: show the help for the current help context.
    std::function<void()> show_help;
    // Writes the function-key bar: the Ctrl bar when `ctrl` is set.
    std::function<void(bool ctrl)> draw_key_bar;
    // True while a macro runs (Ctrl+F3 then requests a break).
    std::function<bool()> macro_running;
    // Called once, when the input ends for good, before anything reacts to
    // the end (a headless run keeps the screen as the keys left it).
    std::function<void()> input_ended;
    // A left click at a screen position (1-based): true when it was taken
    // as the keys it put in the pending queue (the pointer moved to a cell,
    // a menu item chosen); false gives the mouse table's key.
    std::function<bool(int column, int row)> left_click;
    // Characters the console refused (no form in the character set): how
    // many, and the first of them.
    std::function<void(int count, char32_t first)> refused_characters;
  };

  KeySource(platform::Console& console, display::MouseTable& mouse_table);
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  void SetMacroKeys(MacroKeys* macros) { macros_ = macros; }
  // The gate that holds presents back while the next key waits: shown
  // before the key source waits for the keyboard and when the input ends.
  void SetPresentGate(PresentGate* gate) { gate_ = gate; }
  // True when the next key is already waiting to be read: keys queued for
  // playback or typed ahead, a running macro's lines, a headless run's
  // key script. The screen need not be shown before such a key.
  bool KeysWaiting() const;
  // True when the keys queued for playback from the next one on are
  // characters ending in Enter: an entry they type ends without any other
  // key being read.
  bool EntryQueued() const;
  // Keys from a script (a headless run): the check for a key typed while
  // macro lines run sees only the keys that stop a macro, and nobody
  // watches the screen while the script's keys are read.
  void SetScriptedKeyboard(bool on);
  // A key typed at the keyboard while macro lines run, taken; false when
  // none waits. Keys typed ahead are not looked at; of scripted keys only
  // Ctrl+Break and Ctrl+C are seen, the others stay to be read in order.
  bool TakeTypedKey(platform::KeyPair& key);
  const Hooks& GetHooks() const { return hooks_; }

  // The next key; false when the input has ended for good.
  bool ReadKey(platform::KeyPair& key);
  // The text of the paste key (platform::kPasteKey) that ReadKey gave last,
  // once; empty for any other key and for a paste key that came from
  // elsewhere than the keyboard (a macro's, a script's typed-ahead one).
  platform::PastedText TakePaste();
  // The menu key reader: help is not allowed while it reads (menus take F1
  // as an exit key); the pair comes back folded into one key code.
  bool ReadMenuKey(std::uint8_t& code);

  // Keys typed ahead of the keyboard: read as if typed, before it.
  void TypeAhead(const std::vector<platform::KeyPair>& keys) {
    for (const platform::KeyPair key : keys) type_ahead_.PushBack(key);
  }
  // The keys read before the keyboard, in order.
  KeyQueue& Pending() { return type_ahead_; }

  // Playback off, queue empty, index 1, macro keys enabled.
  void ResetKeySource();

  // The key queue, filled by the macro interpreter.
  bool QueueKey(platform::KeyPair key);  // false when the queue is full
  // Replaces the queue with `keys` (as many as fit) and starts playback.
  void PlayKeys(const std::vector<platform::KeyPair>& keys);
  std::size_t QueuedCount() const { return count_; }
  void StartPlayback();
  bool Playback() const { return playback_; }
  // Switches playback on or off and returns the former state.
  bool SetPlayback(bool on);
  // Switches the macro side of the key source off (keys are then read from
  // the keyboard: no playback, no macro lines, no recording, no macro keys)
  // or on again; returns the former state. Queued keys stay queued.
  bool SetMacroSource(bool on) {
    const bool former = !macro_source_off_;
    macro_source_off_ = !on;
    return former;
  }

  bool MacroKeysEnabled() const { return macro_keys_; }
  void SetMacroKeysEnabled(bool on) { macro_keys_ = on; }
  bool HelpAllowed() const { return help_allowed_; }
  void SetHelpAllowed(bool on) { help_allowed_ = on; }

  // Insert mode of the line editors.
  bool InsertMode() const { return insert_; }
  void SetInsertMode(bool on);

  // True once the input has ended for good: the run stops where it is.
  bool InputEnded() const { return input_ended_; }
  // Ends the input now: every read from here on gives false.
  void EndInputNow() { end_now_ = true; }

  // For long operations: true when the next key typed at the keyboard is
  // Esc (it is taken). Any other key joins the end of the pending keys, so
  // that every key is read in the order typed; keys typed ahead and played
  // back are not looked at.
  bool EscTyped();

  bool BreakRequested() const { return break_requested_; }
  void ClearBreakRequest() { break_requested_ = false; }

  // Set by the ready state only while it waits for a key.
  void SetKeyBarWatch(bool on) { key_bar_watch_ = on; }
  bool KeyBarWatch() const { return key_bar_watch_; }

 private:
  bool WaitForKeyOrMouse(platform::KeyPair& key);
  // A key from the console; a paste key's text joins `pastes_`.
  bool ConsoleKey(platform::KeyPair& key);
  bool EndInput();  // notes the end of the input; false
  bool MouseMovement(const platform::MouseState& reference, platform::KeyPair& key) const;
  bool MouseButtons(platform::KeyPair& key);
  bool ClickKey(int buttons, const platform::MouseClick& at, platform::KeyPair& key);
  void WatchCtrl();
  void ReportRefusedCharacters();
  void ActOn(platform::KeyPair key);

  platform::Console& console_;
  display::MouseTable& mouse_table_;
  Hooks hooks_;
  MacroKeys* macros_ = nullptr;
  PresentGate* gate_ = nullptr;
  bool scripted_ = false;
  bool macro_source_off_ = false;
  std::array<platform::KeyPair, kKeyQueueSize> queue_{};
  KeyQueue type_ahead_;
  // The texts of the keyboard's paste keys not yet handed out (read ahead
  // into type_ahead_ by EscTyped or TakeTypedKey), in order, and the text
  // of the paste key handed out last.
  std::deque<platform::PastedText> pastes_;
  platform::PastedText paste_;
  std::size_t count_ = 0;
  std::size_t index_ = 1;
  bool playback_ = false;
  bool macro_keys_ = true;
  bool help_allowed_ = true;
  bool insert_ = false;
  bool break_requested_ = false;
  bool key_bar_watch_ = false;
  bool input_ended_ = false;
  bool end_now_ = false;
  bool ctrl_drawn_ = false;
  bool ctrl_known_ = false;  // the first check always draws
};

}  // namespace frame
