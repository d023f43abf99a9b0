#include "frame/modules/exchange/common_formula.h"

#include <cctype>
#include <vector>

#include "frame/modules/exchange/function_names.h"
#include "ui/text_utils.h"

namespace exchange {
namespace {

// Our precedences (a primary binds tightest).
constexpr int kOr = 1;
constexpr int kNot = 2;
constexpr int kCompare = 3;
constexpr int kAdd = 4;
constexpr int kMultiply = 5;
constexpr int kPrefix = 6;
constexpr int kPower = 7;
constexpr int kPrimary = 9;

// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxDepth = 64;

struct Expr {
  std::string text;
  int precedence = kPrimary;
  bool block = false;  // a range: only a function argument can take it
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Parenthesised(const Expr& e, bool needed) { return needed ? "(" + e.text + ")" : e.text; }

// Ours groups binary operators of equal precedence from the left, so a
// right operand of the same precedence needs parentheses.
Expr Binary(const Expr& left, std::string_view op, int precedence, const Expr& right) {
  return Expr{Parenthesised(left, left.precedence < precedence) + std::string(op) +
                  Parenthesised(right, right.precedence <= precedence),
              precedence};
}

class Translator {
 public:
  Translator(std::string_view text, const ReferenceWriter& reference) : text_(text), reference_(reference) {}

  FormulaTranslation Run() {
    FormulaTranslation result;
    pos_ = 1;  // past "="
    Expr e;
    if (Comparison(e, 0)) {
      Skip();
      if (pos_ < text_.size()) Fail("unexpected \"" + std::string(1, text_[pos_]) + "\"");
      else if (e.block) Fail("a range outside a function");
    }
    if (!why_.empty()) {
      result.why = why_;
      return result;
    }
    result.translated = true;
    result.text = "=" + e.text;
    return result;
  }

 private:
  bool Fail(std::string why) {
    if (why_.empty()) why_ = std::move(why);
    return false;
  }
  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  char Peek() {
    Skip();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }
  bool Scalar(const Expr& e) { return !e.block || Fail("a range used as a value"); }

  bool Comparison(Expr& out, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deeply");
    if (!Concat(out, depth)) return false;
    for (;;) {
      std::string_view op;
      for (std::string_view candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
        if (Take(candidate)) {
          op = candidate;
          break;
        }
      }
      if (op.empty()) return true;
      Expr right;
      if (!Scalar(out) || !Concat(right, depth) || !Scalar(right)) return false;
      out = Binary(out, op, kCompare, right);
    }
  }

  // Their "&" joins texts below "+"; ours joins with "+".
  bool Concat(Expr& out, int depth) {
    if (!Additive(out, depth)) return false;
    while (Take("&")) {
      Expr right;
      if (!Scalar(out) || !Additive(right, depth) || !Scalar(right)) return false;
      out = Binary(out, "+", kAdd, right);
    }
    return true;
  }

  bool Additive(Expr& out, int depth) {
    if (!Term(out, depth)) return false;
    for (;;) {
      const char c = Peek();
      if (c != '+' && c != '-') return true;
      ++pos_;
      Expr right;
      if (!Scalar(out) || !Term(right, depth) || !Scalar(right)) return false;
      out = Binary(out, std::string(1, c), kAdd, right);
    }
  }

  bool Term(Expr& out, int depth) {
    if (!Power(out, depth)) return false;
    for (;;) {
      const char c = Peek();
      if (c != '*' && c != '/') return true;
      ++pos_;
      Expr right;
      if (!Scalar(out) || !Power(right, depth) || !Scalar(right)) return false;
      out = Binary(out, std::string(1, c), kMultiply, right);
    }
  }

  bool Power(Expr& out, int depth) {
    if (!Unary(out, depth)) return false;
    while (Take("^")) {
      Expr right;
      if (!Scalar(out) || !Unary(right, depth) || !Scalar(right)) return false;
      out = Binary(out, "^", kPower, right);
    }
    return true;
  }

  bool Unary(Expr& out, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deeply");
    const char c = Peek();
    if (c == '-' || c == '+') {
      ++pos_;
      Expr operand;
      if (!Unary(operand, depth + 1) || !Scalar(operand)) return false;
      out = c == '+' ? operand : Expr{"-" + Parenthesised(operand, operand.precedence < kPrefix), kPrefix};
      return true;
    }
    if (!Primary(out, depth)) return false;
    while (Take("%")) {
      if (!Scalar(out)) return false;
      out = Binary(out, "/", kMultiply, Expr{"100"});
    }
    return true;
  }

  bool Number(Expr& out) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'E' || text_[pos_] == 'e')) {
      std::size_t p = pos_ + 1;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      if (p < text_.size() && IsDigit(text_[p])) {
        while (p < text_.size() && IsDigit(text_[p])) ++p;
        pos_ = p;
      }
    }
    std::string number(text_.substr(start, pos_ - start));
    for (char& ch : number) ch = ui::UpperChar(ch);
    if (number == ".") return Fail("a lone \".\"");
    out = Expr{number};
    return true;
  }

  bool String(Expr& out) {
    ++pos_;
    std::string value;
    for (;;) {
      if (pos_ >= text_.size()) return Fail("a text without its closing quote");
      const char c = text_[pos_++];
      if (c != '"') {
        value.push_back(c);
        continue;
      }
      if (pos_ < text_.size() && text_[pos_] == '"') return Fail("a text with a double quote in it");
      break;
    }
    out = Expr{"\"" + value + "\""};
    return true;
  }

