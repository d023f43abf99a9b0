#include "frame/modules/exchange/common_formula.h"

#include <gtest/gtest.h>

#include "model/address_text.h"

namespace exchange {
namespace {

// References as the sink writes them for an import at A1 of page 1.
std::string Reference(Position at, bool absolute_column, bool absolute_row) {
  if (at.column > model::kMaxCoordinate || at.row > model::kMaxCoordinate) return {};
  model::AbsoluteFlags flags = 0;
  if (absolute_column) flags |= model::kAbsoluteAxis1;
  if (absolute_row) flags |= model::kAbsoluteAxis2;
  return model::AddressText(model::CellAddress{static_cast<std::int16_t>(at.column), static_cast<std::int16_t>(at.row), 0},
                            model::View::Front, flags);
}

struct Case {
  const char* theirs;
  const char* ours;  // empty: not translated
};

class Translate : public testing::TestWithParam<Case> {};

TEST_P(Translate, KeepsTheMeaning) {
  const Case& c = GetParam();
  const FormulaTranslation t = TranslateCommonFormula(c.theirs, Reference);
  if (*c.ours == '\0') {
    EXPECT_FALSE(t.translated) << t.text;
    EXPECT_FALSE(t.why.empty());
  } else {
    EXPECT_TRUE(t.translated) << t.why;
    EXPECT_EQ(t.text, c.ours);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, Translate,
    testing::Values(
        Case{"=SUM(A1:A100)", "=@SUM(A1;1..A100;1)"}, Case{"=ROUND(A1/7,2)", "=@ROUND(A1;1/7,2)"},
        Case{"=IF(A1>500,A1*2,A1-1)", "=@IF(A1;1>500,A1;1*2,A1;1-1)"}, Case{"=\"k\"&A1", "=\"k\"+A1;1"},
        // Their unary minus binds tighter than "^"; ours does not.
        Case{"=-2^2", "=(-2)^2"}, Case{"=2^-1", "=2^(-1)"},
        // Their "&" lies below "+": the sum is joined whole.
        Case{"=\"a\"&B1+1", "=\"a\"+(B1;1+1)"}, Case{"=A1-(B1-C1)", "=A1;1-(B1;1-C1;1)"},
        Case{"=(A1-B1)-C1", "=(A1;1-B1;1)-C1;1"}, Case{"=$A$1+B$2+$C3", "=$A$1;1+B$2;1+$C3;1"},
        Case{"=AND(A1>1,B1<2)", "=A1;1>1&B1;1<2"}, Case{"=NOT(OR(A1,B1))", "=~(A1;1|B1;1)"},
        Case{"=AVERAGE(A1:B2;C3)", "=@AVG(A1;1..B2;1,C3;1)"}, Case{"=50%", "=50/100"},
        Case{"=PI()*TRUE", "=@PI*@TRUE"}, Case{"=IRR(A1:A5,0.1)", "=@IRR(0.1,A1;1..A5;1)"},
        Case{"= 1 + 2 ", "=1+2"}, Case{"=1.5E+3", "=1.5E+3"},
        // No exact equivalent: kept as it was.
        Case{"=INT(A1)", ""}, Case{"=COUNT(A1:A3)", ""}, Case{"=VLOOKUP(1,A1:B3,2)", ""},
        Case{"=Sheet2!A1", ""}, Case{"=A1:A3", ""}, Case{"=A1+TOTAL", ""}, Case{"=\"say \"\"hi\"\"\"", ""},
        Case{"=A600", ""}, Case{"=SUM(A1", ""}, Case{"=1+", ""}, Case{"=#N/A", ""}, Case{"=IF(A1,,2)", ""},
        Case{"=((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))"
             "))))))))))))))))))))))))))))))))))))))))))))))))",
             ""}));

}  // namespace
}  // namespace exchange
