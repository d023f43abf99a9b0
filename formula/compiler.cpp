#include "formula/compiler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "formula/function_table.h"
#include "formula/guarded.h"
#include "formula/record_view.h"
#include "formula/tokens.h"
#include "real/real.h"
#include "real/real_text.h"

namespace formula {
namespace {

// Parse-stack symbols besides operand 0, operators and function codes.
enum Symbol : std::uint8_t {
  kOperand = 0,
  kBlockOperand = 3,
  kSeparator = 10,
  kOpen = 11,
  kClose = 12,
  kStart = 13,
  kEnd = 14,
  kNoSymbol = 255,  // below the bottom of the stack
};

constexpr char kEndOfText = '\r';

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOperatorSymbol(int s) { return s >= kFirstOperator && s <= kLastOperator; }
bool IsArgFunction(int s) { return s >= kFirstArgFunction && s <= kLastFunction; }

// Precedence of a symbol arriving on top of the stack: the separator,
// parentheses and the end have 0 and so reduce every pending operator.
int IncomingPrecedence(int s) {
  if (s == kNotToken) return Operator(kNotToken).prefix_precedence;
  if (IsOperatorSymbol(s)) return Operator(static_cast<std::uint8_t>(s)).precedence;
  return 0;
}

class Compiler {
 public:
  // The entry is a length-prefixed string: at most 255 characters are read.
  Compiler(std::string_view text, const CellAddress& own, const CompileContext& context)
      : text_(text.substr(0, kMaxEntryLength)), own_(own), context_(context) {}

  // Returns the error position (0 on success); `area` holds the formula
  // area and `length_` its length on success.
  int Run();
  const std::uint8_t* area() const { return area_.data(); }
  int length() const { return length_; }

