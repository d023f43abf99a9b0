#include "macro/key_names.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "ui/text_utils.h"

namespace macro {

namespace {

template <std::size_t Slot, std::size_t Count>
constexpr std::array<std::array<std::uint8_t, Slot>, Count> MakeSlots(
    const std::array<std::string_view, Count>& names) {
  std::array<std::array<std::uint8_t, Slot>, Count> slots{};
  for (std::size_t i = 0; i < Count; ++i) {
    slots[i][0] = static_cast<std::uint8_t>(names[i].size());
    for (std::size_t j = 0; j < names[i].size(); ++j) {
      slots[i][j + 1] = static_cast<std::uint8_t>(names[i][j]);
    }
  }
  return slots;
}

template <std::size_t Slot, std::size_t Count>
constexpr bool NamesFitSlots(const std::array<std::string_view, Count>& names) {
  for (std::string_view name : names) {
    if (name.empty() || name.size() > Slot - 1) return false;
  }
  return true;
}

static_assert(NamesFitSlots<kExtendedNameSlot>(kExtendedKeyNames));
static_assert(NamesFitSlots<kControlNameSlot>(kControlKeyNames));

constexpr auto kExtendedSlots = MakeSlots<kExtendedNameSlot>(kExtendedKeyNames);
constexpr auto kControlSlots = MakeSlots<kControlNameSlot>(kControlKeyNames);

// The codes that other parts of the program rely on by number.
static_assert(kKeyEnter == KeyPair{13, false} && kCodeEnter == 13);
static_assert(kKeyEsc == KeyPair{27, false} && kCodeEsc == 27);
static_assert(kCodeF1 == 187 && kCodeHome == 199 && kCodeUp == 200 && kCodePgUp == 201);
static_assert(kCodeLeft == 203 && kCodeRight == 205 && kCodeEnd == 207 && kCodeDown == 208);
static_assert(kCodePgDn == 209 && kCodeIns == 210 && kCodeCtrlF3 == 224 && kCodeCtrlF10 == 231);
static_assert(ExtendedKeyNamed("^PgUp").code == 132 && ExtendedKeyNamed("Alt0").code == 129);

std::string_view SlotName(const std::uint8_t* slot) {
  return std::string_view(reinterpret_cast<const char*>(slot + 1), slot[0]);
}

// True when `text` holds "<" at the 0-based `start`, then `name` (a-z
// folded to capitals on both sides), then ">".
bool NameAt(std::string_view text, std::size_t start, std::string_view name) {
  std::size_t close = start + name.size() + 1;
  if (close >= text.size() || text[close] != '>') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (ui::UpperChar(text[start + 1 + i]) != ui::UpperChar(name[i])) return false;
  }
  return true;
}

std::string Bracketed(std::string_view name) {
  std::string text;
  text.reserve(name.size() + 2);
  text += '<';
  text += name;
  text += '>';
  return text;
}

}  // namespace

const std::array<ExtendedNameSlot, kExtendedNameCount>& ExtendedNameSlots() { return kExtendedSlots; }
const std::array<ControlNameSlot, kControlNameCount>& ControlNameSlots() { return kControlSlots; }

std::string_view ExtendedKeyName(std::uint8_t scan) {
  if (scan >= kExtendedNameCount) return "?";
  return SlotName(kExtendedSlots[scan].data());
}

std::string_view ControlKeyName(std::uint8_t code) {
  if (code < 1 || code > kControlNameCount) return {};
  return SlotName(kControlSlots[code - 1u].data());
}

std::string KeyToText(KeyPair key) {
  if (key.extended) return Bracketed(ExtendedKeyName(key.code));
  if (key.code >= 1 && key.code <= kControlNameCount) return Bracketed(ControlKeyName(key.code));
  if (key.code == kDeleteChar) return Bracketed(kDeleteCharName);
  if (key.code == 255) return "<#255>";
  return std::string(1, static_cast<char>(key.code));
}

KeyPair TextToKey(std::string_view text, int& position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return KeyPair{};
  std::size_t start = static_cast<std::size_t>(position) - 1;
  char first = text[start];
  if (first != '<') {
    position += 1;
    return KeyPair{static_cast<std::uint8_t>(first), false};
  }
  // First match wins: control names, then extended names, then ^BkSp.
  for (std::size_t i = 0; i < kControlNameCount; ++i) {
    std::string_view name = SlotName(kControlSlots[i].data());
    if (NameAt(text, start, name)) {
      position += static_cast<int>(name.size()) + 2;
      return KeyPair{static_cast<std::uint8_t>(i + 1), false};
    }
  }
  for (std::size_t scan = 0; scan < kExtendedNameCount; ++scan) {
    std::string_view name = SlotName(kExtendedSlots[scan].data());
    if (NameAt(text, start, name)) {
      position += static_cast<int>(name.size()) + 2;
      return KeyPair{static_cast<std::uint8_t>(scan), true};
    }
  }
  if (NameAt(text, start, kDeleteCharName)) {
    position += static_cast<int>(kDeleteCharName.size()) + 2;
    return KeyPair{kDeleteChar, false};
  }
  position += 1;
  return KeyPair{'<', false};
}

std::vector<KeyPair> TextToKeys(std::string_view text) {
  std::vector<KeyPair> keys;
  int position = 1;
  while (position <= static_cast<int>(text.size())) {
    const int before = position;
    keys.push_back(TextToKey(text, position));
    if (position == before) break;
  }
  return keys;
}

bool MayStartMacro(KeyPair key) {
  auto within = [&key](KeyPair first, KeyPair last) {
    return key.extended == first.extended && key.code >= first.code && key.code <= last.code;
  };
  return within(ExtendedKeyNamed("AltQ"), ExtendedKeyNamed("AltP")) ||
         within(ExtendedKeyNamed("AltA"), ExtendedKeyNamed("AltL")) ||
         within(ExtendedKeyNamed("AltZ"), ExtendedKeyNamed("AltM")) ||
         within(ExtendedKeyNamed("ShF1"), ExtendedKeyNamed("ShF10")) ||
         within(ExtendedKeyNamed("AltF1"), ExtendedKeyNamed("AltF10")) ||
         within(ExtendedKeyNamed("Alt1"), ExtendedKeyNamed("Alt0")) ||
         within(ControlKeyNamed("CtrlA"), ControlKeyNamed("CtrlG")) ||
         within(ControlKeyNamed("CtrlJ"), ControlKeyNamed("CtrlL")) ||
         within(ControlKeyNamed("CtrlN"), ControlKeyNamed("CtrlZ"));
}

std::string MacroKeyFileName(KeyPair key) {
  if (!MayStartMacro(key)) return {};
  return std::string(key.extended ? ExtendedKeyName(key.code) : ControlKeyName(key.code));
}

bool ReadKeyTextFile(const std::string& name, std::string& keys) {
  if (name == "-") {
    keys.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    std::ifstream file(name, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    keys = contents.str();
  }
  std::erase_if(keys, [](char c) { return c == '\n' || c == '\r'; });
  return true;
}

}  // namespace macro
