#include "frame/modules/exchange/lotus_formula_writer.h"

#include <cmath>
#include <cstring>

#include "formula/function_table.h"
#include "formula/tokens.h"
#include "frame/modules/exchange/lotus_functions.h"
#include "model/cell_record.h"
#include "real/real.h"

namespace exchange {
namespace {

// Where each operand written so far starts in the code; whether it is a
// constant (the 0 of a page offset that one page may drop, a count that
// 1-2-3 takes from 0), and where its "+1" starts when it is X+1.
struct Operand {
  Operand() = default;
  explicit Operand(std::size_t s, bool c = false, double v = 0) : start(s), constant(c), value(v) {}

  std::size_t start = 0;
  bool constant = false;
  double value = 0;
  std::size_t plus_one_at = kNoPlusOne;
  static constexpr std::size_t kNoPlusOne = static_cast<std::size_t>(-1);
};

// A number constant: a 16-bit integer where it is one, else a double.
void AppendConstant(std::vector<std::uint8_t>& code, double v) {
  const std::size_t at = code.size();
  if (std::trunc(v) == v && v >= -32768 && v <= 32767) {
    code.resize(at + 3);
    code[at] = kLotusInteger;
    PutU16(code.data() + at + 1, static_cast<std::uint16_t>(static_cast<int>(v)));
  } else {
    code.resize(at + 9);
    code[at] = kLotusConstant;
    PutDouble(code.data() + at + 1, v);
  }
}

class CodeWriter {
 public:
  CodeWriter(model::CellAddress own, const LotusExportPlace& place)
      : own_(own), place_(place), axes_(model::AxesOf(place.view)) {}

  LotusCodeResult Run(const std::uint8_t* tokens, int length);

