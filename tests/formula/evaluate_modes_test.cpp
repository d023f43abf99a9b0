// Result write-back in both evaluation modes, and token streams read from
// elsewhere that are damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/formula_text.h"
#include "formula/record_view.h"
#include "formula/tokens.h"
#include "sheet_fixture.h"

namespace formula {
namespace {

using testing::At;
using testing::TestSheet;

class EvaluateModesTest : public ::testing::Test {
 protected:
  // Stores `text` as a formula at `at` and returns the stored record.
  const std::uint8_t* Store(const CellAddress& at, const char* text) {
    EXPECT_EQ(sheet.SetFormula(at, text), 0);
    return sheet.FindCell(at);
  }
  TestSheet sheet;
  Evaluator evaluator{sheet};
};

TEST_F(EvaluateModesTest, InPlaceStringResultIsStoredAsARewrittenRecord) {
  sheet.SetLabel(At("A1"), "'ab");
  const std::uint8_t* r = Store(At("B1"), "=A1+\"c\"");
  ASSERT_EQ(RecordText(r), "abc");
  sheet.SetLabel(At("A1"), "'longer");
  const int before = sheet.rewrites;
  std::uint8_t* now = evaluator.Evaluate(const_cast<std::uint8_t*>(r), At("B1"),
                                         EvaluationMode::kInPlace);
  EXPECT_EQ(sheet.rewrites, before + 1);
  EXPECT_EQ(now, sheet.FindCell(At("B1")));  // the refreshed record
  EXPECT_EQ(now[kRecordKind], kTextFormulaKind);
  EXPECT_EQ(RecordText(now), "longerc");
  EXPECT_EQ(sheet.Text(now, At("B1")), "=A1;1+\"c\"");
}

TEST_F(EvaluateModesTest, InPlaceSameLengthAndNumbersNeedNoStore) {
  sheet.SetNumber(At("A1"), 1);
  std::uint8_t* r = const_cast<std::uint8_t*>(Store(At("B1"), "=A1*2"));
  sheet.SetNumber(At("A1"), 4);
  EXPECT_EQ(evaluator.Evaluate(r, At("B1"), EvaluationMode::kInPlace), r);
  EXPECT_EQ(RecordValue(r).ToDouble(), 8);
  EXPECT_EQ(sheet.rewrites, 0);
  sheet.SetNumber(At("A1"), 0);
  ASSERT_EQ(sheet.SetFormula(At("B2"), "=1/A1"), 0);
  std::uint8_t* e = const_cast<std::uint8_t*>(sheet.FindCell(At("B2")));
  EXPECT_EQ(e[kRecordKind], kErrorKind);
  sheet.SetNumber(At("A1"), 2);
  evaluator.Evaluate(e, At("B2"), EvaluationMode::kInPlace);
  EXPECT_EQ(e[kRecordKind], kFormulaKind);
  EXPECT_EQ(RecordValue(e).ToDouble(), 0.5);
}

TEST_F(EvaluateModesTest, TextToNumberDropsTheOldResultText) {
  sheet.SetLabel(At("A1"), "'ab");
  const std::uint8_t* r = Store(At("B1"), "=A1");
  ASSERT_EQ(r[kRecordKind], kTextFormulaKind);
  sheet.SetNumber(At("A1"), 3);
  std::uint8_t* now = evaluator.Evaluate(const_cast<std::uint8_t*>(r), At("B1"),
                                         EvaluationMode::kInPlace);
  EXPECT_EQ(now[kRecordKind], kFormulaKind);
  EXPECT_EQ(RecordValue(now).ToDouble(), 3);
  EXPECT_TRUE(RecordText(now).empty());
  EXPECT_EQ(RecordSize(now), 12 + AreaLength(now));
}

TEST_F(EvaluateModesTest, FailedRewriteKeepsThePreviousTextAsTextFormula) {
  sheet.SetLabel(At("A1"), "'ab");
  std::uint8_t* r = const_cast<std::uint8_t*>(Store(At("B1"), "=A1"));
  sheet.SetLabel(At("A1"), "'abcdef");
  sheet.refuse_stores = true;
  std::uint8_t* now = evaluator.Evaluate(r, At("B1"), EvaluationMode::kInPlace);
  EXPECT_EQ(now, r);
  EXPECT_EQ(now[kRecordKind], kTextFormulaKind);
  EXPECT_EQ(RecordText(now), "ab");
}

TEST_F(EvaluateModesTest, BufferResultTextIsCutToTheBuffer) {
  std::vector<std::uint8_t> buffer(kRecordBufferSize, 0);
  ASSERT_EQ(sheet.Compile("=@REPEAT(\"x\",255)", At("A1"), buffer.data()), 0);
  const int area = AreaLength(buffer.data());
  const std::size_t small = static_cast<std::size_t>(kRecordArea + area + 1 + 10);
  evaluator.Evaluate(buffer.data(), At("A1"), EvaluationMode::kInBuffer, small);
  EXPECT_EQ(RecordText(buffer.data()), std::string(10, 'x'));
  evaluator.Evaluate(buffer.data(), At("A1"), EvaluationMode::kInBuffer);
  EXPECT_EQ(RecordText(buffer.data()).size(), 255u);
}

// A record built from raw token bytes, as a file might hold it.
std::vector<std::uint8_t> RawFormula(const std::vector<std::uint8_t>& tokens) {
  std::vector<std::uint8_t> r(kRecordBufferSize, 0);
  r[kRecordKind] = kFormulaKind;
  r[kRecordAreaLength] = static_cast<std::uint8_t>(kHeaderSize + tokens.size());
  std::copy(tokens.begin(), tokens.end(), r.begin() + kRecordArea + kHeaderSize);
  return r;
}

TEST_F(EvaluateModesTest, DamagedStreamsGiveAnErrorAndStayInsideTheRecord) {
  const std::vector<std::vector<std::uint8_t>> streams = {
      std::vector<std::uint8_t>(239, kSubstituteToken),  // 239 pending values
      {kAddToken},                                        // pops an empty stack
      {0, 1, 2},                                          // truncated number
      {3},                                                // not a token code
      {kStringToken, 200, 'a'},                           // string past the end
      {kSubstituteToken, 202, 255},                       // SUM of 255 arguments
      {kSubstituteToken, 47},                             // empty function slot
      {kSubstituteToken, 210, 0},                         // CHOOSE of nothing
      {kSubstituteToken, 160, 3},                         // IF short of arguments
      {kBlockToken, 0, 0, 0, 0, 0, 0, 0, 7, 0x10, 0x27, 0, 0, 0, 0, 202, 1},
      {},                                                 // no tokens at all
  };
  for (std::size_t i = 0; i < streams.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::uint8_t> r = RawFormula(streams[i]);
    evaluator.Evaluate(r.data(), At("A1"), EvaluationMode::kInBuffer);
    if (i + 2 == streams.size()) {
      // A block corner far outside the worksheet is limited to its edge.
      EXPECT_EQ(r[kRecordKind], kFormulaKind);
      continue;
    }
    EXPECT_EQ(r[kRecordKind], kErrorKind);
    // The text writer copes with the same streams.
    EXPECT_EQ(sheet.Text(r.data(), At("A1")).substr(0, 1), "=");
  }
}

TEST_F(EvaluateModesTest, DeepButValidFormulaFitsTheStack) {
  // 64 values pending at once before the operators reduce.
  std::string text = "=";
  for (int i = 0; i < 63; ++i) text += "#+(";
  text += "#" + std::string(63, ')');
  ASSERT_LE(text.size(), 255u);
  std::vector<std::uint8_t> r(kRecordBufferSize, 0);
  ASSERT_EQ(sheet.Compile(text, At("A1"), r.data()), 0);
  evaluator.SetSubstitutionValue(real::Real::FromInt(1));
  evaluator.Evaluate(r.data(), At("A1"), EvaluationMode::kInBuffer);
  EXPECT_EQ(r[kRecordKind], kFormulaKind);
  EXPECT_EQ(RecordValue(r.data()).ToDouble(), 64);
}

}  // namespace
}  // namespace formula
