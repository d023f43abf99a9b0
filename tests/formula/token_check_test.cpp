// The check of token streams read from files: every stream the compiler
// makes passes it, and streams the compiler could not make fail it.
#include "formula/token_check.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/function_table.h"
#include "model/cell_record.h"

namespace formula {
namespace {

// The tokens the compiler makes of `text` for the cell `own`; empty when
// the text does not compile.
std::vector<std::uint8_t> Compiled(const std::string& text, CellAddress own = {3, 4, 5}) {
  std::array<std::uint8_t, kRecordBufferSize> record{};
  if (CompileFormula(text, own, CompileContext{}, record.data()) != 0) return {};
  const std::uint8_t* tokens = model::TokenArea(record.data());
  return {tokens, tokens + model::TokenLength(record.data())};
}

// The formula text of a call of `name` with `count` arguments, each a block
// when the function takes one, else a number.
std::string Call(const FunctionInfo& f, int count) {
  std::string text = "=@" + std::string(f.name);
  if (count == 0) return text;
  text += "(";
  for (int i = 0; i < count; ++i) text += std::string(i > 0 ? "," : "") + (f.takes_block ? "A1..C3" : "2");
  return text + ")";
}

TEST(CheckFormulaTokens, PassesEveryStreamTheCompilerMakes) {
  const std::vector<std::string> texts = {
      "=1",         "=A1",          "=@SUM($A$1..$C$9)",    "=\"text\"",       "=\"\"",       "=#",
      "=(1)",       "=-A1",         "=+A1",           "=~A1",            "=1+2*3^4/5-6", "=1=2<>3<=4<5>=6>7",
      "=1&2|3",     "=((((1))))",   "=@SUM(A1..B2,3,C4)", "=A1+$B$2+@SUM(B$2..$C3)", "=$A512+A1",   "=@IF(A1>2,\"a\",\"b\")",
  };
  for (const std::string& text : texts) {
    const std::vector<std::uint8_t> tokens = Compiled(text);
    ASSERT_FALSE(tokens.empty()) << text;
    EXPECT_TRUE(CheckFormulaTokens(tokens)) << text;
  }
  for (int code = kFirstFunction; code <= kLastFunction; ++code) {
    const FunctionInfo* f = FindFunction(static_cast<std::uint8_t>(code));
    if (f == nullptr || f->name.empty()) continue;
    const int fixed = FixedArgumentCount(code);
    for (int count : fixed >= 0 ? std::vector<int>{fixed} : std::vector<int>{1, 2, 5}) {
      const std::vector<std::uint8_t> tokens = Compiled(Call(*f, count));
      ASSERT_FALSE(tokens.empty()) << Call(*f, count);
      EXPECT_TRUE(CheckFormulaTokens(tokens)) << Call(*f, count);
    }
  }
}

// Character soup: whatever of it compiles must pass.
TEST(CheckFormulaTokens, PassesCompiledCharacterSoup) {
  static constexpr std::string_view kCharacters = "=+-*/^&|~<>()..,$#@\"AZaz0129 .E";
  std::mt19937 random(22);
  int compiled = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = "=";
    const int length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += kCharacters[random() % kCharacters.size()];
    const std::vector<std::uint8_t> tokens = Compiled(text, {static_cast<std::int16_t>(random() % 512), 0, 511});
    if (tokens.empty()) continue;
    ++compiled;
    EXPECT_TRUE(CheckFormulaTokens(tokens)) << text;
  }
  EXPECT_GT(compiled, 100);
}

TEST(CheckFormulaTokens, RefusesStreamsTheCompilerCannotMake) {
  const std::uint8_t number[] = {kNumberToken, 0x81, 0, 0, 0, 0, 0};  // the constant 1
  auto with = [&](std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> s(number, number + sizeof number);
    s.insert(s.end(), tail.begin(), tail.end());
    return s;
  };
  struct Row {
    const char* what;
    std::vector<std::uint8_t> tokens;
  };
  const std::vector<Row> rows = {
      {"empty stream", {}},
      {"code that is no token", with({3})},
      {"code between the functions and the end", with({230})},
      {"function code the table does not know", {59}},
      {"number cut short", {kNumberToken, 0x81, 0, 0}},
      {"string longer than the stream", {kStringToken, 5, 'a', 'b'}},
      {"two values left", with(with({}))},
      {"binary operator with one operand", with({kAddToken})},
      {"prefix operator with nothing", {kMinusToken}},
      {"parentheses around nothing", {kParenToken}},
      {"cell flags beyond the three axes", {kCellToken, 8, 0, 0, 0, 0, 0, 0}},
      {"absolute coordinate past the last cell", {kCellToken, 7, 0, 2, 0, 0, 0, 0}},
      {"negative absolute coordinate", {kCellToken, 1, 0xFF, 0xFF, 0, 0, 0, 0}},
      {"relative difference outside the worksheet", {kCellToken, 0, 0, 2, 0, 0, 0, 0}},
      {"block as the value of the formula", {kBlockToken, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
      {"block as an operand", {kBlockToken, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, kMinusToken}},
      {"block argument of a function that takes none", {kBlockToken, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 120, 1}},
      {"wrong argument count", with({120, 2})},
      {"no argument for a list function", with({202, 0, kAddToken})},
      {"more arguments than operands", with({202, 2})},
      {"argument count byte missing", with({202})},
  };
  for (const Row& row : rows) EXPECT_FALSE(CheckFormulaTokens(row.tokens)) << row.what;
  EXPECT_TRUE(CheckFormulaTokens(std::vector<std::uint8_t>(number, number + sizeof number)));
}

TEST(ZeroUnnormalNumbers, ClearsConstantsWithAZeroExponentByteOnly) {
  std::vector<std::uint8_t> tokens = {kNumberToken, 0, 0x12, 0, 0, 0x12, 0x80,  // zero exponent, fraction and sign
                                      kStringToken, 2,    0,    0x12,           // a string's bytes stay
                                      kNumberToken, 0x81, 0x12, 0, 0, 0, 0,     // a real number stays
                                      kAddToken,    kAddToken};
  ASSERT_TRUE(CheckFormulaTokens(tokens));
  ZeroUnnormalNumbers(tokens);
  EXPECT_EQ(tokens, (std::vector<std::uint8_t>{kNumberToken, 0, 0, 0, 0, 0, 0, kStringToken, 2, 0, 0x12, kNumberToken,
                                               0x81, 0x12, 0, 0, 0, 0, kAddToken, kAddToken}));
}

}  // namespace
}  // namespace formula
