// The byte patterns that the rest of the system names as constants.
#include <gtest/gtest.h>

#include <string>

#include "real/real.h"
#include "real/real_text.h"

namespace real {
namespace {

using Bytes = Real::ByteArray;

struct NamedPattern {
  const char* text;
  Bytes bytes;
};

// To derive a row: 85.2 is 1.33125 * 2^6, so the exponent byte is 6 + 129 = 0x87, and 0.33125 *
// 128 = 42.4 puts 42 = 0x2A in the last byte. A negative row differs only by 0x80 there.
const NamedPattern kPatterns[] = {
    {"1E37", {0xFB, 0xBB, 0x1A, 0xC2, 0xBD, 0x70}},
    {"-1E37", {0xFB, 0xBB, 0x1A, 0xC2, 0xBD, 0xF0}},
    {"1E-37", {0x06, 0x54, 0x14, 0xEA, 0x1C, 0x08}},
    {"1E-7", {0x69, 0xE5, 0xD5, 0x94, 0xBF, 0x56}},
    {"0.0000001", {0x69, 0xE5, 0xD5, 0x94, 0xBF, 0x56}},
    {"3.14159265358979323846", {0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}},
    {"85.2", {0x87, 0x66, 0x66, 0x66, 0x66, 0x2A}},
    {"0.9999999999", {0x80, 0x92, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"-0.9999999999", {0x80, 0x92, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"0.5000000001", {0x80, 0x6E, 0x00, 0x00, 0x00, 0x00}},
    {"0.5", {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"1", {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"-1", {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {"0", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

TEST(RealBytes, DecimalTextGivesThePinnedPattern) {
  for (const NamedPattern& p : kPatterns) {
    Real value;
    ASSERT_EQ(ReadReal(p.text, value), 0) << p.text;
    EXPECT_EQ(value.Bytes(), p.bytes) << p.text;
  }
}

TEST(RealBytes, DoubleGivesThePinnedPattern) {
  for (const NamedPattern& p : kPatterns) {
    // This path rounds twice, to 53 bits and then to 40. A new row must not have a double that
    // lies halfway between two Reals, or this test and the decimal one could need different bytes.
    const double d = std::stod(p.text);
    EXPECT_EQ(Real::FromDouble(d).Bytes(), p.bytes) << p.text;
  }
}

TEST(RealBytes, PatternRoundTripsThroughDoubleAndBytes) {
  for (const NamedPattern& p : kPatterns) {
    const Real value = Real::FromByteArray(p.bytes);
    // A double holds every 48-bit value exactly, so the way back has nothing to round.
    EXPECT_EQ(Real::FromDouble(value.ToDouble()).Bytes(), p.bytes) << p.text;
    std::uint8_t six[6] = {};
    value.ToBytes(six);
    EXPECT_EQ(Real::FromBytes(six).Bytes(), p.bytes) << p.text;
  }
}

TEST(RealBytes, NamedValuesReadBackAsDocumented) {
  // Neighbouring values near pi are 2^-38 apart, about 3.6E-12, so ten decimals hide the error of
  // storing it.
  EXPECT_EQ(FixedText(Real::FromByteArray({0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}), 10), "3.1415926536");
  EXPECT_EQ(ExponentText(Real::FromByteArray({0xFB, 0xBB, 0x1A, 0xC2, 0xBD, 0x70}), 12), "1.000000000000E+37");
}

}  // namespace
}  // namespace real
