// Writing the 48-bit real as decimal text: fixed notation, the exponent form
// and the rule of at most 11 significant digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
// A zero exponent byte with other bytes set, as a file may carry it.
const Real kZeroWithFraction = Real::FromByteArray({0x00, 0x12, 0x00, 0x00, 0x12, 0x80});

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
    {kZeroWithFraction, 2, "0.00"},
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
    {kZeroWithFraction, 2, "0.00E+00"},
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

// Random 48-bit values written by an independent exact decimal computation.
struct BothFormsCase {
  Real value;
  int decimals;
  const char* fixed;
  const char* exponent;
};

Real B(const Real::ByteArray& bytes) { return Real::FromByteArray(bytes); }

const BothFormsCase kReferenceCases[] = {
    {B({0x93, 0xEE, 0xE7, 0x61, 0x5E, 0xF3}), 2, "-498419.06", "-4.98E+05"},
    {B({0x66, 0xE4, 0x9B, 0x48, 0x2E, 0x15}), 12, "0.000000008683", "8.683465154900E-09"},
    {B({0x93, 0x50, 0x07, 0x20, 0x1E, 0x12}), 3, "299249.001", "2.992E+05"},
    {B({0x78, 0x0F, 0xED, 0xA7, 0xE1, 0x64}), 3, "0.003", "3.492E-03"},
    {B({0x7F, 0xFF, 0x02, 0x2B, 0xEA, 0x8E}), 12, "-0.279130310170", "-2.791303101700E-01"},
    {B({0xA0, 0x2A, 0x82, 0xA1, 0x75, 0x93}), 0, "-2473959810", "-2E+09"},
    {B({0x62, 0x37, 0xCD, 0x37, 0x94, 0xC5}), 1, "0.0", "-7.2E-10"},
    {B({0x5C, 0x00, 0x6D, 0x6B, 0x1A, 0xF0}), 12, "-0.000000000014", "-1.364828686300E-11"},
    {B({0x8C, 0xD6, 0x25, 0x65, 0x8A, 0xAC}), 1, "-2760.6", "-2.8E+03"},
    {B({0x81, 0xAA, 0x07, 0xD1, 0x3C, 0x44}), 3, "1.533", "1.533E+00"},
    {B({0x66, 0x05, 0x1E, 0xEE, 0xF9, 0x5A}), 3, "0.000", "1.275E-08"},
    {B({0x93, 0x61, 0x43, 0xD6, 0xC4, 0x3B}), 12, "384550.695720000000", "3.845506957200E+05"},
    {B({0x8F, 0x6C, 0x00, 0x8A, 0x9B, 0x0A}), 3, "17741.770", "1.774E+04"},
    {B({0x71, 0xC9, 0x33, 0x15, 0x4A, 0x6D}), 15, "0.000028287099126", "2.828709912600000E-05"},
};

TEST(RealText, AgreesWithAnExactReference) {
  for (const BothFormsCase& c : kReferenceCases) {
    EXPECT_EQ(FixedText(c.value, c.decimals), c.fixed) << c.decimals;
    EXPECT_EQ(ExponentText(c.value, c.decimals), c.exponent) << c.decimals;
  }
}

// Any decimal of 11 significant digits comes back as typed after a round
// trip through the 48-bit format.
TEST(RealText, ElevenDigitDecimalsRoundTrip) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<long long> mantissa(10000000000LL, 99999999999LL);
  std::uniform_int_distribution<int> exponent(-38, 37);
  for (int i = 0; i < 5000; ++i) {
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

// FixedText's whole-number way against the exact expansion: random values
// of every size, values of a few decimals and values right at and beside
// the halfway points of their rounding, for decimals 0 to 20.
TEST(RealText, FixedTextIsTheExactText) {
  std::mt19937_64 random(20261222);
  const auto any_value = [&] {
    const std::uint64_t bits = random() & ((std::uint64_t{1} << 48) - 1);
    // Exponent bytes mostly where fixed texts are short (about 1E-20..1E15).
    const std::uint64_t exponent = random() % 4 == 0 ? bits & 0xFF : 60 + random() % 120;
    return Real::FromBits48((bits & ~std::uint64_t{0xFF}) | exponent);
  };
  const auto decimal_value = [&](int decimals) {
    // k / 10^d and k / 10^d + 5 / 10^(d+1), nudged by a few steps.
    const double k = static_cast<double>(random() % 2000000000) - 1e9;
    const double scale = std::pow(10.0, decimals);
    const double halfway = random() % 2 == 0 ? 0.5 : 0.0;
    const Real near = Real::FromDouble((k + halfway) / scale);
    const auto step = static_cast<std::int64_t>(random() % 5) - 2;
    return Real::FromBits48(near.Bits48() + static_cast<std::uint64_t>(step << 8));
  };
  // TBLITE_FIXED_TEXT_CHECKS sets how many values, for a long check by hand.
  const char* checks = std::getenv("TBLITE_FIXED_TEXT_CHECKS");
  const long count = checks != nullptr ? std::atol(checks) : 200000;
  for (long i = 0; i < count; ++i) {
    const int decimals = static_cast<int>(random() % 21);
    const Real value = i % 2 == 0 ? any_value() : decimal_value(static_cast<int>(random() % 12));
    ASSERT_EQ(FixedText(value, decimals), ExactFixedText(value, decimals))
        << value.ToDouble() << " d=" << decimals;
  }
  for (const char* text : {"0.5", "2.5", "-2.5", "0.125", "0.005", "99999999999.5", "9999999999.95", "1E-11"}) {
    for (int decimals = 0; decimals <= 12; ++decimals) {
      EXPECT_EQ(FixedText(Read(text), decimals), ExactFixedText(Read(text), decimals)) << text << " d=" << decimals;
    }
  }
  // Tiny magnitudes about half a unit of the last decimal, where rounding
  // to zero and rounding up part.
  for (const char* text : {"5E-16", "4.9999999999E-16", "5.0000000001E-16", "-5E-17", "5E-19", "4.99E-19",
                           "1.2345E-30", "-3E-39"}) {
    for (int decimals = 10; decimals <= 20; ++decimals) {
      EXPECT_EQ(FixedText(Read(text), decimals), ExactFixedText(Read(text), decimals)) << text << " d=" << decimals;
    }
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
