// The arguments of a macro command line. The text after "#" is split into
// tokens, the first being the command word:
// - blanks between tokens are skipped; a comma ends a token, and two commas
//   in a row stand for an empty token;
// - a token that starts with a double quote runs to the next double quote;
// - a token that starts with "[" runs to the next "]" and is an expression,
//   evaluated as a formula: its result (number or text) is the token; an
//   expression that does not compile leaves the token absent;
// - any other token runs to the next blank or comma;
// - a token that is not an expression is a number when it reads as one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace macro {

struct Argument {
  enum class Kind { kAbsent, kNumber, kText };
  Kind kind = Kind::kAbsent;
  double number = 0;
  std::string text;  // the token as written, or the formatted result of an expression

  bool IsNumber() const { return kind == Kind::kNumber; }
  bool IsAbsent() const { return kind == Kind::kAbsent; }
};

// The value of an expression argument; nullopt when it does not compile.
using ExpressionEvaluator = std::function<std::optional<Argument>(std::string_view expression)>;

struct RawToken {
  std::string text;
  bool expression = false;
  // Where the token stands in the split text, quotes or brackets included
  // (an empty token between two commas has start == end).
  std::size_t start = 0;
  std::size_t end = 0;
};

// Splits the text of a command line after its "#" into tokens.
std::vector<RawToken> SplitTokens(std::string_view text);

// Reads `text` as a number (optional sign, digits with an optional point,
// optional exponent), the whole text and nothing else.
bool ReadNumber(std::string_view text, double& number);

// The tokens of a command line with their values; index 0 is the command
// word. Expressions are evaluated through `evaluate` in order.
class Arguments {
 public:
  Arguments(std::string_view text, const ExpressionEvaluator& evaluate);

  const std::string& Word() const { return word_; }
  // P1, P2, ...: an absent argument for a token that does not exist.
  const Argument& operator[](std::size_t index) const;
  std::size_t Count() const { return values_.size(); }

  // An integer argument: a number strictly between -32000 and 32000,
  // rounded to the nearest integer, within minimum..maximum.
  std::optional<int> Integer(std::size_t index, int minimum, int maximum) const;

 private:
  std::string word_;
  std::vector<Argument> values_;  // values_[0] is P1
};

// The value a switch command (UPDATE, BREAK, STEP, EDITERR) reads: on for a
// number other than 0, off for 0, an absent argument or a text.
bool SwitchValue(const Argument& argument);

}  // namespace macro
