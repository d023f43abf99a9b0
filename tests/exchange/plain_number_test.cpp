// The short way of reading plain decimals gives what cell entry gives: the
// same 48-bit value for every decimal it takes, and the same record.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "formula/cell_entry.h"
#include "frame/modules/exchange/number_text.h"
#include "model/cell_record.h"
#include "real/real_text.h"

namespace exchange {
namespace {

TEST(PlainNumber, ReadsAsReadRealDoes) {
  std::mt19937_64 random(7);
  int taken = 0;
  for (int i = 0; i < 1000000; ++i) {
    // Up to 15 digits with the separator anywhere, sometimes a sign, now
    // and then zeros in front or more digits than are taken.
    const int length = 1 + static_cast<int>(random() % (i % 8 == 0 ? 18 : 15));
    std::string text = (random() % 3 == 0) ? "-" : "";
    if (random() % 8 == 0) text += std::string(random() % 4, '0');
    const int point = static_cast<int>(random() % static_cast<unsigned>(length + 2)) - 1;
    for (int d = 0; d < length; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    real::Real quick;
    if (!ReadPlainNumber(text, '.', quick)) continue;
    ++taken;
    real::Real exact;
    ASSERT_EQ(real::ReadReal(text[0] == '.' || text.rfind("-.", 0) == 0 ? std::string(text).insert(text[0] == '-', "0") : text,
                             exact),
              0)
        << text;
    ASSERT_EQ(quick.Bits48(), exact.Bits48()) << text;
  }
  EXPECT_GT(taken, 900000);
}

TEST(PlainNumber, TakesOnlyPlainDecimals) {
  real::Real value;
  for (const char* text : {"", "-", ".", "1e5", "+3", "1,5", "1.2.3", "12a", " 1", "1234567890123456", "-0"}) {
    EXPECT_FALSE(ReadPlainNumber(text, '.', value)) << text;
  }
  EXPECT_TRUE(ReadPlainNumber("1,5", ',', value));
  EXPECT_EQ(value.ToDouble(), 1.5);
  EXPECT_TRUE(ReadPlainNumber("000123456789012345", '.', value));
  real::Real exact;
  ASSERT_EQ(real::ReadReal("123456789012345", exact), 0);
  EXPECT_EQ(value.Bits48(), exact.Bits48());
}

TEST(PlainNumber, GivesTheRecordThatEntryGives) {
  for (const char* text : {"0", "42", "-3.25", ".5", "-.125", "1.", "0.1", "123456789012345"}) {
    model::CellRecord entered;
    model::SetRecordFormat(entered.data(), 0x82);
    model::SetRecordSetupIndex(entered.data(), 3);
    model::SetRecordDecimals(entered.data(), 4);
    ASSERT_EQ(formula::EnterCellText(text, entered.data(), model::CellAddress{}, formula::CellEntryContext{}), 0);
    real::Real value;
    ASSERT_TRUE(ReadPlainNumber(text, '.', value)) << text;
    model::CellRecord quick = model::CellRecord::Number(value, 0x82, 4);
    model::SetRecordSetupIndex(quick.data(), 3);
    ASSERT_EQ(model::RecordSize(entered.data()), model::RecordSize(quick.data())) << text;
    EXPECT_EQ(std::memcmp(entered.data(), quick.data(), model::RecordSize(quick.data())), 0) << text;
  }
}

}  // namespace
}  // namespace exchange
