// Writing the 48-bit real as decimal text: fixed notation, the exponent form
// and the rule of at most 11 significant digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "real/real.h"
#include "real/real_text.h"

namespace real {
namespace {

Real Read(const char* text) {
  Real value;
  EXPECT_EQ(ReadReal(text, value), 0) << text;
  return value;
}

struct WriteCase {
  Real value;
  int decimals;
  std::string expected;
};

const Real kLargest = Real::Largest();
const Real kSmallest = Real::Smallest();

const WriteCase kFixedCases[] = {
    // Digits past the 11th significant one are written as 0.
    {Read("1000.1"), 10, "1000.1000000000"},
    {Read("123456789012"), 0, "123456789010"},
    {Read("123456789012.345"), 2, "123456789010.00"},
    {Read("1") / Read("3"), 10, "0.3333333333"},
    {Read("2") / Read("3"), 10, "0.6666666667"},
    {Read("1") / Read("3"), 15, "0.333333333330000"},
    {Read("0.1"), 20, "0.10000000000000000000"},
    {Read("99999999999.5"), 0, "100000000000"},
    {Read("9.99999999999"), 10, "10.0000000000"},
    {Read("0.000012345678912345"), 15, "0.000012345678912"},
    {kLargest, 0, "170141183460000000000000000000000000000"},
    {-kLargest, 1, "-170141183460000000000000000000000000000.0"},
    // Requested decimals coarser than 11 digits: the exact value is rounded
    // there, halves away from zero.
    {Read("2.5"), 0, "3"},
    {Read("-2.5"), 0, "-3"},
    {Read("0.5"), 0, "1"},
    {Read("-0.5"), 0, "-1"},
    {Read("0.4"), 0, "0"},
    {Read("0.125"), 2, "0.13"},
    {Read("-0.125"), 2, "-0.13"},
    {Read("1234.5"), 2, "1234.50"},
    {Read("-1234.5"), 0, "-1235"},
    {Read("85.2"), 1, "85.2"},
    {Read("85.2"), 3, "85.200"},
    // A value that rounds to zero has no sign.
    {Read("-0.001"), 2, "0.00"},
    {Read("-0.4"), 0, "0"},
    {Read("1e-37"), 10, "0.0000000000"},
    {kSmallest, 5, "0.00000"},
    {Real(), 0, "0"},
    {Real(), 3, "0.000"},
    // Decimals outside 0..127 are clamped.
    {Read("7.25"), -3, "7"},
    {Read("0.5"), 1000, "0.5" + std::string(126, '0')},
};

TEST(FixedText, RoundsToTheCoarserOfDecimalsAndElevenDigits) {
  for (const WriteCase& c : kFixedCases) {
    EXPECT_EQ(FixedText(c.value, c.decimals), c.expected) << c.value.ToDouble() << " d=" << c.decimals;
  }
}

const WriteCase kExponentCases[] = {
    {Read("1234.5678"), 4, "1.2346E+03"},
    {Read("-1234.5678"), 4, "-1.2346E+03"},
    {Read("1234"), 0, "1E+03"},
    {Read("0.00015"), 0, "2E-04"},
    {Real(), 2, "0.00E+00"},
    {Real(), 0, "0E+00"},
    {Read("1e-37"), 9, "1.000000000E-37"},
    {Read("1e-7"), 9, "1.000000000E-07"},
    {Read("9.99999999999"), 2, "1.00E+01"},
    {Read("9.9999999999"), 10, "9.9999999999E+00"},
    {Read("1e37"), 12, "1.000000000000E+37"},
    {kLargest, 12, "1.701411834600E+38"},
    {kSmallest, 10, "2.9387358771E-39"},
    {Read("-85.2"), 9, "-8.520000000E+01"},
    {Read("1") / Read("3"), 14, "3.33333333330000E-01"},
    {Read("0.5000000001"), 9, "5.000000001E-01"},
    {Read("0.9999999999"), 9, "9.999999999E-01"},
};

TEST(ExponentText, WritesOneDigitDecimalsAndATwoDigitExponent) {
  for (const WriteCase& c : kExponentCases) {
    EXPECT_EQ(ExponentText(c.value, c.decimals), c.expected) << c.value.ToDouble() << " d=" << c.decimals;
  }
}

// Any decimal of 11 significant digits comes back as typed after a round
// trip through the 48-bit format.
TEST(RealText, ElevenDigitDecimalsRoundTrip) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<long long> mantissa(10000000000LL, 99999999999LL);
  std::uniform_int_distribution<int> exponent(-38, 37);
  for (int i = 0; i < 20000; ++i) {
    const std::string digits = std::to_string(mantissa(random));
    char text[40];
    std::snprintf(text, sizeof text, "%c.%sE%+03d", digits[0], digits.c_str() + 1, exponent(random));
    Real value;
    ASSERT_EQ(ReadReal(text, value), 0) << text;
    ASSERT_EQ(ExponentText(value, 10), text);
  }
}

// The writer's exact expansion agrees with the nearest-value reader: reading
// what was written with 11 digits lands within one step of the value.
TEST(RealText, WrittenTextReadsBackNearTheValue) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::uint32_t> byte(0, 255);
  for (int i = 0; i < 5000; ++i) {
    Real::ByteArray bytes;
    for (auto& b : bytes) {
      b = static_cast<std::uint8_t>(byte(random));
    }
    bytes[0] = static_cast<std::uint8_t>(std::max<std::uint32_t>(bytes[0], 1));
    const Real value = Real::FromByteArray(bytes);
    Real back;
    const std::string text = ExponentText(value, 10);
    ASSERT_EQ(ReadReal(text, back), 0) << text;
    EXPECT_LE(std::abs(back.ToDouble() - value.ToDouble()), std::abs(value.ToDouble()) * 5e-11) << text;
  }
}

TEST(RealText, TestMessagesShowValueAndBytes) {
  std::ostringstream out;
  PrintTo(Read("-85.2"), &out);
  EXPECT_EQ(out.str(), "-8.52000000000E1 [87 66 66 66 66 AA]");
  out.str("");
  PrintTo(Real(), &out);
  EXPECT_EQ(out.str(), "0 [00 00 00 00 00 00]");
}

}  // namespace
}  // namespace real
