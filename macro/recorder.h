// The macro recorder: Ctrl+F10 opens the "MACRO RECORD" dialog, which asks
// for the key to bind the new macro to; from then on every key read is
// recorded (and "REC" blinks at the top right), until Ctrl+F10 again writes
// the recorded keys as a macro file named after the key.
//
// Invariants: at most kRecordedKeysMax keys are held; while recording, the
// key source passes every key on unchanged (macro keys, F1, Ins and Ctrl+F3
// included) so that playing the file back types what was typed.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "macro/macro_host.h"
#include "platform/console.h"

namespace macro {

// The key queue's size: a recording holds at most this many keys.
inline constexpr std::size_t kRecordedKeysMax = 1129;
inline constexpr std::uint16_t kRecordHelpTopic = 76;

// The text of a macro file holding `keys`: keystroke lines of key texts,
// a line ending once it holds more than 65 characters of key text, never
// right after a blank.
std::string RecordedMacroText(const std::vector<platform::KeyPair>& keys);

class MacroRecorder {
 public:
  explicit MacroRecorder(MacroHost& host) : host_(host) {}

  bool Recording() const { return recording_; }
  // True while the dialog waits for the key (Ctrl+F10 there opens no
  // second dialog).
  bool InDialog() const { return in_dialog_; }
  const std::string& Name() const { return name_; }

  // Before a key is read while recording: "REC" at the top right.
  void ShowIndicator();
  // A key read while recording: Ctrl+F10 ends the recording and writes the
  // file; any other key is recorded.
  void Record(platform::KeyPair key);
  // Ctrl+F10 while no macro is being interpreted: the dialog, and the start
  // of a recording when a macro key is chosen.
  void RunDialog();

 private:
  void Stop();
  bool Write();

  MacroHost& host_;
  bool recording_ = false;
  bool in_dialog_ = false;
  std::string name_;
  std::vector<platform::KeyPair> keys_;
  std::array<platform::Cell, 3> saved_{};
};

}  // namespace macro
