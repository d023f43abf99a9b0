/*
 * Plays a console from memory: queued keys and pastes are handed out in order, and the dumps show
 * the grid as the last Present copied it, not later drawing.
 */
#include "platform/virtual_console.h"

#include "platform/bracketed_paste.h"
#include "platform/screen_dump.h"

namespace platform {

VirtualConsole::VirtualConsole(int lines) : grid_(lines), shown_(lines) {}

void VirtualConsole::AddKeys(const std::vector<KeyPair>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

void VirtualConsole::Present() {
  shown_ = grid_;
  ++presents_;
}

void VirtualConsole::AddPaste(std::string_view bytes) { pastes_.push_back(PasteFromBytes(bytes)); }

bool VirtualConsole::ReadKey(KeyPair& key) {
  // Read keys stay in the list; only the index moves, so keys added after a false are read next.
  if (next_key_ >= keys_.size()) return false;
  key = keys_[next_key_++];
  if (key == kPasteKey) {
    // Starts empty, so a paste key without queued text still gives TakePaste a result, and an
    // earlier untaken paste is dropped.
    handed_out_paste_.emplace();
    if (!pastes_.empty()) {
      handed_out_paste_ = std::move(pastes_.front());
      pastes_.pop_front();
    }
  }
  return true;
}

bool VirtualConsole::TakePaste(PastedText& paste) {
  if (!handed_out_paste_) return false;
  paste = std::move(*handed_out_paste_);
  handed_out_paste_.reset();
  return true;
}

bool VirtualConsole::SetLines(int lines) {
  if (lines != 25 && lines != 43 && lines != 50) return false;
  // The dumps keep the old line count until the next Present.
  grid_.SetLines(lines);
  return true;
}

std::vector<std::string> VirtualConsole::TextDump() const { return ScreenTextLines(shown_); }

std::vector<std::string> VirtualConsole::AttributeDump() const { return AttributeHexLines(shown_); }

}  // namespace platform
