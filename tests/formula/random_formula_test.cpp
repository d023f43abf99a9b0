// Formulas made at random: from a grammar of the formula language (numbers,
// references with and without "$" and pages, ranges, names, strings,
// @functions, prefix and binary operators, parentheses) and as character
// soup. Every text that compiles must show as a text that compiles to the
// same formula area, whose own text is the same again; every compiled
// formula must evaluate, in buffer mode, without reading or writing outside
// its record (the sanitizer tree runs this too). Texts that do not compile
// must give a position inside the text (or just after it).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/formula/sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

class FormulaMaker {
 public:
  explicit FormulaMaker(std::uint32_t seed) : random_(seed) {}

  std::string Expression(int depth) {
    if (depth <= 0) return Operand();
    switch (Pick(7)) {
      case 0:
        return Expression(depth - 1) + Binary() + Expression(depth - 1);
      case 1:
        return Prefix() + Expression(depth - 1);
      case 2:
        return "(" + Expression(depth - 1) + ")";
      case 3:
        return Function(depth - 1);
      default:
        return Operand();
    }
  }

  // Characters of the formula language in a random order.
  std::string Soup() {
    static constexpr std::string_view kCharacters = "=+-*/^&|~<>()..,:;$#@\"AZaz019 .E";
    std::string text = "=";
    const int length = 1 + Pick(30);
    for (int i = 0; i < length; ++i) text += kCharacters[static_cast<std::size_t>(Pick(kCharacters.size()))];
    return text;
  }

 private:
  int Pick(std::size_t n) { return static_cast<int>(random_() % n); }

  std::string Operand() {
    switch (Pick(8)) {
      case 0:
        return std::to_string(Pick(1000));
      case 1:
        return std::to_string(Pick(100)) + "." + std::to_string(Pick(100)) + (Pick(2) ? "E" + std::to_string(Pick(20) - 10) : "");
      case 2:
        return "\"t" + std::to_string(Pick(10)) + "\"";
      case 3:
        return "TOTAL";
      case 4:
        return "#";
      default:
        return Reference();
    }
  }

  std::string Reference() {
    static constexpr std::string_view kColumns[] = {"A", "B", "Z", "AA", "SR"};
    std::string text;
    if (Pick(3) == 0) text += "$";
    text += kColumns[Pick(std::size(kColumns))];
    if (Pick(3) == 0) text += "$";
    text += std::to_string(1 + Pick(512));
    if (Pick(3) == 0) text += ";" + std::string(Pick(2) ? "$" : "") + std::to_string(1 + Pick(512));
    return text;
  }

  std::string Range() { return Pick(4) == 0 ? "TOTAL" : Reference() + ".." + Reference(); }

  std::string Function(int depth) {
    switch (Pick(9)) {
      case 0:
        return "@SUM(" + Range() + (Pick(2) ? "," + Expression(depth) : "") + ")";
      case 1:
        return "@IF(" + Expression(depth) + "," + Expression(depth) + "," + Expression(depth) + ")";
      case 2:
        return "@ROUND(" + Expression(depth) + "," + std::to_string(Pick(12)) + ")";
      case 3:
        return "@MAX(" + Range() + ")";
      case 4:
        return "@PI";
      case 5:
        return "@LEFT(\"abcdef\"," + Expression(depth) + ")";
      case 6:
        return "@CHOOSE(" + Expression(depth) + ",1,\"b\"," + Reference() + ")";
      case 7:
        return "@NPV(0.1," + Range() + ")";
      default:
        return "@ABS(" + Expression(depth) + ")";
    }
  }

  std::string Binary() {
    static constexpr std::string_view kOperators[] = {"+", "-", "*", "/", "^", "=", "<>", "<", "<=", ">", ">=", "&", "|"};
    return std::string(kOperators[Pick(std::size(kOperators))]);
  }
  std::string Prefix() {
    static constexpr std::string_view kOperators[] = {"-", "+", "~"};
    return std::string(kOperators[Pick(std::size(kOperators))]);
  }

  std::mt19937 random_;
};

std::vector<std::uint8_t> Area(const std::uint8_t* record) {
  return {model::FormulaArea(record), model::FormulaArea(record) + model::FormulaLength(record)};
}

class RandomFormulas : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet.AddName("TOTAL", At("B2"), At("D9"));
    sheet.SetNumber(At("A1"), 2.5);
    sheet.SetLabel(At("B1"), "'text");
    sheet.SetNumber(At("Z7"), -4);
  }

  // Compiles, checks the text round trip and evaluates. True when `text`
  // compiled.
  bool Check(const std::string& text) {
    const CellAddress own = At("C3");
    std::vector<std::uint8_t> record(kRecordBufferSize, 0);
    const int error = sheet.Compile(text, own, record.data());
    if (error != 0) {
      EXPECT_GE(error, 1) << text;
      // The compiler puts a "0" before a number that starts with the decimal
      // separator, and its positions count that "0"; a string left open at
      // the end passes the end of the text as it would its closing quote.
      const auto zeros = std::count(text.begin(), text.end(), '.');
      EXPECT_LE(error, static_cast<int>(text.size() + 2 + zeros)) << text;
      return false;
    }
    const std::string shown = sheet.Text(record.data(), own);
    std::vector<std::uint8_t> again(kRecordBufferSize, 0);
    EXPECT_EQ(sheet.Compile(shown, own, again.data()), 0) << text << " shown as " << shown;
    EXPECT_EQ(Area(again.data()), Area(record.data())) << text << " shown as " << shown;
    EXPECT_EQ(sheet.Text(again.data(), own), shown) << text;
    Evaluator(sheet).Evaluate(record.data(), own, EvaluationMode::kInBuffer);
    return true;
  }

  TestSheet sheet;
};

TEST_F(RandomFormulas, FromTheGrammarRoundTripAndEvaluate) {
  FormulaMaker maker(20261222);
  int compiled = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = "=" + maker.Expression(1 + i % 4);
    if (text.size() > kMaxEntryLength) continue;
    compiled += Check(text) ? 1 : 0;
  }
  // The grammar makes well-formed formulas; only the rare one is refused
  // (for example over the length limit of the compiled form).
  EXPECT_GT(compiled, 2500);
}

TEST_F(RandomFormulas, CharacterSoupIsRefusedAtAPositionOrRoundTrips) {
  FormulaMaker maker(1229);
  for (int i = 0; i < 5000; ++i) Check(maker.Soup());
}

}  // namespace
}  // namespace formula
