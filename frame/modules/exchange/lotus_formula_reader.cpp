#include "frame/modules/exchange/lotus_formula_reader.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "formula/compiler.h"
#include "formula/function_table.h"
#include "formula/tokens.h"
#include "frame/modules/exchange/lotus_functions.h"
#include "frame/modules/exchange/lotus_records.h"
#include "real/real.h"
#include "real/real_text.h"

namespace exchange {
namespace {

// Precedence of an operand's outermost operation; an operand that is a
// number, reference, string, function call or parenthesised text binds
// tighter than every operator.
constexpr int kAtom = 100;

// The largest constant our compiler takes.
constexpr double kLargestConstant = 9.999999999997e36;

struct Operand {
  Operand() = default;
  Operand(std::string t, int p, bool b, int n) : text(std::move(t)), precedence(p), block(b), bytes(n) {}

  std::string text;
  int precedence = kAtom;
  bool block = false;
  int bytes = 0;  // of the tokens our compiler will make of the text
  // A whole number written as a constant, and the text of X for an operand
  // X-1: counting such an argument from 1 instead of 0 needs no "+1".
  bool whole_constant = false;
  double constant = 0;
  std::string less_one_text;
  int less_one_precedence = 0;
  int less_one_bytes = 0;
};

// Our token sizes, to refuse a formula whose tokens would not fit a cell
// before the compiler does.
constexpr int kNumberBytes = formula::kNumberTokenSize;
constexpr int kOperatorBytes = 1;
constexpr int kParenBytes = 1;
constexpr int kFunctionBytes = 2;
// The compiler stops a formula whose tokens pass this many bytes.
constexpr int kTokenLimit = formula::kLengthCheckLimit - formula::kHeaderSize;

class Translator {
 public:
  Translator(std::span<const std::uint8_t> code, const LotusFormulaContext& context)
      : code_(code), context_(context) {}

  LotusFormulaResult Run();

 private:
  bool Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }
  bool Need(std::size_t bytes) {
    return at_ + bytes <= code_.size() ? true : Fail("damaged formula code (it ends too early)");
  }
  bool Push(Operand operand) {
    if (operand.text.size() > formula::kMaxEntryLength || operand.bytes > kTokenLimit) {
      return Fail("formula too long for a cell");
    }
    stack_.push_back(std::move(operand));
    return true;
  }
  bool PopValues(std::size_t count, std::vector<Operand>& args);

  bool Step(std::uint8_t opcode);
  bool Constant(double value);
  bool Reference(std::uint16_t column_word, std::uint16_t row_word, std::string& text);
  bool StringConstant();
  bool Prefix(std::uint8_t token);
  bool Binary(std::uint8_t token);
  bool Function(const LotusFunction& f);

