#include "macro/arguments.h"

#include <charconv>
#include <cmath>


namespace macro {

namespace {

inline constexpr double kIntegerLimit = 32000;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::vector<RawToken> SplitTokens(std::string_view text) {
  std::vector<RawToken> tokens;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (true) {
    while (i < n && IsBlank(text[i])) ++i;
    if (i >= n) break;
    RawToken token;
    token.start = i;
    token.end = i;
    if (text[i] == ',') {
      ++i;  // an empty token
      tokens.push_back(std::move(token));
      continue;
    }
    if (text[i] == '"' || text[i] == '[') {
      const char close = text[i] == '"' ? '"' : ']';
      token.expression = text[i] == '[';
      const std::size_t end = std::min(text.find(close, i + 1), n);
      token.text = std::string(text.substr(i + 1, end - i - 1));
      i = end < n ? end + 1 : n;
    } else {
      const std::size_t start = i;
      while (i < n && !IsBlank(text[i]) && text[i] != ',') ++i;
      token.text = std::string(text.substr(start, i - start));
    }
    token.end = i;
    // The comma that ends this token.
    std::size_t after = i;
    while (after < n && IsBlank(text[after])) ++after;
    if (after < n && text[after] == ',') i = after + 1;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool ReadNumber(std::string_view text, double& number) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+' || (digits.size() < text.size() && digits.front() == '-')) return false;
  // Only plain decimal numbers: no "inf", "nan" or hexadecimal forms.
  for (char c : digits) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  }
  const char* last = digits.data() + digits.size();
  auto [end, error] = std::from_chars(digits.data(), last, number, std::chars_format::general);
  return error == std::errc() && end == last && std::isfinite(number);
}

Arguments::Arguments(std::string_view text, const ExpressionEvaluator& evaluate) {
  std::vector<RawToken> tokens = SplitTokens(text);
  if (tokens.empty()) return;
  word_ = tokens.front().text;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    RawToken& token = tokens[i];
    Argument value;
    if (token.expression) {
      if (evaluate) {
        if (std::optional<Argument> result = evaluate(token.text)) value = std::move(*result);
      }
    } else if (ReadNumber(token.text, value.number)) {
      value.kind = Argument::Kind::kNumber;
      value.text = std::move(token.text);
    } else {
      value.kind = Argument::Kind::kText;
      value.text = std::move(token.text);
    }
    values_.push_back(std::move(value));
  }
}

const Argument& Arguments::operator[](std::size_t index) const {
  static const Argument kAbsent;
  if (index == 0 || index > values_.size()) return kAbsent;
  return values_[index - 1];
}

std::optional<int> Arguments::Integer(std::size_t index, int minimum, int maximum) const {
  const Argument& value = (*this)[index];
  if (!value.IsNumber() || !(value.number > -kIntegerLimit && value.number < kIntegerLimit)) return std::nullopt;
  const int rounded = static_cast<int>(std::lround(value.number));
  if (rounded < minimum || rounded > maximum) return std::nullopt;
  return rounded;
}

bool SwitchValue(const Argument& argument) { return argument.IsNumber() && argument.number != 0; }

}  // namespace macro