 private:
  char At(int position) const {
    return position >= 1 && position <= static_cast<int>(text_.size())
               ? text_[static_cast<std::size_t>(position - 1)]
               : kEndOfText;
  }
  void Advance() {
    ++position_;
    while (At(position_) == ' ') ++position_;
  }
  void Fail(int position) {
    if (error_ == 0) error_ = position < 1 ? 1 : position;
  }
  void Push(int symbol) {
    if (top_ + 1 >= kParseStackSize) {
      // Too deeply nested for the parse stack: the position is where the
      // nesting went too deep, and the user is told why.
      if (error_ == 0) too_deep_ = true;
      Fail(position_);
      return;
    }
    stack_[static_cast<std::size_t>(++top_)] = static_cast<std::uint8_t>(symbol);
  }
  int Sym(int depth) const {
    const int i = top_ - depth;
    return i >= 0 ? int{stack_[static_cast<std::size_t>(i)]} : int{kNoSymbol};
  }
  void Pop(int n) { top_ -= n; }
  void Emit(std::uint8_t byte) {
    if (length_ < static_cast<int>(area_.size())) area_[static_cast<std::size_t>(length_)] = byte;
    ++length_;
  }
  void Emit16(int value) {
    Emit(static_cast<std::uint8_t>(value & 0xFF));
    Emit(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  }

  void TokenStep();
  void ReadNumber();
  void ReadString();
  void ReadReferenceToken();
  void ReadFunction();
  bool ReduceOnce();
  bool Accept();
  void CheckBlockArgument(int function_code);

  std::string text_;
  CellAddress own_;
  const CompileContext& context_;
  int position_ = 1;
  int error_ = 0;
  bool accepted_ = false;
  bool too_deep_ = false;  // the error is the parse stack's depth
  std::array<std::uint8_t, kParseStackSize> stack_{};
  int top_ = -1;
  // Generous: a token step starts at most 250 bytes in and adds at most the
  // rest of a 255-character text; final reductions add a few bytes more.
  std::array<std::uint8_t, 1024> area_{};
  int length_ = kHeaderSize;
  int last_name_length_ = 0;  // last reference or function name read
};

int Compiler::Run() {
  Push(kStart);
  Advance();
  while (error_ == 0 && !accepted_) {
    TokenStep();
    if (error_ != 0) break;
    if (length_ > kLengthCheckLimit) {
      if (context_.report_error) context_.report_error(kFormulaTooLongError);
      return 1;
    }
    while (error_ == 0 && !accepted_ && ReduceOnce()) {
    }
    if (error_ == 0 && !accepted_ && Sym(0) == kEnd) Fail(position_);
  }
  if (error_ != 0 && too_deep_ && context_.report_error) context_.report_error(kFormulaTooDeepError);
  if (error_ != 0) return error_;
  if (length_ > kMaxAreaLength) {
    if (context_.report_error) context_.report_error(kFormulaTooLongError);
    return 1;
  }
  return 0;
}

void Compiler::TokenStep() {
  char c = Upper(At(position_));
  // A number may begin with the decimal separator.
  if (c == context_.separators.decimal && c != kEndOfText) return ReadNumber();
  if (c == context_.separators.argument) c = ',';
  if (c == kEndOfText) {
    Push(kEnd);
    return;
  }
  if (IsDigit(c)) return ReadNumber();
  if (c == '"') return ReadString();
  if (c == '$' || (c >= 'A' && c <= 'Z')) return ReadReferenceToken();
  if (c == '@') return ReadFunction();
  int symbol = -1;
  switch (c) {
    case '#':
      Emit(kSubstituteToken);
      Push(kOperand);
      Advance();
      return;
    case '&': symbol = kAndToken; break;
    case '(': symbol = kOpen; break;
    case ')': symbol = kClose; break;
    case '*': symbol = kMultiplyToken; break;
    case '+': symbol = kPlusToken; break;
    case ',': symbol = kSeparator; break;
    case '-': symbol = kMinusToken; break;
    case '/': symbol = kDivideToken; break;
    case '=': symbol = kEqualToken; break;
    case '^': symbol = kPowerToken; break;
    case '|': symbol = kOrToken; break;
    case '~': symbol = kNotToken; break;
    case '<':
      Advance();
      if (At(position_) == '>') {
        Push(kNotEqualToken);
        Advance();
      } else if (At(position_) == '=') {
        Push(kLessEqualToken);
        Advance();
      } else {
        Push(kLessToken);
      }
      return;
    case '>':
      Advance();
      if (At(position_) == '=') {
        Push(kGreaterEqualToken);
        Advance();
      } else {
        Push(kGreaterToken);
      }
      return;
    default:
      Fail(position_);
      return;
  }
  Push(symbol);
  Advance();
}

void Compiler::ReadNumber() {
  const int first = position_;
  auto advance_digits = [&] {
    while (IsDigit(At(position_))) Advance();
  };
  advance_digits();
  if (At(position_) == context_.separators.decimal) {
    Advance();
    advance_digits();
  }
  if (At(position_) == 'E' || At(position_) == 'e') {
    Advance();
    Advance();
    advance_digits();
  }
  // The characters from the first one to the current one; spaces skipped
  // after the last character belong to the gap before the next token. The
  // number is read with "." as its separator, and with a "0" before a
  // leading separator; error positions still count the typed characters.
  const auto begin = static_cast<std::size_t>(first - 1);
  auto end = std::min(static_cast<std::size_t>(position_ - 1), text_.size());
  while (end > begin && text_[end - 1] == ' ') --end;
  std::string digits = text_.substr(begin, end - begin);
  for (char& ch : digits) {
    if (ch == context_.separators.decimal) ch = '.';
  }
  const int added = digits.starts_with('.') ? 1 : 0;
  if (added != 0) digits.insert(0, 1, '0');
  real::Real value;
  const int failed = real::ReadReal(digits, value);
  if (failed != 0) return Fail(first + std::max(failed - 1 - added, 0));
  if (real::Compare(value, Limit1E37()) > 0) return Fail(first);
  Emit(kNumberToken);
  std::uint8_t bytes[6];
  value.ToBytes(bytes);
  for (std::uint8_t b : bytes) Emit(b);
  Push(kOperand);
}

void Compiler::ReadString() {
  const int open = position_;
  do {
    Advance();
  } while (At(position_) != '"' && At(position_) != kEndOfText);
  const auto begin = static_cast<std::size_t>(open);  // 0-based index after the quote
  const auto end = std::min(static_cast<std::size_t>(position_ - 1), text_.size());
  const std::string_view s = std::string_view(text_).substr(begin, end - begin);
  Emit(kStringToken);
  Emit(static_cast<std::uint8_t>(s.size()));
  for (char ch : s) Emit(static_cast<std::uint8_t>(ch));
  Push(kOperand);
  // Past the closing quote; a string left open ends with the text.
  if (At(position_) == '"') Advance();
}

void Compiler::ReadReferenceToken() {
  ParsedReference ref;
  const int failed =
      ReadReference(text_, static_cast<std::size_t>(position_ - 1), context_.references, ref);
  if (failed != 0) return Fail(failed + 1);
  if (ref.kind == 2) {
    for (int axis = 0; axis < 3; ++axis) {
      const int a = Coord(ref.corner[0], axis);
      const int b = Coord(ref.corner[1], axis);
      if (b < a) {
        SetCoord(ref.corner[0], axis, b);
        SetCoord(ref.corner[1], axis, a);
      }
    }
  }
  const int corners = ref.kind == 2 ? 2 : 1;
  Emit(ref.kind == 2 ? kBlockToken : kCellToken);
  for (int c = 0; c < corners; ++c) {
    Emit(ref.flags[c]);
    for (int axis = 0; axis < 3; ++axis) {
      int v = Coord(ref.corner[c], axis);
      if (((ref.flags[c] >> axis) & 1) == 0) v -= Coord(own_, axis);
      Emit16(v);
    }
  }
  last_name_length_ = ref.used;
  position_ += ref.used - 1;
  Advance();
  Push(ref.kind == 2 ? kBlockOperand : kOperand);
}

void Compiler::ReadFunction() {
  Advance();  // past "@"
  const auto at = static_cast<std::size_t>(position_ - 1);
  for (int code = kFirstFunction; code <= kLastFunction; ++code) {
    const FunctionInfo* f = FindFunction(static_cast<std::uint8_t>(code));
    if (f == nullptr || f->name.empty()) continue;  // empty slots never match
    const std::size_t n = f->name.size();
    if (at + n > text_.size()) continue;
    bool match = true;
    for (std::size_t i = 0; i < n && match; ++i) match = Upper(text_[at + i]) == f->name[i];
    if (!match) continue;
    last_name_length_ = static_cast<int>(n);
    position_ += static_cast<int>(n) - 1;
    Advance();
    // A function that takes arguments is followed by its parenthesis.
    if (code >= kFirstArgFunction && At(position_) != '(') return Fail(position_);
    if (code < kFirstArgFunction) {
      Emit(static_cast<std::uint8_t>(code));
    } else {
      Push(code);
    }
    Push(kOperand);  // the operand, or the argument counter of the function
    return;
  }
  Fail(position_);
}

void Compiler::CheckBlockArgument(int function_code) {
  if (Sym(1) == kBlockOperand && !TakesBlock(static_cast<std::uint8_t>(function_code))) {
    Fail(position_ - last_name_length_ - 3);
  }
}

bool Compiler::Accept() {
  accepted_ = true;
  return true;
}

// Applies the first reduce rule that matches; false when none does.
bool Compiler::ReduceOnce() {
  const int t = Sym(0);
  const bool operand1 = Sym(1) == kOperand || Sym(1) == kBlockOperand;
  // 1. Accept.
  if (t == kEnd && Sym(1) == kOperand && Sym(2) == kStart) return Accept();
  // 2. Argument separator inside a function's parentheses.
  if (t == kSeparator && operand1 && Sym(2) == kOpen && IsArgFunction(Sym(4))) {
    CheckBlockArgument(Sym(4));
    ++stack_[static_cast<std::size_t>(top_ - 3)];
    Pop(2);
    return true;
  }
  // 3. Closing parenthesis of a function call.
  if (t == kClose && operand1 && Sym(2) == kOpen && IsArgFunction(Sym(4))) {
    const int code = Sym(4);
    CheckBlockArgument(code);
    const int count = Sym(3) + 1;
    const int fixed = FixedArgumentCount(code);
    if (fixed >= 0 && count != fixed) Fail(position_ - 1);
    Pop(5);
    Emit(static_cast<std::uint8_t>(code));
    Emit(static_cast<std::uint8_t>(count));
    Push(kOperand);
    return true;
  }
  // 4. Parentheses around an operand.
  if (t == kClose && Sym(1) == kOperand && Sym(2) == kOpen &&
      (Sym(3) == kOpen || Sym(3) == kStart || IsOperatorSymbol(Sym(3)))) {
    Pop(2);
    stack_[static_cast<std::size_t>(top_)] = kOperand;
    Emit(kParenToken);
    return true;
  }
  const bool incoming = t >= kSeparator && t <= kLastOperator;
  if (!incoming || Sym(1) != kOperand) return false;
  // 5. Binary operator.
  const int op = Sym(2);
  if (op >= kPlusToken && op <= kLastOperator && Sym(3) == kOperand) {
    if (IncomingPrecedence(t) > Operator(static_cast<std::uint8_t>(op)).precedence) return false;
    Pop(3);
    int code = op;
    if (code == kPlusToken) code = kAddToken;
    if (code == kMinusToken) code = kSubtractToken;
    Emit(static_cast<std::uint8_t>(code));
    Push(t);
    return true;
  }
  // 6. Prefix operator.
  if (op == kNotToken || op == kPlusToken || op == kMinusToken) {
    if (IncomingPrecedence(t) > Operator(static_cast<std::uint8_t>(op)).prefix_precedence) {
      return false;
    }
    Pop(3);
    Emit(static_cast<std::uint8_t>(op));
    Push(kOperand);
    Push(t);
    return true;
  }
  return false;
}

}  // namespace

int CompileFormula(std::string_view text, const CellAddress& own, const CompileContext& context,
                   std::uint8_t* record) {
  Compiler compiler(text, own, context);
  const int error = compiler.Run();
  if (error != 0) return error;
  const int length = compiler.length();
  std::memcpy(record + kRecordArea, compiler.area(), static_cast<std::size_t>(length));
  std::uint8_t* area = record + kRecordArea;
  std::memset(area, 0, kHeaderSize);
  for (int axis = 0; axis < 3; ++axis) {
    WriteInt16(area + kHeaderOwnAddress + 2 * axis, Coord(own, axis));
  }
  record[kRecordKind] = kFormulaKind;
  record[kRecordAreaLength] = static_cast<std::uint8_t>(length);
  record[kRecordArea + length] = 0;  // empty trailing string
  return 0;
}

}  // namespace formula
