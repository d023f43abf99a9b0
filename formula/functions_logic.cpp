// Logical and information functions. IF, CHOOSE and ISERR decide their
// result's error mark themselves instead of inheriting every operand's.
#include <cmath>

#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/tokens.h"

namespace formula {

using real::Real;

namespace {

// Pushes a copy of `value` whose mark is `mark`.
void PushEntry(Evaluator& e, const StackEntry& value, bool mark) {
  e.pending() = mark;
  if (value.is_string) {
    e.PushString(value.text);
  } else {
    e.PushNumber(value.number);
  }
}

}  // namespace

void FnIf(Evaluator& e, int) {
  const StackEntry& otherwise = e.PopKeepingMark();
  const StackEntry& then = e.PopKeepingMark();
  const StackEntry& condition = e.PopKeepingMark();
  const StackEntry& chosen = condition.number.IsZero() ? otherwise : then;
  // The condition's slot is the one the result goes into; read it first.
  const bool mark = e.pending() || condition.error || chosen.error;
  PushEntry(e, chosen, mark);
}

void FnIsNum(Evaluator& e, int) { e.PushBool(!e.Pop().is_string); }
void FnIsText(Evaluator& e, int) { e.PushBool(e.Pop().is_string); }

void FnIsErr(Evaluator& e, int) {
  const bool marked = e.PopKeepingMark().error;
  e.pending() = false;
  e.PushBool(marked);
}

void FnChoose(Evaluator& e, int argument_count) {
  const int n = argument_count - 1;
  const StackEntry* k_entry = e.Peek(n);
  bool blocks = k_entry == nullptr;
  for (int depth = 0; depth <= n && !blocks; ++depth) {
    blocks = e.Peek(depth)->producer == kBlockToken;
  }
  if (blocks || n < 1) {
    e.Drop(argument_count);
    return e.PushError();
  }
  double k = k_entry->number.ToDouble();
  if (k > 35) k = 35;
  const double rounded = k < 0 ? -std::floor(-k + 0.5) : std::floor(k + 0.5);
  if (rounded < 1 || rounded > n) {
    e.Drop(argument_count);
    return e.PushError();
  }
  const StackEntry& chosen = *e.Peek(n - static_cast<int>(rounded));
  // The chosen value lies above the slot the result goes into; copy it
  // through the scratch string before the stack moves.
  const bool mark = chosen.error;
  const bool is_string = chosen.is_string;
  const Real number = chosen.number;
  e.scratch().assign(chosen.text);
  e.Drop(argument_count);
  e.pending() = mark;
  if (is_string) {
    e.PushString(e.scratch());
  } else {
    e.PushNumber(number);
  }
}

}  // namespace formula