  std::span<const std::uint8_t> code_;
  const LotusFormulaContext& context_;
  std::size_t at_ = 0;
  std::vector<Operand> stack_;
  std::string problem_;
};

std::string Wrap(const Operand& o, bool parenthesise) { return parenthesise ? "(" + o.text + ")" : o.text; }
int WrapBytes(const Operand& o, bool parenthesise) { return o.bytes + (parenthesise ? kParenBytes : 0); }

Operand PlusOne(const Operand& o) {
  if (o.whole_constant && o.constant >= 0) return Operand{NumberText(o.constant + 1), kAtom, false, kNumberBytes};
  if (!o.less_one_text.empty()) return Operand{o.less_one_text, o.less_one_precedence, false, o.less_one_bytes};
  const int p = formula::Operator(formula::kAddToken).precedence;
  const bool wrap = o.precedence < p;
  return Operand{Wrap(o, wrap) + "+1", p, false, WrapBytes(o, wrap) + kNumberBytes + kOperatorBytes};
}

LotusFormulaResult Translator::Run() {
  while (problem_.empty()) {
    if (!Need(1)) break;
    const std::uint8_t opcode = code_[at_++];
    if (opcode == kLotusEnd) {
      if (stack_.size() != 1) {
        Fail("damaged formula code (operands and operators do not match)");
      } else if (stack_.back().block) {
        Fail("a range used as a value");
      }
      break;
    }
    Step(opcode);
  }
  LotusFormulaResult result;
  if (!problem_.empty()) {
    result.problem = problem_;
    return result;
  }
  result.text = "=" + stack_.back().text;
  if (result.text.size() > formula::kMaxEntryLength) {
    result.problem = "formula too long for a cell";
    return result;
  }
  result.translated = true;
  return result;
}

bool Translator::Step(std::uint8_t opcode) {
  switch (opcode) {
    case kLotusConstant:
      if (!Need(8)) return false;
      at_ += 8;
      return Constant(ReadDouble(code_.data() + at_ - 8));
    case kLotusInteger:
      if (!Need(2)) return false;
      at_ += 2;
      return Constant(ReadS16(code_.data() + at_ - 2));
    case kLotusCell: {
      if (!Need(4)) return false;
      Operand o;
      o.bytes = formula::kCellTokenSize;
      if (!Reference(ReadU16(code_.data() + at_), ReadU16(code_.data() + at_ + 2), o.text)) return false;
      at_ += 4;
      return Push(std::move(o));
    }
    case kLotusRange: {
      if (!Need(8)) return false;
      Operand o;
      o.bytes = formula::kBlockTokenSize;
      std::string last;
      if (!Reference(ReadU16(code_.data() + at_), ReadU16(code_.data() + at_ + 2), o.text) ||
          !Reference(ReadU16(code_.data() + at_ + 4), ReadU16(code_.data() + at_ + 6), last)) {
        return false;
      }
      at_ += 8;
      o.text += ".." + last;
      o.block = true;
      return Push(std::move(o));
    }
    case kLotusParentheses: {
      std::vector<Operand> args;
      if (!PopValues(1, args)) return false;
      if (args[0].block) return Fail("a range in parentheses");
      return Push(Operand{Wrap(args[0], true), kAtom, false, WrapBytes(args[0], true)});
    }
    case kLotusString:
      return StringConstant();
    default:
      break;
  }
  if (const LotusOperator* op = OperatorByOpcode(opcode)) {
    return op->prefix ? Prefix(op->token) : Binary(op->token);
  }
  const LotusFunction* f = FunctionByOpcode(opcode);
  if (f == nullptr) {
    char text[48];
    std::snprintf(text, sizeof text, "unknown formula code %02Xh", opcode);
    return Fail(text);
  }
  if (f->code == 0) return Fail(std::string(f->name) + " has no counterpart here");
  if (f->front_view_only && !context_.front_view) {
    return Fail(std::string(f->name) + " reads rows and columns as only the front view shows them");
  }
  return Function(*f);
}

bool Translator::Constant(double value) {
  const LotusValueKind kind = ClassifyDouble(value);
  if (kind != LotusValueKind::kNumber) return Fail("constant that is not a number");
  if (std::fabs(value) > kLargestConstant) return Fail("constant too large for a formula");
  const double rounded = real::Real::FromDouble(value).ToDouble();
  Operand o{NumberText(rounded), kAtom, false, kNumberBytes};
  if (o.text.front() == '-') {
    o.precedence = formula::Operator(formula::kMinusToken).prefix_precedence;
    o.bytes += kOperatorBytes;
  }
  o.whole_constant = std::trunc(rounded) == rounded;
  o.constant = rounded;
  return Push(std::move(o));
}

// A column or row word resolved against the formula's own cell; relative
// offsets wrap round the sheet as 1-2-3 wraps them.
int Resolve(std::uint16_t word, int own, int size, bool& absolute) {
  absolute = (word & kRelativeBit) == 0;
  if (absolute) return word;
  const int target = (own + RelativeOffset(word)) % size;
  return target < 0 ? target + size : target;
}

bool Translator::Reference(std::uint16_t column_word, std::uint16_t row_word, std::string& text) {
  bool absolute_column = false;
  bool absolute_row = false;
  const LotusCell target{Resolve(column_word, context_.own.column, kLotusColumns, absolute_column),
                         Resolve(row_word, context_.own.row, kLotusRows, absolute_row)};
  if (target.column >= kLotusColumns || target.row >= kLotusRows) {
    return Fail("damaged formula code (a reference past the last column or row)");
  }
  text = context_.reference_text(target, absolute_column, absolute_row);
  return text.empty() ? Fail("refers to a cell outside the worksheet") : true;
}

bool Translator::StringConstant() {
  std::string text = "\"";
  while (true) {
    if (!Need(1)) return false;
    const char c = static_cast<char>(code_[at_++]);
    if (c == 0) break;
    if (c == '"') return Fail("string constant with a double quote");
    // A formula's text is one line: a line end cannot stand in a string.
    if (c == '\r' || c == '\n') return Fail("string constant with a line end");
    text += c;
  }
  text += '"';
  const int bytes = static_cast<int>(text.size());  // code, length, characters
  return Push(Operand{std::move(text), kAtom, false, bytes});
}

bool Translator::PopValues(std::size_t count, std::vector<Operand>& args) {
  if (stack_.size() < count) return Fail("damaged formula code (an operator without its operands)");
  args.assign(std::make_move_iterator(stack_.end() - static_cast<std::ptrdiff_t>(count)),
              std::make_move_iterator(stack_.end()));
  stack_.resize(stack_.size() - count);
  return true;
}

bool Translator::Prefix(std::uint8_t token) {
  std::vector<Operand> args;
  if (!PopValues(1, args)) return false;
  if (args[0].block) return Fail("a range used as a value");
  const int p = formula::Operator(token).prefix_precedence;
  const bool wrap = args[0].precedence <= p;
  return Push(Operand{formula::Operator(token).text + Wrap(args[0], wrap), p, false, WrapBytes(args[0], wrap) + kOperatorBytes});
}

bool Translator::Binary(std::uint8_t token) {
  std::vector<Operand> args;
  if (!PopValues(2, args)) return false;
  if (args[0].block || args[1].block) return Fail("a range used as a value");
  // Equal precedence groups from the left: only the right operand needs
  // parentheses then.
  const int p = formula::Operator(token).precedence;
  const bool wrap_left = args[0].precedence < p;
  const bool wrap_right = args[1].precedence <= p;
  Operand o{Wrap(args[0], wrap_left) + formula::Operator(token).text + Wrap(args[1], wrap_right), p, false,
            WrapBytes(args[0], wrap_left) + WrapBytes(args[1], wrap_right) + kOperatorBytes};
  if (token == formula::kSubtractToken && args[1].whole_constant && args[1].constant == 1) {
    o.less_one_text = args[0].text;
    o.less_one_precedence = args[0].precedence;
    o.less_one_bytes = args[0].bytes;
  }
  return Push(std::move(o));
}

bool Translator::Function(const LotusFunction& f) {
  std::size_t count = 0;
  if (f.arguments < 0) {
    if (!Need(1)) return false;
    count = code_[at_++];
    if (count == 0) return Fail("damaged formula code (a function with no arguments)");
  } else {
    count = static_cast<std::size_t>(f.arguments);
  }
  std::vector<Operand> args;
  if (!PopValues(count, args)) return false;
  for (const Operand& a : args) {
    if (a.block && !formula::TakesBlock(f.code)) return Fail(std::string(f.name) + " given a range");
  }
  switch (f.change) {
    case ArgumentChange::kFirstFromZero: args[0] = PlusOne(args[0]); break;
    case ArgumentChange::kSecondFromZero: args[1] = PlusOne(args[1]); break;
    case ArgumentChange::kPageOffset: args.push_back(Operand{"0", kAtom, false, kNumberBytes}); break;
    case ArgumentChange::kNone: break;
  }
  std::string text = "@" + std::string(formula::FindFunction(f.code)->name);
  int bytes = args.empty() ? kOperatorBytes : kFunctionBytes;
  for (const Operand& a : args) bytes += a.bytes;
  if (!args.empty()) {
    text += '(';
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (i > 0) text += ',';
      text += args[i].text;
    }
    text += ')';
  }
  return Push(Operand{std::move(text), kAtom, false, bytes});
}

}  // namespace

std::string NumberText(double value) {
  const real::Real target = real::Real::FromDouble(value);
  char text[40];
  if (target.IsZero()) return "0";
  if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    real::Real read;
    if (real::ReadReal(text, read) == 0 && read.Bits48() == target.Bits48()) break;
  }
  return text;
}

LotusFormulaResult LotusFormulaText(std::span<const std::uint8_t> code, const LotusFormulaContext& context) {
  return Translator(code, context).Run();
}

}  // namespace exchange
