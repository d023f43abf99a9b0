// Typed text read as a number.
#include <gtest/gtest.h>

#include "model/number_entry.h"
#include "real/real_text.h"

namespace model {
namespace {

struct NumberCase {
  const char* text;
  char decimal;
  int position;        // 0 = a number
  const char* value;   // expected value as decimal text (when a number)
};

const NumberCase kNumberCases[] = {
    {"1.5", '.', 0, "1.5"},
    {"1,5", ',', 0, "1.5"},
    {"1.5", ',', 2, ""},
    {"1,234", '.', 2, ""},
    {".5", '.', 0, "0.5"},
    {"-.5", '.', 0, "-0.5"},
    {"+.5", '.', 0, "0.5"},
    {",5", ',', 0, "0.5"},
    {"-,25", ',', 0, "-0.25"},
    {"12 apples", '.', 3, ""},
    {"2E38", '.', 0, "2E38"},  // a number here; cell entry refuses its size
    {"9E36", '.', 0, "9E36"},
    {"1e-3", '.', 0, "0.001"},
    {"-17", '.', 0, "-17"},
    {"", '.', 1, ""},
    {".", '.', 0, "0"},        // read as "0."
    {".x", '.', 2, ""},        // the inserted zero does not shift the position
    {"-.x", '.', 3, ""},
    {"1,2,3", ',', 4, ""},     // only the first separator is a decimal point
    {"$5", '.', 1, ""},
};

TEST(ParseNumberText, TableOfEntries) {
  for (const NumberCase& c : kNumberCases) {
    real::Real value = real::Real::FromInt(99);
    const int position = ParseNumberText(c.text, value, c.decimal);
    EXPECT_EQ(position, c.position) << '"' << c.text << "\" with " << c.decimal;
    if (c.position == 0) {
      real::Real expected;
      ASSERT_EQ(real::ReadReal(c.value, expected), 0);
      EXPECT_EQ(value.Bytes(), expected.Bytes()) << c.text;
    } else {
      EXPECT_TRUE(value.IsZero()) << c.text;
    }
  }
}

TEST(ParseNumberText, LargestEntryNumberIsTenToThe37) {
  real::Real ten37;
  ASSERT_EQ(real::ReadReal("1E37", ten37), 0);
  EXPECT_EQ(kLargestEntryNumber.Bytes(), ten37.Bytes());
}

}  // namespace
}  // namespace model
