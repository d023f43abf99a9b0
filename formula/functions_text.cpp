// String functions. Strings hold at most 255 characters; counts and
// positions pass through the byte and integer argument clamps.
#include <cmath>
#include <string>
#include <string_view>

#include "formula/evaluator.h"
#include "formula/functions.h"
#include "formula/guarded.h"
#include "real/real_text.h"

namespace formula {

using real::Real;

namespace {

constexpr std::size_t kMaxString = 255;
constexpr std::size_t kFindWindow = 80;

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char ToLower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBlankCode(char c) { return static_cast<unsigned char>(c) <= 32; }

// Leading and trailing characters of code 32 or less removed, inner runs of
// spaces reduced to one.
void TrimInto(std::string_view s, std::string& out) {
  out.clear();
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsBlankCode(s[begin])) ++begin;
  while (end > begin && IsBlankCode(s[end - 1])) --end;
  for (std::size_t i = begin; i < end; ++i) {
    if (s[i] == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(s[i]);
  }
}

// Reads one part of a VALUE text: a number, or a fraction a/b when a slash
// follows its first character.
bool ReadValuePart(std::string_view part, Real& value, bool& failed) {
  const auto slash = part.find('/', 1);
  if (part.empty() || slash == std::string_view::npos) {
    return real::ReadReal(part, value) == 0;
  }
  Real a, b;
  if (real::ReadReal(part.substr(0, slash), a) != 0) return false;
  if (real::ReadReal(part.substr(slash + 1), b) != 0) return false;
  if (b.IsZero()) return false;
  value = GuardedDivide(a, b, failed);
  return true;
}

}  // namespace

void FnLen(Evaluator& e, int) {
  e.PushNumber(Real::FromInt(static_cast<std::int64_t>(e.PopText().size())));
}

void FnLeft(Evaluator& e, int) {
  const int n = ByteArgument(e.PopNumber());
  const std::string_view s = e.PopText();
  e.PushString(s.substr(0, static_cast<std::size_t>(n)));
}

void FnRight(Evaluator& e, int) {
  const auto n = static_cast<std::size_t>(ByteArgument(e.PopNumber()));
  const std::string_view s = e.PopText();
  if (n > s.size()) return e.PushError();
  e.PushString(s.substr(s.size() - n));
}

void FnMid(Evaluator& e, int) {
  const auto n = static_cast<std::size_t>(ByteArgument(e.PopNumber()));
  const auto start = static_cast<std::size_t>(ByteArgument(e.PopNumber()));
  const std::string_view s = e.PopText();
  if (start == 0) return e.PushError();
  e.PushString(start > s.size() ? std::string_view() : s.substr(start - 1, n));
}

void FnFind(Evaluator& e, int) {
  const auto k = static_cast<std::size_t>(ByteArgument(e.PopNumber()));
  const std::string_view s = e.PopText();
  const std::string_view search = e.PopText();
  if (k < 1) return e.PushError();
  std::size_t position = 0;
  if (!search.empty() && k <= s.size()) {
    const std::string_view window = s.substr(k - 1, kFindWindow);
    const auto found = window.find(search);
    if (found != std::string_view::npos) position = k + found;
  }
  e.PushNumber(Real::FromInt(static_cast<std::int64_t>(position)));
}

void FnReplace(Evaluator& e, int) {
  const std::string_view replacement = e.PopText();
  const int n = IntegerArgument(e.PopNumber());
  const int start = IntegerArgument(e.PopNumber());
  const std::string_view s = e.PopText();
  if (start < 1) return e.PushError();
  std::string& out = e.scratch();
  out.assign(s);
  const auto at = static_cast<std::size_t>(start - 1);
  if (n > 0 && at < out.size()) out.erase(at, static_cast<std::size_t>(n));
  out.insert(std::min(at, out.size()), replacement);
  if (out.size() > kMaxString) out.resize(kMaxString);
  e.PushString(out);
}

void FnRepeat(Evaluator& e, int) {
  const int n = ByteArgument(e.PopNumber());
  const std::string_view s = e.PopText();
  std::string& out = e.scratch();
  out.clear();
  for (int i = 0; i < n && out.size() < kMaxString && !s.empty(); ++i) out.append(s);
  if (out.size() > kMaxString) out.resize(kMaxString);
  e.PushString(out);
}

void FnString(Evaluator& e, int) {
  const int decimals = ByteArgument(e.PopNumber());
  const Real x = e.PopNumber();
  std::string& out = e.scratch();
  out = real::FixedText(x, decimals > 127 ? 127 : decimals);
  if (decimals > 127) out.append(static_cast<std::size_t>(decimals - 127), '0');
  e.PushString(out);
}

void FnValue(Evaluator& e, int) {
  StackEntry& entry = e.Pop();
  if (!entry.is_string) return e.PushNumber(entry.number);
  std::string& text = e.scratch();
  TrimInto(entry.text, text);
  const std::string_view t = text;
  bool failed = false;
  Real value;
  const auto space = t.find(' ');
  bool ok = true;
  if (space == std::string_view::npos) {
    ok = ReadValuePart(t, value, failed);
  } else {
    Real whole, fraction;
    ok = ReadValuePart(t.substr(0, space), whole, failed) &&
         ReadValuePart(t.substr(space + 1), fraction, failed);
    // The two parts are added without the overflow guard; a sum beyond the
    // range of the real still gives the error mark.
    const double sum = whole.ToDouble() + fraction.ToDouble();
    if (!(std::fabs(sum) <= Real::Largest().ToDouble())) ok = false;
    value = whole + fraction;
  }
  if (!ok || failed) return e.PushError();
  e.PushNumber(value);
}

void FnTrim(Evaluator& e, int) {
  std::string& out = e.scratch();
  TrimInto(e.PopText(), out);
  e.PushString(out);
}

void FnUpper(Evaluator& e, int) {
  std::string& out = e.scratch();
  out.assign(e.PopText());
  for (char& c : out) c = ToUpper(c);
  e.PushString(out);
}

void FnLower(Evaluator& e, int) {
  std::string& out = e.scratch();
  out.assign(e.PopText());
  for (char& c : out) c = ToLower(c);
  e.PushString(out);
}

void FnProper(Evaluator& e, int) {
  std::string& out = e.scratch();
  out.assign(e.PopText());
  bool after_lower = false;
  for (char& c : out) {
    c = ToLower(c);
    const bool lower = IsLower(c);
    if (lower && !after_lower) c = ToUpper(c);
    after_lower = lower;
  }
  e.PushString(out);
}

void FnChar(Evaluator& e, int) {
  const char c = static_cast<char>(ByteArgument(e.PopNumber()));
  e.PushString(std::string_view(&c, 1));
}

void FnCode(Evaluator& e, int) {
  const StackEntry& entry = e.Pop();
  if (!entry.is_string || entry.text.empty()) return e.PushError();
  e.PushNumber(Real::FromInt(static_cast<unsigned char>(entry.text[0])));
}

void FnExact(Evaluator& e, int) {
  const StackEntry& b = e.Pop();
  const StackEntry& a = e.Pop();
  if (!a.is_string || !b.is_string) return e.PushError();
  e.PushBool(a.text == b.text);
}

}  // namespace formula