 private:
  bool Fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }
  void U8(std::uint8_t v) { code_.push_back(v); }
  void U16(std::uint16_t v) {
    code_.push_back(static_cast<std::uint8_t>(v & 0xFF));
    code_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  bool Step(const std::uint8_t* token);
  bool Number(real::Real value);
  // Makes the argument at `arg` count from 0: X+1 loses its "+1", a whole
  // constant k becomes k-1, anything else gets "-1".
  void CountFromZero(std::vector<Operand>::iterator arg, std::size_t end);
  bool Corner(const std::uint8_t* flags_and_address);
  bool String(const std::uint8_t* token);
  bool Operator(std::uint8_t token);
  bool Function(std::uint8_t code, int count);
  bool Release(LotusRelease release, std::string_view what) {
    if (ReleaseOf(place_.type) >= release) return true;
    return Fail(std::string(what) + " cannot be written to a WKS file");
  }

  model::CellAddress own_;
  const LotusExportPlace& place_;
  const model::ViewAxes& axes_;
  std::vector<std::uint8_t> code_;
  std::vector<Operand> stack_;
  std::string problem_;
};

LotusCodeResult CodeWriter::Run(const std::uint8_t* tokens, int length) {
  int at = 0;
  while (at < length && problem_.empty()) {
    const int size = formula::TokenSize(tokens + at, length - at);
    if (size == 0) {
      Fail("damaged formula");
      break;
    }
    Step(tokens + at);
    at += size;
  }
  if (problem_.empty() && stack_.size() != 1) Fail("damaged formula");
  LotusCodeResult result;
  if (!problem_.empty()) {
    result.problem = problem_;
    return result;
  }
  U8(kLotusEnd);
  result.translated = true;
  result.code = std::move(code_);
  return result;
}

bool CodeWriter::Step(const std::uint8_t* token) {
  const std::uint8_t code = token[0];
  switch (code) {
    case formula::kNumberToken:
      return Number(real::Real::FromBytes(token + 1));
    case formula::kCellToken:
      stack_.push_back(Operand(code_.size()));
      U8(kLotusCell);
      return Corner(token + 1);
    case formula::kBlockToken:
      stack_.push_back(Operand(code_.size()));
      U8(kLotusRange);
      return Corner(token + 1) && Corner(token + 8);
    case formula::kStringToken:
      return String(token);
    case formula::kSubstituteToken:
      return Fail("the substitution value # has no counterpart in 1-2-3");
    case formula::kParenToken:
      if (stack_.empty()) return Fail("damaged formula");
      stack_.back().plus_one_at = Operand::kNoPlusOne;  // the "+1" is no longer last
      U8(kLotusParentheses);
      return true;
    default:
      break;
  }
  if (code >= formula::kFirstOperator && code <= formula::kLastOperator) return Operator(code);
  if (code >= formula::kFirstFunction && code < formula::kFirstArgFunction) return Function(code, 0);
  return Function(code, token[1]);
}

bool CodeWriter::Number(real::Real value) {
  const double v = value.ToDouble();
  stack_.push_back(Operand(code_.size(), true, v));
  AppendConstant(code_, v);
  return true;
}

// One cell or range corner: reference flags and three stored coordinates.
bool CodeWriter::Corner(const std::uint8_t* p) {
  const model::AbsoluteFlags flags = p[0];
  const model::CellAddress stored = model::ReadAddressBytes(p + 1);
  const model::CellAddress target = model::ResolveAddress(stored, own_, flags);
  if (target.Get(axes_.page) != place_.origin.Get(axes_.page)) return Fail("refers to another page");
  const auto word = [&](int axis, int limit, std::uint16_t& out) {
    const int value = target.Get(axis) - place_.origin.Get(axis);
    if (value < 0 || value >= limit) return false;
    out = (flags & model::AbsoluteBit(axis)) != 0 ? static_cast<std::uint16_t>(value)
                                                   : RelativeWord(target.Get(axis) - own_.Get(axis));
    return true;
  };
  std::uint16_t column = 0;
  std::uint16_t row = 0;
  if (!word(axes_.column, kLotusColumns, column) || !word(axes_.row, kLotusRows, row)) {
    return Fail("refers to a cell outside the 1-2-3 sheet");
  }
  U16(column);
  U16(row);
  return true;
}

bool CodeWriter::String(const std::uint8_t* token) {
  if (!Release(LotusRelease::kSecond, "a string constant")) return false;
  const std::uint8_t length = token[1];
  if (std::memchr(token + 2, 0, length) != nullptr) return Fail("a string constant with a NUL character");
  stack_.push_back(Operand(code_.size()));
  U8(kLotusString);
  code_.insert(code_.end(), token + 2, token + 2 + length);
  U8(0);
  return true;
}

bool CodeWriter::Operator(std::uint8_t token) {
  const LotusOperator* op = OperatorByToken(token);
  if (op == nullptr) return Fail("an operator without counterpart");
  const std::size_t operands = op->prefix ? 1 : 2;
  if (stack_.size() < operands) return Fail("damaged formula");
  if (!Release(op->release, "this operator")) return false;
  U8(op->opcode);
  Operand result{stack_[stack_.size() - operands].start};
  const Operand& right = stack_.back();
  if (token == formula::kAddToken && right.constant && right.value == 1) result.plus_one_at = right.start;
  stack_.resize(stack_.size() - operands);
  stack_.push_back(result);
  return true;
}

bool CodeWriter::Function(std::uint8_t code, int count) {
  const formula::FunctionInfo* ours = formula::FindFunction(code);
  const std::string name = ours != nullptr && !ours->name.empty() ? "@" + std::string(ours->name) : "a function";
  const LotusFunction* f = FunctionByCode(code);
  if (f == nullptr) return Fail(name + " has no counterpart in 1-2-3");
  if (!Release(f->release, name)) return false;
  if (f->front_view_only && place_.view != model::View::Front) {
    return Fail(name + " reads rows and columns as 1-2-3 does only in the front view");
  }
  if (static_cast<std::size_t>(count) > stack_.size()) return Fail("damaged formula");
  auto args = stack_.end() - count;
  switch (f->change) {
    case ArgumentChange::kPageOffset:
      if (count < 1 || !stack_.back().constant || stack_.back().value != 0) return Fail(name + " with a page offset");
      code_.resize(stack_.back().start);
      --count;
      break;
    case ArgumentChange::kFirstFromZero:
    case ArgumentChange::kSecondFromZero: {
      const int shifted = f->change == ArgumentChange::kFirstFromZero ? 0 : 1;
      if (count <= shifted) return Fail("damaged formula");
      CountFromZero(args + shifted, shifted + 1 < count ? args[shifted + 1].start : code_.size());
      break;
    }
    case ArgumentChange::kNone:
      break;
  }
  if (f->arguments >= 0 && count != f->arguments) return Fail("damaged formula");
  const Operand result{count > 0 ? args->start : code_.size()};
  stack_.erase(args, stack_.end());
  stack_.push_back(result);
  U8(f->opcode);
  if (f->arguments < 0) U8(static_cast<std::uint8_t>(count));
  return true;
}

void CodeWriter::CountFromZero(std::vector<Operand>::iterator arg, std::size_t end) {
  const auto at = [this](std::size_t offset) { return code_.begin() + static_cast<std::ptrdiff_t>(offset); };
  std::vector<std::uint8_t> replaced;
  if (arg->plus_one_at != Operand::kNoPlusOne) {
    replaced.assign(at(arg->start), at(arg->plus_one_at));
  } else if (arg->constant && std::trunc(arg->value) == arg->value && arg->value >= 1) {
    AppendConstant(replaced, arg->value - 1);
  } else {
    std::vector<std::uint8_t> minus_one;
    AppendConstant(minus_one, 1);
    minus_one.push_back(OperatorByToken(formula::kSubtractToken)->opcode);
    code_.insert(at(end), minus_one.begin(), minus_one.end());
    return;
  }
  code_.erase(at(arg->start), at(end));
  code_.insert(at(arg->start), replaced.begin(), replaced.end());
}

}  // namespace

LotusCodeResult LotusFormulaCode(const std::uint8_t* record, model::CellAddress own, const LotusExportPlace& place) {
  return CodeWriter(own, place).Run(model::TokenArea(record), static_cast<int>(model::TokenLength(record)));
}

}  // namespace exchange
