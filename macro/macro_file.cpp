#include "macro/macro_file.h"

#include <array>

#include "macro/command_table.h"

namespace macro {

namespace {

enum BlockKind : std::size_t { kIfBlock, kForBlock, kRepeatBlock, kWhileBlock, kBlockKindCount };

struct OpenBlock {
  int index;        // the line the closer pairs with
  int line_number;  // where the block opened, for the fault report
};

// The command word of a command line, or kNone for any other line.
Command DirectiveOf(std::string_view line) {
  if (line.empty() || line.front() != '#') return Command::kNone;
  return LookUpCommand(FirstToken(TrimControls(line.substr(1))));
}

class BlockPairing {
 public:
  explicit BlockPairing(std::vector<MacroLine>& lines) : lines_(lines) {}

  // Pairs the line just appended; false with `result` set on a fault.
  bool Pair(LoadResult& result) {
    const int here = static_cast<int>(lines_.size()) - 1;
    const int number = lines_.back().number;
    switch (DirectiveOf(lines_.back().text)) {
      case Command::kIf: return Push(kIfBlock, here, number, result);
      case Command::kElse:
        if (!Top(kIfBlock, number, result)) return false;
        lines_[static_cast<std::size_t>(stacks_[kIfBlock].back().index)].target = here;
        stacks_[kIfBlock].back() = OpenBlock{here, number};
        return true;
      case Command::kEndIf:
        if (!Top(kIfBlock, number, result)) return false;
        lines_[static_cast<std::size_t>(stacks_[kIfBlock].back().index)].target = here;
        stacks_[kIfBlock].pop_back();
        return true;
      case Command::kFor: return Push(kForBlock, here - 1, number, result);
      case Command::kNext: return CloseLoop(kForBlock, here, number, result);
      case Command::kWhile: return Push(kWhileBlock, here - 1, number, result);
      case Command::kEndWhile: return CloseLoop(kWhileBlock, here, number, result);
      case Command::kRepeat: return Push(kRepeatBlock, here, number, result);
      case Command::kUntil:
        if (!Top(kRepeatBlock, number, result)) return false;
        lines_.back().target = stacks_[kRepeatBlock].back().index;
        stacks_[kRepeatBlock].pop_back();
        return true;
      default: return true;
    }
  }

  // At the end of the file: the earliest block left open is the fault.
  bool AllClosed(LoadResult& result) const {
    int first = 0;
    for (const auto& stack : stacks_) {
      if (!stack.empty() && (first == 0 || stack.front().line_number < first)) first = stack.front().line_number;
    }
    if (first == 0) return true;
    result = LoadResult{LoadFault::kUnbalanced, first};
    return false;
  }

 private:
  bool Push(BlockKind kind, int index, int number, LoadResult& result) {
    if (stacks_[kind].size() >= kBlockStackSize) {
      result = LoadResult{LoadFault::kTooManyBlocks, number};
      return false;
    }
    stacks_[kind].push_back(OpenBlock{index, number});
    return true;
  }

  bool Top(BlockKind kind, int number, LoadResult& result) const {
    if (!stacks_[kind].empty()) return true;
    result = LoadResult{LoadFault::kUnbalanced, number};
    return false;
  }

  // The loop's opener pushed the line before it: the opener (the line
  // after that one) jumps past the closer, the closer back before the
  // opener, so that advancing from there runs the opener again.
  bool CloseLoop(BlockKind kind, int here, int number, LoadResult& result) {
    if (!Top(kind, number, result)) return false;
    const int before = stacks_[kind].back().index;
    lines_[static_cast<std::size_t>(before + 1)].target = here;
    lines_.back().target = before;
    stacks_[kind].pop_back();
    return true;
  }

  std::vector<MacroLine>& lines_;
  std::array<std::vector<OpenBlock>, kBlockKindCount> stacks_;
};

}  // namespace

std::string_view TrimControls(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= 32) ++first;
  std::size_t last = text.size();
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return text.substr(first, last - first);
}

std::string_view FirstToken(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && line[end] != ' ' && line[end] != ',') ++end;
  return line.substr(0, end);
}

LoadResult LoadMacroLines(std::string_view text, std::vector<MacroLine>& lines) {
  lines.clear();
  BlockPairing pairing(lines);
  LoadResult result;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    const std::string_view line = TrimControls(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '!') continue;
    lines.push_back(MacroLine{kNoTarget, number, std::string(line.substr(0, kMacroLineMax))});
    if (!pairing.Pair(result)) {
      lines.clear();
      return result;
    }
  }
  if (!pairing.AllClosed(result)) lines.clear();
  return result;
}

}  // namespace macro
