#include "formula/evaluator.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <type_traits>
#include <vector>

#include "formula/function_table.h"
#include "formula/guarded.h"
#include "formula/record_view.h"
#include "formula/tokens.h"

namespace formula {
namespace {

using real::Real;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares two texts ignoring case, character by character (unsigned).
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(Upper(a[i]));
    const auto y = static_cast<unsigned char>(Upper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool Holds(std::uint8_t code, int comparison) {
  switch (code) {
    case kEqualToken: return comparison == 0;
    case kNotEqualToken: return comparison != 0;
    case kLessEqualToken: return comparison <= 0;
    case kLessToken: return comparison < 0;
    case kGreaterEqualToken: return comparison >= 0;
    default: return comparison > 0;  // kGreaterToken
  }
}

inline constexpr std::size_t kMaxString = 255;
constexpr Real kOne = Real::FromBits48(0x81);  // exponent byte 81h, fraction 0
static_assert(kOne.ToDouble() == 1.0);

// The value of a binary operator over two numbers, for both runs; a step
// that leaves the range of values sets `pending`.
inline Real NumberOperator(std::uint8_t code, Real a, Real b, bool& pending) {
  switch (code) {
    case kPowerToken: return GuardedPower(a, b, pending);
    case kMultiplyToken: return GuardedMultiply(a, b, pending);
    case kDivideToken: return GuardedDivide(a, b, pending);
    case kAddToken: return GuardedAdd(a, b, pending);
    case kSubtractToken: return GuardedSubtract(a, b, pending);
    case kAndToken: return !a.IsZero() && !b.IsZero() ? kOne : Real();
    case kOrToken: return !a.IsZero() || !b.IsZero() ? kOne : Real();
    default: return Holds(code, real::Compare(a, b)) ? kOne : Real();
  }
}

// The target of a stored reference: flags byte, then three coordinates.
// The address is written as one 4-byte and one 2-byte word, the sizes it is
// read back in when it is passed on by value, so the read does not wait for
// three separate 2-byte writes to drain.
inline CellAddress ResolveToken(const std::uint8_t* p, const CellAddress& own) {
  const int flags = p[0];
  const int a1 = model::ResolveCoordinate(ReadInt16(p + 1), own.axis1, (flags & 1) != 0);
  const int a2 = model::ResolveCoordinate(ReadInt16(p + 3), own.axis2, (flags & 2) != 0);
  const int a3 = model::ResolveCoordinate(ReadInt16(p + 5), own.axis3, (flags & 4) != 0);
  const std::uint32_t low = static_cast<std::uint16_t>(a1) | (std::uint32_t{static_cast<std::uint16_t>(a2)} << 16);
  const auto high = static_cast<std::uint16_t>(a3);
  CellAddress target;
  static_assert(sizeof target == sizeof low + sizeof high && std::is_trivially_copyable_v<CellAddress>);
  std::memcpy(static_cast<void*>(&target), &low, sizeof low);
  std::memcpy(reinterpret_cast<std::uint8_t*>(&target) + sizeof low, &high, sizeof high);
  return target;
}

}  // namespace

DateTime SystemClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = std::min(local.tm_sec, 59);
  return t;
}

StackEntry& Evaluator::PopUnusual() {
  if (top_ <= 0) {
    // Only a damaged stream pops more than it pushed.
    damaged_ = true;
    StackEntry& none = stack_[0];
    none.number = Real();
    none.is_string = false;
    none.text.clear();
    none.error = true;
    none.producer = 0;
    return none;
  }
  // A block where a scalar is wanted: drop the other corner too.
  StackEntry& e = stack_[static_cast<std::size_t>(top_--)];
  if (top_ > 0 && stack_[static_cast<std::size_t>(top_)].producer == kBlockToken) --top_;
  e.error = true;
  e.number = Real();
  return e;
}

bool Evaluator::PopBlock(CellAddress& first, CellAddress& last) {
  if (top_ >= 2 && stack_[static_cast<std::size_t>(top_)].producer == kBlockToken &&
      stack_[static_cast<std::size_t>(top_ - 1)].producer == kBlockToken) {
    const CellAddress b = stack_[static_cast<std::size_t>(top_)].corner;
    const CellAddress a = stack_[static_cast<std::size_t>(top_ - 1)].corner;
    top_ -= 2;
    for (int axis = 0; axis < 3; ++axis) {
      SetCoord(first, axis, std::min(Coord(a, axis), Coord(b, axis)));
      SetCoord(last, axis, std::max(Coord(a, axis), Coord(b, axis)));
    }
    return true;
  }
  Pop();
  first = last = CellAddress{};
  pending_ = true;
  return false;
}

StackEntry& Evaluator::StackFull() {
  // Only a damaged stream can hold this many pending values: the value is
  // dropped and the result becomes an error.
  damaged_ = true;
  return stack_[0];
}

void Evaluator::PushString(std::string_view s) {
  StackEntry& e = PushSlot();
  e.number = Real();
  e.is_string = true;
  e.text.assign(s.data(), std::min(s.size(), kMaxString));
  e.producer = kStringToken;
}

const std::uint8_t* Evaluator::CellAtThroughSheet(const CellAddress& address) {
  static const std::uint8_t kEmpty[kRecordFixedSize] = {};
  if (!IsValidAddress(address)) return kEmpty;
  return sheet_.FindCell(address);
}

void Evaluator::PushCellValue(const CellAddress& address) {
  const std::uint8_t* r = CellAt(address);
  switch (r[kRecordKind]) {
    case kTextKind: {
      const std::string_view label = RecordText(r);
      PushString(label.empty() ? label : label.substr(1));
      break;
    }
    case kTextFormulaKind:
      PushString(RecordText(r));
      break;
    case kErrorKind:
      PushError();
      break;
    default:
      PushNumber(RecordValue(r));
      break;
  }
}

void Evaluator::ResetAccumulators() {
  accumulators_.sum = Real();
  accumulators_.count = Real();
  accumulators_.minimum = Limit1E37();
  accumulators_.maximum = LimitMinus1E37();
  accumulators_.squares = Real();
}

model::Block Evaluator::WalkedBlock(const CellAddress& first, const CellAddress& last) {
  model::Block block{first, last};
  for (int axis = 0; axis < 3; ++axis) {
    SetCoord(block.first, axis, std::clamp(Coord(first, axis), 0, kMaxCoordinate));
    SetCoord(block.last, axis, std::clamp(Coord(last, axis), 0, kMaxCoordinate));
  }
  return block;
}

void Evaluator::WalkBlock(const CellAddress& first, const CellAddress& last,
                          std::uint8_t operation, CellVisitor visit) {
  const model::Block block = WalkedBlock(first, last);
  const CellAddress& a = block.first;
  const CellAddress& b = block.last;
  const bool counts_errors = operation != 201;  // COUNT ignores ERROR cells
  sheet_.WalkBlock(a, b, [&](const CellAddress& at, const std::uint8_t* record) {
    if (counts_errors && record[kRecordKind] == kErrorKind) block_error_ = true;
    visit(at, record);
  });
}

void Evaluator::BinaryOperator(std::uint8_t code) {
  StackEntry& r = Pop();
  StackEntry& l = Pop();
  if (l.is_string != r.is_string) pending_ = true;
  if (r.is_string && code == kAddToken) {
    scratch_.assign(l.text);
    scratch_.append(r.text);
    return PushString(scratch_);
  }
  if (r.is_string && code >= kEqualToken && code <= kGreaterToken) {
    return PushBool(Holds(code, CompareIgnoringCase(l.text, r.text)));
  }
  PushNumber(NumberOperator(code, l.number, r.number, pending_));
}

int Evaluator::RunNumeric(const std::uint8_t* stream, int length) {
  // The same steps as the general run below, for the tokens whose operands
  // and results are numbers: a push copies the pending mark into the entry
  // and clears it, a pop ORs the entry's mark into it. The first token that
  // needs more (a string, a block, a function, a cell holding text, a stack
  // that would run empty or full, a damaged token) ends this run before
  // that token.
  int top = 0;
  bool pending = pending_;
  int at = 0;
  const auto push = [&](Real v) {
    ++top;
    numbers_[static_cast<std::size_t>(top)] = v;
    number_marks_[static_cast<std::size_t>(top)] = pending;
    pending = false;
  };
  const auto pop = [&]() {
    pending = pending || number_marks_[static_cast<std::size_t>(top)];
    return numbers_[static_cast<std::size_t>(top--)];
  };
  while (at < length) {
    const std::uint8_t* t = stream + at;
    const int size = TokenSize(t, length - at);
    if (size == 0) break;
    const std::uint8_t code = t[0];
    const int pops = code >= kPowerToken && code <= kLastOperator ? 2
                     : code == kNotToken || code == kMinusToken  ? 1
                                                                 : 0;
    if (top < pops || top - pops >= kValueStackSize) break;
    if (code == kNumberToken) {
      push(LoadReal(t + 1));
    } else if (code == kCellToken) {
      const std::uint8_t* r = CellAt(ResolveToken(t + 1, own_));
      const std::uint8_t kind = r[kRecordKind];
      if (kind == kTextKind || kind == kTextFormulaKind) break;
      if (kind == kErrorKind) {
        pending = true;
        push(Real());
      } else {
        push(RecordValue(r));
      }
    } else if (code == kSubstituteToken) {
      push(substitution_);
    } else if (code == kParenToken || code == kPlusToken) {
    } else if (code == kNotToken) {
      push(pop().IsZero() ? kOne : Real());
    } else if (code == kMinusToken) {
      push(-pop());
    } else if (pops == 2) {
      const Real b = pop();
      const Real a = pop();
      push(NumberOperator(code, a, b, pending));
    } else {
      break;
    }
    at += size;
  }
  for (int i = 1; i <= top; ++i) {
    StackEntry& e = stack_[static_cast<std::size_t>(i)];
    e.number = numbers_[static_cast<std::size_t>(i)];
    e.error = number_marks_[static_cast<std::size_t>(i)];
    e.is_string = false;
    e.text.clear();
    e.producer = kNumberToken;
  }
  top_ = top;
  pending_ = pending;
  return at;
}

void Evaluator::Run(const std::uint8_t* stream, int length) {
  int at = fast_paths_ ? RunNumeric(stream, length) : 0;
  while (at < length && !damaged_) {
    const std::uint8_t* t = stream + at;
    const int size = TokenSize(t, length - at);
    if (size == 0) {
      damaged_ = true;
      return;
    }
    at += size;
    const std::uint8_t code = t[0];
    switch (code) {
      case kNumberToken:
        PushNumber(LoadReal(t + 1));
        break;
      case kCellToken: {
        PushCellValue(ResolveToken(t + 1, own_));
        break;
      }
      case kBlockToken:
        for (int c = 0; c < 2; ++c) {
          StackEntry& e = PushSlot();
          e.corner = ResolveToken(t + 1 + 7 * c, own_);
          e.number = Real();
          e.is_string = false;
          e.text.clear();
          e.producer = kBlockToken;
        }
        break;
      case kStringToken:
        PushString(std::string_view(reinterpret_cast<const char*>(t + 2), t[1]));
        break;
      case kSubstituteToken:
        PushNumber(substitution_);
        break;
      case kParenToken:
      case kPlusToken:
        break;
      case kNotToken:
        PushBool(Pop().number.IsZero());
        break;
      case kMinusToken:
        PushNumber(-Pop().number);
        break;
      default:
        if (code <= kLastOperator) {
          BinaryOperator(code);
          break;
        }
        const FunctionInfo* f = FindFunction(code);
        if (f == nullptr || f->handler == nullptr) {
          damaged_ = true;
          return;
        }
        f->handler(*this, code >= kFirstArgFunction ? t[1] : 0);
        break;
    }
  }
}

std::uint8_t* Evaluator::Evaluate(std::uint8_t* record, const CellAddress& own,
                                  EvaluationMode mode, std::size_t buffer_size) {
  own_ = own;
  pending_ = false;
  damaged_ = false;
  block_error_ = false;
  sum_overflow_ = false;
  spread_overflow_ = false;
  top_ = 0;
  record[kRecordKind] = kFormulaKind;
  const int length = AreaLength(record) - kHeaderSize;
  // In expanded memory looking cells up may map another page over the
  // record: the tokens then run from a copy, and the record is found again.
  const bool may_move = mode == EvaluationMode::kInPlace && sheet_.RecordsMayMove();
  const std::uint8_t* stream = Area(record) + kHeaderSize;
  if (may_move && length > 0) {
    std::memcpy(tokens_.data(), stream, static_cast<std::size_t>(length));
    stream = tokens_.data();
  }
  if (length > 0) {
    Run(stream, length);
  } else {
    damaged_ = true;
  }
  if (may_move && IsValidAddress(own)) {
    // Find the cell's record again, wherever the store now has it mapped.
    auto* found = const_cast<std::uint8_t*>(sheet_.FindCell(own));
    if (model::IsFormulaKind(found[kRecordKind])) record = found;
  }
  StoreResult(record, mode, buffer_size);
  return record;
}

void Evaluator::StoreResult(std::uint8_t*& record, EvaluationMode mode, std::size_t buffer_size) {
  if (mode == EvaluationMode::kInPlace && lookups_.Active()) lookups_.Changed(own_);
  StackEntry& result = stack_[1];
  // A sound stream leaves exactly one value; anything else was damaged.
  if (damaged_ || top_ != 1) {
    result.number = Real();
    result.is_string = false;
    result.text.clear();
    result.error = true;
  }
  record[kRecordKind] = result.error ? kErrorKind : kFormulaKind;
  SetRecordValue(record, result.number);
  std::string_view text;
  if (result.is_string) {
    record[kRecordKind] = kTextFormulaKind;
    text = result.text;
  }
  const int area_length = AreaLength(record);
  const std::size_t text_at = static_cast<std::size_t>(kRecordArea + area_length);
  if (mode == EvaluationMode::kInBuffer) {
    const std::size_t room = buffer_size > text_at + 1 ? buffer_size - text_at - 1 : 0;
    if (text.size() > room) text = text.substr(0, room);
    record[text_at] = static_cast<std::uint8_t>(text.size());
    if (!text.empty()) std::memcpy(record + text_at + 1, text.data(), text.size());
    return;
  }
  if (record[text_at] == text.size()) {
    // Same size: the record is rewritten where it lies.
    if (!text.empty()) std::memcpy(record + text_at + 1, text.data(), text.size());
    return;
  }
  // A new size: store a rewritten copy, keeping the chain position.
  rewrite_.assign(record, record + text_at);
  rewrite_.push_back(static_cast<std::uint8_t>(text.size()));
  rewrite_.insert(rewrite_.end(), text.begin(), text.end());
  if (sheet_.StoreRewritten(own_, rewrite_.data())) {
    record = const_cast<std::uint8_t*>(sheet_.FindCell(own_));
  } else {
    record[kRecordKind] = kTextFormulaKind;  // keeps its previous result text
  }
}

}  // namespace formula
