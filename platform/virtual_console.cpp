#include "platform/virtual_console.h"

#include "platform/screen_dump.h"

namespace platform {

VirtualConsole::VirtualConsole(int lines) : grid_(lines), shown_(lines) {}

void VirtualConsole::AddKeys(const std::vector<KeyPair>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

void VirtualConsole::Present() {
  shown_ = grid_;
  ++presents_;
}

bool VirtualConsole::ReadKey(KeyPair& key) {
  if (next_key_ >= keys_.size()) return false;
  key = keys_[next_key_++];
  return true;
}

bool VirtualConsole::SetLines(int lines) {
  if (lines != 25 && lines != 43 && lines != 50) return false;
  grid_.SetLines(lines);
  return true;
}

std::vector<std::string> VirtualConsole::TextDump() const { return ScreenTextLines(shown_); }

std::vector<std::string> VirtualConsole::AttributeDump() const { return AttributeHexLines(shown_); }

}  // namespace platform
