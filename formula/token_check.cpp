#include "formula/token_check.h"

#include <algorithm>
#include <array>

#include "formula/function_table.h"
#include "formula/tokens.h"
#include "model/cell_types.h"

namespace formula {
namespace {

// The operand stack of the check: only whether each entry is a block.
class OperandStack {
 public:
  bool Push(bool block) {
    if (depth_ >= blocks_.size()) return false;
    blocks_[depth_++] = block;
    return true;
  }
  std::size_t Depth() const { return depth_; }
  // Whether the entry `from_top` below the top (0 = the top) is a block.
  bool BlockAt(std::size_t from_top) const { return blocks_[depth_ - 1 - from_top]; }
  void Pop(std::size_t n) { depth_ -= n; }

 private:
  // A stream holds fewer than 256 bytes, and every operand takes one.
  std::array<bool, 256> blocks_{};
  std::size_t depth_ = 0;
};

// One corner of a reference: its flags byte and three 16-bit coordinates.
bool ValidCorner(const std::uint8_t* corner) {
  const std::uint8_t flags = corner[0];
  if (flags > model::kAllAbsolute) return false;
  for (int axis = 0; axis < model::kAxisCount; ++axis) {
    const int v = ReadInt16(corner + 1 + 2 * axis);
    const bool absolute = (flags & model::AbsoluteBit(axis)) != 0;
    if (absolute ? (v < 0 || v > model::kMaxCoordinate) : (v < -model::kMaxCoordinate || v > model::kMaxCoordinate))
      return false;
  }
  return true;
}

constexpr int kCornerSize = 1 + 2 * model::kAxisCount;
static_assert(kCellTokenSize == 1 + kCornerSize && kBlockTokenSize == 1 + 2 * kCornerSize);

// Pops the arguments of the function `code` with `count` arguments and
// pushes its value; false when the stack does not hold them.
bool ApplyFunction(OperandStack& stack, std::uint8_t code, int count) {
  const int fixed = FixedArgumentCount(code);
  if (fixed >= 0 ? count != fixed : count < 1) return false;
  const auto n = static_cast<std::size_t>(count);
  if (stack.Depth() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (stack.BlockAt(i) && !TakesBlock(code)) return false;
  stack.Pop(n);
  return stack.Push(false);
}

// Pops `operands` values (no block among them) and pushes one.
bool ApplyOperator(OperandStack& stack, std::size_t operands) {
  if (stack.Depth() < operands) return false;
  for (std::size_t i = 0; i < operands; ++i)
    if (stack.BlockAt(i)) return false;
  stack.Pop(operands);
  return stack.Push(false);
}

}  // namespace

bool CheckFormulaTokens(std::span<const std::uint8_t> tokens) {
  if (tokens.size() >= 256) return false;
  OperandStack stack;
  std::size_t at = 0;
  while (at < tokens.size()) {
    const std::uint8_t* token = tokens.data() + at;
    const int size = TokenSize(token, static_cast<int>(tokens.size() - at));
    if (size == 0) return false;
    const std::uint8_t code = token[0];
    bool ok = false;
    if (code == kNumberToken || code == kStringToken || code == kSubstituteToken) {
      ok = stack.Push(false);
    } else if (code == kCellToken) {
      ok = ValidCorner(token + 1) && stack.Push(false);
    } else if (code == kBlockToken) {
      ok = ValidCorner(token + 1) && ValidCorner(token + 1 + kCornerSize) && stack.Push(true);
    } else if (code == kParenToken || code == kNotToken || code == kPlusToken || code == kMinusToken) {
      ok = ApplyOperator(stack, 1);
    } else if (code >= kPowerToken && code <= kLastOperator) {
      ok = ApplyOperator(stack, 2);
    } else if (code >= kFirstFunction && code <= kLastFunction && FindFunction(code) != nullptr) {
      ok = code < kFirstArgFunction ? stack.Push(false) : ApplyFunction(stack, code, token[1]);
    }
    if (!ok) return false;
    at += static_cast<std::size_t>(size);
  }
  return stack.Depth() == 1 && !stack.BlockAt(0);
}

void ZeroUnnormalNumbers(std::span<std::uint8_t> tokens) {
  std::size_t at = 0;
  while (at < tokens.size()) {
    std::uint8_t* token = tokens.data() + at;
    const int size = TokenSize(token, static_cast<int>(tokens.size() - at));
    if (size == 0) return;
    if (token[0] == kNumberToken && token[1] == 0) std::fill(token + 1, token + kNumberTokenSize, std::uint8_t{0});
    at += static_cast<std::size_t>(size);
  }
}

}  // namespace formula
