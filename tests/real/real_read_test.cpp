// Reading decimal text into the 48-bit real: the syntax, the position of the
// first character that does not fit, and correct rounding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "real/real.h"
#include "real/real_text.h"

namespace real {
namespace {

using Bytes = Real::ByteArray;

constexpr Bytes kLargest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
constexpr Bytes kLargestNegative = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Bytes kZero = {0, 0, 0, 0, 0, 0};

struct ErrorCase {
  const char* text;
  int position;
};

const ErrorCase kErrorCases[] = {
    {"", 1},        {"-", 2},       {"+", 2},        {".", 1},        {".5", 1},      {"-.5", 2},
    {"1.2.3", 4},   {"12a", 3},     {"1e", 3},       {"1e+", 4},      {"1E-x", 4},    {"1e5x", 4},
    {" 1", 1},      {"1 ", 2},      {"1,000", 2},    {"--1", 2},      {"1e+-2", 4},   {"0x10", 2},
    {"1.5e", 5},    {"e5", 1},      {"1..", 3},      {"12.5%", 5},    {"$5", 1},      {"1e2.5", 4},
    {"1d5", 2},     {"+-1", 2},     {"5.e", 4},      {"\t1", 1},
};

TEST(ReadReal, ReportsTheFirstCharacterItCannotTake) {
  for (const ErrorCase& c : kErrorCases) {
    Real value = Real::FromDouble(7);
    EXPECT_EQ(ReadReal(c.text, value), c.position) << '"' << c.text << '"';
    EXPECT_EQ(value.Bytes(), kZero) << '"' << c.text << '"';
  }
}

struct ValueCase {
  const char* text;
  double value;  // the 48-bit real nearest to this double is expected
};

const ValueCase kValueCases[] = {
    {"0", 0},
    {"-0", 0},
    {"+0.000", 0},
    {"5.", 5},
    {"-5.", -5},
    {"00012.500", 12.5},
    {"+12.5", 12.5},
    {"-12.5E+1", -125},
    {"1e3", 1000},
    {"1E-3", 0.001},
    {"1e0003", 1000},
    {"123456789012", 123456789012.0},
    {"0.1", 0.1},
    {"1000.1", 1000.1},
    {"100000000000000000000000000000000000000000000000000e-50", 1},
    {"0.00000000000000000000000000000000000000000000000001e50", 1},
    {"1.7014118346e38", 1.7014118346e38},
    {"1e-38", 1e-38},
};

TEST(ReadReal, ReadsTheWholeText) {
  for (const ValueCase& c : kValueCases) {
    Real value;
    ASSERT_EQ(ReadReal(c.text, value), 0) << c.text;
    EXPECT_EQ(value.Bytes(), Real::FromDouble(c.value).Bytes()) << c.text;
  }
}

struct BytesCase {
  std::string text;
  Bytes bytes;
};

// Texts exactly halfway between two 48-bit values, and just above and
// below: the double nearest to each is the halfway point itself, so only an
// exact comparison rounds them right.
const BytesCase kHalfwayCases[] = {
    {"0.000008262701416177076207958407394471578299999237060546875", {0x70, 0xB0, 0x48, 0x08, 0xA0, 0x0A}},
    {"0.0000082627014161770762079584073944715782999992370605468751", {0x70, 0xB0, 0x48, 0x08, 0xA0, 0x0A}},
    {"0.00000826270141617707620795840739447157829999923706054687499999", {0x70, 0xAF, 0x48, 0x08, 0xA0, 0x0A}},
    {"1.9348410759148464421741664409637451171875", {0x81, 0x02, 0x54, 0xDF, 0xA8, 0x77}},
    {"1.934841075914846442174166440963745117187499999", {0x81, 0x01, 0x54, 0xDF, 0xA8, 0x77}},
    {"-1.934841075914846442174166440963745117187499999", {0x81, 0x01, 0x54, 0xDF, 0xA8, 0xF7}},
    {"2694095348.181640625", {0xA0, 0x2E, 0xF4, 0xA1, 0x94, 0x20}},
    {"2694095348.1816406251", {0xA0, 0x2F, 0xF4, 0xA1, 0x94, 0x20}},
    {"2694095348.185546875", {0xA0, 0x30, 0xF4, 0xA1, 0x94, 0x20}},
    {"2694095348.18554687499999", {0xA0, 0x2F, 0xF4, 0xA1, 0x94, 0x20}},
    {"269409534818554687499999e-14", {0xA0, 0x2F, 0xF4, 0xA1, 0x94, 0x20}},
    // 1 + 2^-40 is halfway between 1 and the next value: even is 1.
    {"1.0000000000009094947017729282379150390625", {0x81, 0, 0, 0, 0, 0}},
    // Far beyond the digits kept, a nonzero digit still lifts a halfway text.
    {"1.0000000000009094947017729282379150390625" + std::string(1000, '0') + "1", {0x81, 0x01, 0, 0, 0, 0}},
    {"1.0000000000009094947017729282379150390625" + std::string(1000, '0'), {0x81, 0, 0, 0, 0, 0}},
};

TEST(ReadReal, RoundsHalfwayTextsExactly) {
  for (const BytesCase& c : kHalfwayCases) {
    Real value;
    ASSERT_EQ(ReadReal(c.text, value), 0) << c.text.substr(0, 60);
    EXPECT_EQ(value.Bytes(), c.bytes) << c.text.substr(0, 60);
  }
}

const BytesCase kRangeCases[] = {
    {"1e39", kLargest},
    {"-1e39", kLargestNegative},
    {"1.8e38", kLargest},
    {"1e999999999999999999999", kLargest},
    {"-" + std::string(900, '9'), kLargestNegative},
    {"1e-40", kZero},
    {"1e-99999999999999999", kZero},
    {"0." + std::string(5000, '0') + "1", kZero},
    {"2.938735877055718769921841343055614194546663891930218803771879265696043148636817932128906e-39",
     {0x01, 0, 0, 0, 0, 0}},
    {"1.46e-39", kZero},  // below half the smallest value
};

TEST(ReadReal, SaturatesAboveTheRangeAndGivesZeroBelowIt) {
  for (const BytesCase& c : kRangeCases) {
    Real value;
    ASSERT_EQ(ReadReal(c.text, value), 0) << c.text.substr(0, 60);
    EXPECT_EQ(value.Bytes(), c.bytes) << c.text.substr(0, 60);
  }
}

TEST(ReadReal, ErrorPositionCountsFromTheStartOfALongText) {
  Real value;
  EXPECT_EQ(ReadReal(std::string(300, '1') + "x", value), 301);
  EXPECT_EQ(ReadReal("1." + std::string(300, '5') + "e", value), 304);
}

// Random texts of every shape the syntax allows (leading zeros, long
// fractions, exponents) read as the double reader reads them, wherever the
// nearest double is not itself halfway between two 48-bit values.
TEST(ReadReal, AgreesWithTheDoubleReaderAwayFromHalfwayPoints) {
  std::mt19937 random(42);
  auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text.push_back(static_cast<char>('0' + random() % 10));
    }
    return text;
  };
  for (int i = 0; i < 5000; ++i) {
    std::string text = (random() % 3 == 0) ? "-" : "";
    text += digits(1 + static_cast<int>(random() % 20));
    if (random() % 2 == 0) {
      text += "." + digits(static_cast<int>(random() % 25));
    }
    if (random() % 2 == 0) {
      const int exponent = static_cast<int>(random() % 80) - 40;
      text += (random() % 2 == 0 ? "e" : "E") + std::to_string(exponent);
    }
    const double nearest = std::strtod(text.c_str(), nullptr);
    if (detail::IsTie(nearest)) {
      continue;
    }
    Real value;
    ASSERT_EQ(ReadReal(text, value), 0) << text;
    ASSERT_EQ(value.Bytes(), Real::FromDouble(nearest).Bytes()) << text;
  }
}

// Arbitrary bytes never crash the reader; a failure points inside the text
// or just past its end and leaves zero.
TEST(ReadReal, ArbitraryTextIsRejectedSafely) {
  std::mt19937 random(3);
  const std::string alphabet = "0123456789+-.eE x,";
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int j = 0; j < length; ++j) {
      text.push_back(alphabet[random() % alphabet.size()]);
    }
    Real value = Real::FromDouble(1);
    const int position = ReadReal(text, value);
    if (position != 0) {
      ASSERT_GE(position, 1) << text;
      ASSERT_LE(position, static_cast<int>(text.size()) + 1) << text;
      ASSERT_TRUE(value.IsZero()) << text;
    } else {
      ASSERT_EQ(value.Bytes(), Real::FromDouble(std::strtod(text.c_str(), nullptr)).Bytes()) << text;
    }
  }
}

}  // namespace
}  // namespace real