  // A cell reference at the current position: [$]letters[$]digits. On
  // success `pos_` moves past it.
  bool ReadCell(Position& at, bool& absolute_column, bool& absolute_row) {
    std::size_t p = pos_;
    absolute_column = p < text_.size() && text_[p] == '$';
    if (absolute_column) ++p;
    int column = 0;
    int letters = 0;
    while (p < text_.size() && IsLetter(text_[p]) && letters < 4) {
      column = column * 26 + (ui::UpperChar(text_[p]) - 'A' + 1);
      ++p;
      ++letters;
    }
    if (letters == 0 || letters > 3) return false;
    absolute_row = p < text_.size() && text_[p] == '$';
    if (absolute_row) ++p;
    long row = 0;
    int digits = 0;
    while (p < text_.size() && IsDigit(text_[p])) {
      if (digits < 9) row = row * 10 + (text_[p] - '0');
      ++p;
      ++digits;
    }
    if (digits == 0 || row == 0) return false;
    if (p < text_.size() && (IsLetter(text_[p]) || text_[p] == '_' || text_[p] == '(' || text_[p] == '!')) return false;
    at = Position{column - 1, static_cast<int>(std::min<long>(row, 1L << 20)) - 1, 0};
    pos_ = p;
    return true;
  }

  bool Reference(Expr& out) {
    Position first, last;
    bool abs_column = false, abs_row = false, abs_column2 = false, abs_row2 = false;
    if (!ReadCell(first, abs_column, abs_row)) return false;
    std::string text = reference_(first, abs_column, abs_row);
    if (text.empty()) return Fail("a reference outside the worksheet");
    if (pos_ < text_.size() && text_[pos_] == ':') {
      ++pos_;
      if (!ReadCell(last, abs_column2, abs_row2)) return Fail("a range without its second corner");
      const std::string second = reference_(last, abs_column2, abs_row2);
      if (second.empty()) return Fail("a reference outside the worksheet");
      out = Expr{text + ".." + second, kPrimary, true};
      return true;
    }
    out = Expr{text};
    return true;
  }

  bool Arguments(std::vector<Expr>& args, int depth) {
    if (Take(")")) return true;
    for (;;) {
      const char c = Peek();
      if (c == ',' || c == ';' || c == ')') return Fail("an empty argument");
      Expr arg;
      if (!Comparison(arg, depth + 1)) return false;
      args.push_back(std::move(arg));
      if (Take(")")) return true;
      if (!Take(",") && !Take(";")) return Fail("a function without its closing parenthesis");
    }
  }

  bool Function(std::string name, Expr& out, int depth) {
    std::vector<Expr> args;
    if (!Arguments(args, depth)) return false;
    for (char& ch : name) ch = ui::UpperChar(ch);
    if (name == "AND" || name == "OR") {
      if (args.empty()) return Fail(name + " without arguments");
      out = args[0];
      for (std::size_t i = 1; i < args.size(); ++i) {
        if (!Scalar(out) || !Scalar(args[i])) return false;
        out = Binary(out, name == "AND" ? "&" : "|", kOr, args[i]);
      }
      return Scalar(out);
    }
    if (name == "NOT") {
      if (args.size() != 1) return Fail("NOT takes one argument");
      if (!Scalar(args[0])) return false;
      out = Expr{"~" + Parenthesised(args[0], args[0].precedence <= kNot), kNot};
      return true;
    }
    const FunctionName* entry = FindTheirs(CommonFunctionNames(), name, static_cast<int>(args.size()));
    if (entry == nullptr) return Fail("the function " + name + " with " + std::to_string(args.size()) +
                                      " argument(s) has no equivalent here");
    if (entry->swap_two) std::swap(args[0], args[1]);
    std::string text = "@" + std::string(entry->ours);
    if (!args.empty()) {
      text += "(";
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (i != 0) text += ",";
        text += args[i].text;
      }
      text += ")";
    }
    out = Expr{text};
    return true;
  }

  bool Primary(Expr& out, int depth) {
    const char c = Peek();
    if (c == '\0') return Fail("the formula ends too early");
    if (c == '(') {
      ++pos_;
      Expr inner;
      if (!Comparison(inner, depth + 1)) return false;
      if (!Take(")")) return Fail("a \"(\" without its \")\"");
      out = Expr{"(" + inner.text + ")", kPrimary, inner.block};
      return true;
    }
    if (IsDigit(c) || c == '.') return Number(out);
    if (c == '"') return String(out);
    if (c == '#') return Fail("an error value");
    if (c == '$' || IsLetter(c)) {
      if (Reference(out)) return true;
      if (!why_.empty()) return false;
      const std::size_t start = pos_;
      while (pos_ < text_.size() && (IsLetter(text_[pos_]) || IsDigit(text_[pos_]) || text_[pos_] == '_' ||
                                     text_[pos_] == '.')) {
        ++pos_;
      }
      std::string name(text_.substr(start, pos_ - start));
      if (pos_ < text_.size() && text_[pos_] == '!') return Fail("a reference to another sheet");
      if (Take("(")) return Function(std::move(name), out, depth);
      std::string upper = name;
      for (char& ch : upper) ch = ui::UpperChar(ch);
      if (upper == "TRUE" || upper == "FALSE") {
        out = Expr{"@" + upper};
        return true;
      }
      return Fail("the name " + name);
    }
    return Fail("unexpected \"" + std::string(1, c) + "\"");
  }

  std::string_view text_;
  const ReferenceWriter& reference_;
  std::size_t pos_ = 0;
  std::string why_;
};

}  // namespace

FormulaTranslation TranslateCommonFormula(std::string_view text, const ReferenceWriter& reference) {
  if (text.empty() || text.front() != '=') return FormulaTranslation{false, {}, "not a formula"};
  return Translator(text, reference).Run();
}

}  // namespace exchange
