// The @function table: one row per function code with its name, argument
// rule, whether it accepts a block, and its handler. The 180 name slots of
// 8 bytes (length-prefixed names, empty slots filled with 0xCD) derive from it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "formula/tokens.h"

namespace formula {

class Evaluator;

// Pops the function's arguments (the last one first) and pushes one result.
using FunctionHandler = void (*)(Evaluator&, int argument_count);

enum class ArgumentRule : std::uint8_t { kNone, kTwo, kOne, kThree, kFour, kOneOrMore };

struct FunctionInfo {
  std::uint8_t code;
  std::string_view name;  // empty: no name, the parser never produces it
  ArgumentRule rule;
  bool takes_block;
  FunctionHandler handler;
};

inline constexpr int kFunctionSlots = kLastFunction - kFirstFunction + 1;
static_assert(kFunctionSlots == 180);
inline constexpr int kNameSlotSize = 8;
inline constexpr std::uint8_t kEmptySlotFiller = 0xCD;
using NameSlot = std::array<std::uint8_t, kNameSlotSize>;

// The row of a code, or nullptr when the code has no function.
const FunctionInfo* FindFunction(std::uint8_t code);

// The name slots, index = code - 40.
const std::array<NameSlot, kFunctionSlots>& FunctionNameSlots();

// The argument rule that a code's range gives.
constexpr ArgumentRule RuleOfCode(int code) {
  if (code < 60) return ArgumentRule::kNone;
  if (code < 80) return ArgumentRule::kTwo;
  if (code < 160) return ArgumentRule::kOne;
  if (code < 190) return ArgumentRule::kThree;
  if (code < 200) return ArgumentRule::kFour;
  return ArgumentRule::kOneOrMore;
}

// Fixed argument count of a code, or -1 for "one or more".
constexpr int FixedArgumentCount(int code) {
  switch (RuleOfCode(code)) {
    case ArgumentRule::kNone: return 0;
    case ArgumentRule::kOne: return 1;
    case ArgumentRule::kTwo: return 2;
    case ArgumentRule::kThree: return 3;
    case ArgumentRule::kFour: return 4;
    case ArgumentRule::kOneOrMore: return -1;
  }
  return -1;
}

// True when the function accepts a block reference argument.
bool TakesBlock(std::uint8_t code);

}  // namespace formula
