#include "macro/command_table.h"

#include <algorithm>

#include "ui/text_utils.h"

namespace macro {

namespace {

constexpr bool WordsFitTheirSlots() {
  for (const CommandWord& entry : kCommandWords) {
    if (entry.word.empty() || entry.word.size() > kCommandWordMax) return false;
    if (static_cast<std::size_t>(entry.code) >= kCommandSlotCount || entry.code == Command::kNone) return false;
  }
  return true;
}

constexpr bool CodesAreDistinct() {
  for (std::size_t i = 0; i < kCommandWords.size(); ++i) {
    for (std::size_t j = i + 1; j < kCommandWords.size(); ++j) {
      if (kCommandWords[i].code == kCommandWords[j].code || kCommandWords[i].word == kCommandWords[j].word) {
        return false;
      }
    }
  }
  return true;
}

static_assert(WordsFitTheirSlots());
static_assert(CodesAreDistinct());
static_assert(kUnusedSlotFillerCount < kCommandSlotSize);
static_assert(static_cast<int>(Command::kEditErr) == 63 && static_cast<int>(Command::kWinText) == 60);

constexpr CommandSlots MakeTable() {
  CommandSlots table{};
  for (CommandSlot& slot : table) {
    slot[0] = static_cast<std::uint8_t>(kUnusedSlotFillerCount);
    for (std::size_t i = 1; i <= kUnusedSlotFillerCount; ++i) slot[i] = kUnusedSlotFiller;
  }
  for (const CommandWord& entry : kCommandWords) {
    CommandSlot& slot = table[static_cast<std::size_t>(entry.code)];
    slot = CommandSlot{};
    slot[0] = static_cast<std::uint8_t>(entry.word.size());
    for (std::size_t i = 0; i < entry.word.size(); ++i) slot[i + 1] = static_cast<std::uint8_t>(entry.word[i]);
  }
  return table;
}

constexpr CommandSlots kTable = MakeTable();

}  // namespace

const CommandSlots& CommandTable() { return kTable; }

Command LookUpCommand(std::string_view word) {
  const std::size_t length = std::min(word.size(), kCommandWordMax);
  for (std::size_t code = 0; code < kCommandSlotCount; ++code) {
    const CommandSlot& slot = kTable[code];
    if (slot[0] != length || slot[1] == kUnusedSlotFiller) continue;
    bool same = true;
    for (std::size_t i = 0; i < length && same; ++i) {
      same = static_cast<std::uint8_t>(ui::UpperChar(word[i])) == slot[i + 1];
    }
    if (same) return static_cast<Command>(code);
  }
  return Command::kNone;
}

}  // namespace macro
