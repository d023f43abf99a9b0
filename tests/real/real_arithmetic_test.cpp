// Arithmetic on the 48-bit real: correct rounding, saturation, the whole and
// fraction parts and the functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "real/real.h"

namespace real {
namespace {

using Bytes = Real::ByteArray;

Real R(double d) { return Real::FromDouble(d); }
Real B(const Bytes& bytes) { return Real::FromByteArray(bytes); }

// The first byte is the exponent, biased by 129 so that 1.0 has 0x81. The other five hold the
// 39-bit fraction, lowest byte first, with the sign in the top bit of the last. Here that gives (2
// - 2^-39) * 2^126, about 1.7E38.
constexpr Bytes kLargest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
constexpr Bytes kLargestNegative = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Bytes kZero = {0, 0, 0, 0, 0, 0};
constexpr Bytes kOne = {0x81, 0, 0, 0, 0, 0};

// --- Rounding from double ---------------------------------------------------

struct DoubleCase {
  double value;
  Bytes bytes;
};

// 2^-39 is the step of the fraction at 1; halfway steps go to the even fraction.
const DoubleCase kDoubleCases[] = {
    {1.0, kOne},
    {1.0 + std::ldexp(1.0, -40), kOne},                                        // tie, even is down
    {1.0 + 3 * std::ldexp(1.0, -40), {0x81, 0x02, 0, 0, 0, 0}},                // tie, even is up
    {1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52), {0x81, 0x01, 0, 0, 0, 0}},  // just above a tie
    {2.0 - std::ldexp(1.0, -41), {0x82, 0, 0, 0, 0, 0}},                       // carries into the exponent
    {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {0.0, kZero},
    {-0.0, kZero},
    {std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},                            // smallest
    {std::ldexp(1.0, -129), kZero},                                            // below it
    {1e-300, kZero},
    {std::ldexp(2.0 - std::ldexp(1.0, -39), 126), kLargest},
    {1e39, kLargest},                                                          // saturates, no wrap
    {-1e39, kLargestNegative},
    {std::numeric_limits<double>::infinity(), kLargest},
    {-std::numeric_limits<double>::infinity(), kLargestNegative},
    {std::numeric_limits<double>::quiet_NaN(), kZero},
};

TEST(RealFromDouble, RoundsToNearestAndSaturates) {
  for (const DoubleCase& c : kDoubleCases) {
    // Bytes are compared, not Reals: == takes any pattern with a zero exponent byte as equal to
    // Real(), so it would miss a zero with stray bits left in it.
    EXPECT_EQ(Real::FromDouble(c.value).Bytes(), c.bytes) << c.value;
  }
}

TEST(RealFromDouble, ZeroExponentByteReadsAsZeroWhateverTheRest) {
  // The last byte, 0x9A, has its sign bit set, so this would read as negative if the sign were
  // tested without looking at the exponent. Negating it must give the all-clear zero, not just
  // flip that bit.
  const Real junk = B({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A});
  EXPECT_TRUE(junk.IsZero());
  EXPECT_FALSE(junk.IsNegative());
  EXPECT_EQ(junk.ToDouble(), 0.0);
  EXPECT_EQ(junk, Real());
  EXPECT_EQ((-junk).Bytes(), kZero);
}

// --- The four operations ----------------------------------------------------

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

Real Apply(Op op, Real a, Real b) {
  switch (op) {
    case Op::kAdd: return a + b;
    case Op::kSubtract: return a - b;
    case Op::kMultiply: return a * b;
    case Op::kDivide: return a / b;
  }
  // Reached only if op holds none of the four enumerators; it keeps the function from running off
  // its end without a value.
  return Real();
}

struct OpCase {
  const char* what;
  Op op;
  Real a;
  Real b;
  Bytes expected;
};

// As an example, 1/3 is 1.0101...b * 2^-2, so its exponent byte is 0x81 - 2 = 0x7F. The first
// fraction bit dropped is a 1 with more ones after it, so the last kept byte goes up from 0xAA to
// 0xAB. 2/3 has the same fraction and an exponent one higher. The tie cases catch rounding twice:
// 1 + 2^-40 + 2^-79 loses its last term in a double, and the tie left over would then go down to
// 1.
const OpCase kOpCases[] = {
    {"1/3", Op::kDivide, R(1), R(3), {0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}},
    {"2/3", Op::kDivide, R(2), R(3), {0x80, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A}},
    {"0.1+0.2 is the nearest to 0.3", Op::kAdd, R(0.1), R(0.2), {0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}},
    {"x-x", Op::kSubtract, R(85.2), R(85.2), kZero},
    {"1-2", Op::kSubtract, R(1), R(2), {0x81, 0, 0, 0, 0, 0x80}},
    {"-1*-1", Op::kMultiply, R(-1), R(-1), kOne},
    // The double sum 1 + 2^-40 is a tie but the exact sum is above it.
    {"sum above a tie", Op::kAdd, R(1), R(std::ldexp(1.0, -40) + std::ldexp(1.0, -79)),
     {0x81, 0x01, 0, 0, 0, 0}},
    // The double sum (1 + 3*2^-40) is a tie but the exact sum is below it.
    {"sum below a tie", Op::kAdd, R(1 + std::ldexp(1.0, -39)), R(std::ldexp(1.0, -40) - std::ldexp(1.0, -80)),
     {0x81, 0x01, 0, 0, 0, 0}},
    {"negative sum above a tie", Op::kSubtract, R(-1), R(std::ldexp(1.0, -40) + std::ldexp(1.0, -79)),
     {0x81, 0x01, 0, 0, 0, 0x80}},
    // Products and quotients whose double result is a tie while the exact
    // result is not.
    {"product tie 1", Op::kMultiply, B({0x86, 0x70, 0xE9, 0x0F, 0x78, 0x09}), B({0x87, 0x1D, 0xF8, 0xE8, 0xF1, 0x35}),
     {0x8C, 0x23, 0xC2, 0x94, 0x67, 0x43}},
    {"product tie 2", Op::kMultiply, B({0x88, 0xD0, 0xB4, 0x9C, 0x76, 0x66}), B({0x74, 0x34, 0xB5, 0x67, 0xFE, 0x4E}),
     {0x7C, 0xD5, 0x25, 0x79, 0x58, 0x3A}},
    {"product tie 3", Op::kMultiply, B({0x84, 0xA6, 0xC5, 0x39, 0xD3, 0x1D}), B({0x80, 0x4F, 0x5C, 0x38, 0xD3, 0x44}),
     {0x83, 0x1D, 0x26, 0xE0, 0xAF, 0x72}},
    {"negative product tie", Op::kMultiply, B({0x91, 0xA8, 0xB9, 0x5D, 0xAF, 0xEC}),
     B({0x7D, 0xBB, 0x99, 0x35, 0xB6, 0x19}), {0x8E, 0x07, 0x3F, 0x45, 0x1D, 0x8E}},
    {"quotient tie 1", Op::kDivide, B({0x88, 0x99, 0xB8, 0x02, 0x1B, 0x4A}), B({0x6D, 0xAB, 0x80, 0xE9, 0x16, 0x7E}),
     {0x9B, 0x6B, 0x4F, 0x09, 0xA0, 0x4B}},
    {"quotient tie 2", Op::kDivide, B({0x83, 0x57, 0x9A, 0x18, 0x15, 0x57}), B({0x74, 0x75, 0x09, 0xCC, 0x92, 0x05}),
     {0x90, 0xA9, 0x1E, 0xA4, 0x1B, 0x4E}},
    {"negative quotient tie", Op::kDivide, B({0x7D, 0xA4, 0xB9, 0xFA, 0xA6, 0x1F}),
     B({0x9D, 0x10, 0xB6, 0x79, 0x1F, 0xEA}), {0x60, 0x63, 0x8C, 0x11, 0x92, 0xAE}},
    {"quotient tie 4", Op::kDivide, B({0x68, 0x33, 0x9F, 0x93, 0x3B, 0x5E}), B({0x95, 0x22, 0x7F, 0x78, 0xC8, 0x50}),
     {0x54, 0xB3, 0x23, 0xE3, 0x3E, 0x08}},
    // Results beyond the format saturate instead of wrapping.
    {"largest+largest", Op::kAdd, B(kLargest), B(kLargest), kLargest},
    {"-largest-largest", Op::kSubtract, B(kLargestNegative), B(kLargest), kLargestNegative},
    {"1E37*100", Op::kMultiply, R(1e37), R(100), kLargest},
    {"-1E37*100", Op::kMultiply, R(-1e37), R(100), kLargestNegative},
    {"largest/smallest", Op::kDivide, B(kLargest), Real::Smallest(), kLargest},
    {"1/0", Op::kDivide, R(1), R(0), kLargest},
    {"-1/0", Op::kDivide, R(-1), R(0), kLargestNegative},
    {"0/0", Op::kDivide, R(0), R(0), kZero},
    // Results below the format become zero.
    {"smallest*smallest", Op::kMultiply, Real::Smallest(), Real::Smallest(), kZero},
    {"smallest/2", Op::kDivide, Real::Smallest(), R(2), kZero},
    {"smallest/1", Op::kDivide, Real::Smallest(), R(1), {0x01, 0, 0, 0, 0, 0}},
};

TEST(RealArithmetic, OperationsAreCorrectlyRoundedAndSaturate) {
  for (const OpCase& c : kOpCases) {
    EXPECT_EQ(Apply(c.op, c.a, c.b).Bytes(), c.expected) << c.what;
  }
}

// The sum kept as a double (for long runs of additions) is the Real sum:
// random pairs of every size, close exponents (many ties), cancellation,
// results beyond the range and below it.
TEST(RealArithmetic, SumAsDoubleIsTheRealSum) {
  // The fixed seed gives the same pairs on every run, so a failure can be reproduced.
  std::mt19937_64 random(7);
  const auto value = [&]() {
    const std::uint64_t bits = random() & ((std::uint64_t{1} << 48) - 1);
    switch (random() % 4) {
      case 0: return Real::FromBits48(bits);  // anywhere in the range
      // The exponent is the low byte of the 48 bits, so about one value in 256 here is a zero with
      // junk in its other bits.
      case 1: return Real::FromBits48((bits & ~std::uint64_t{0xFF}) | (0x80 + random() % 8));  // near 1
      // Exponent bytes 0x80 to 0x87 give magnitudes from 0.5 to just under 128. The operands then
      // overlap in most of their bits, which is where ties come up.
      case 2: return Real::FromBits48((bits & ~std::uint64_t{0xFF}) | (random() % 2 == 0 ? 0xFE + random() % 2 : 1 + random() % 3));
      // The two ends of the range: 0xFE and 0xFF make sums that overflow, 1 to 3 make differences
      // that fall below the smallest value.
      default: return Real::FromInt(static_cast<std::int64_t>(random() % 2001) - 1000);
    }
  };
  for (int i = 0; i < 2000000; ++i) {
    const Real a = value();
    // One pair in eight nearly cancels. The bits 0x58 are 2^(88 - 129) = 2^-41, so b is minus a,
    // moved by a tiny share of another value; when the two are of like size, few or none of the
    // leading bits survive the sum.
    const Real b = random() % 8 == 0 ? -a + value() * Real::FromBits48(0x58) : value();
    const double fast = detail::SumAsDouble(a.ToDouble(), b.ToDouble());
    const double slow = (a + b).ToDouble();
    // Comparing the bit patterns also tells -0.0 from 0.0, which == on doubles would let through.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(slow))
        << a.ToDouble() << " + " << b.ToDouble();
  }
}

TEST(RealArithmetic, NegationFlipsOnlyTheSignBit) {
  const Real x = R(85.2);
  // 85.2 ends in 0x2A; setting the sign bit 0x80 makes it 0xAA and leaves the other five bytes
  // alone.
  EXPECT_EQ((-x).Bytes(), (Bytes{0x87, 0x66, 0x66, 0x66, 0x66, 0xAA}));
  EXPECT_EQ(-(-x), x);
  EXPECT_EQ(Abs(-x), x);
  EXPECT_EQ(Abs(x), x);
  // Zero is the exception to the flip: it has no negative form, so its sign bit must stay clear.
  EXPECT_EQ((-Real()).Bytes(), kZero);
}

TEST(RealArithmetic, CompareOrdersByValue) {
  // Must stay strictly ascending and free of duplicates, because the loops below take the expected
  // result from the indices alone: i = 0 and j = 11 expect -1, the largest negative being less
  // than the largest.
  const Real ordered[] = {B(kLargestNegative), R(-1e37), R(-1), R(-1e-37), Real(), Real::Smallest(), R(1e-37),
                          R(0.5),              R(1),     R(85.2), R(1e37),  B(kLargest)};
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    for (std::size_t j = 0; j < std::size(ordered); ++j) {
      const int expected = i < j ? -1 : (i > j ? 1 : 0);
      EXPECT_EQ(Compare(ordered[i], ordered[j]), expected) << i << " " << j;
      EXPECT_EQ(ordered[i] < ordered[j], i < j);
      EXPECT_EQ(ordered[i] == ordered[j], i == j);
    }
  }
}

// --- Whole and fraction parts ----------------------------------------------

struct PartsCase {
  double x;
  // The whole part is cut towards zero and the fraction keeps the sign of x, so -2.5 splits into
  // -2 and -0.5.
  double int_part;
  double frac_part;
  double rounded;
};

const PartsCase kPartsCases[] = {
    {2.5, 2, 0.5, 3},
    {-2.5, -2, -0.5, -3},    // halves away from zero
    {3.5, 3, 0.5, 4},
    {2.4999, 2, 0.4999, 2},
    {-0.4, 0, -0.4, 0},
    {0.5, 0, 0.5, 1},
    {-0.5, 0, -0.5, -1},
    {7, 7, 0, 7},
    {1e20, 1e20, 0, 1e20},
    {123456.75, 123456, 0.75, 123457},
};

TEST(RealParts, IntFracRoundTrunc) {
  for (const PartsCase& c : kPartsCases) {
    const Real x = R(c.x);
    EXPECT_EQ(Int(x), R(c.int_part)) << c.x;
    EXPECT_EQ(Trunc(x), R(c.int_part)) << c.x;
    // Only near, because x was already rounded to steps of 2^-38 around 2.4999. Its fraction
    // carries that error and need not be the Real nearest to 0.4999. The next line is exact all
    // the same: the parts must add up to x.
    EXPECT_NEAR(Frac(x).ToDouble(), c.frac_part, 1e-9) << c.x;
    EXPECT_EQ(Int(x) + Frac(x), x) << c.x;
    EXPECT_EQ(Round(x), R(c.rounded)) << c.x;
  }
}

TEST(RealParts, FracKeepsTheSignAndIsExact) {
  EXPECT_EQ(Frac(R(-7.25)), R(-0.25));
  // At 1e30 one step of the format is 2^60, so no fraction bits are left.
  EXPECT_EQ(Frac(R(1e30)), Real());
  // The largest fraction below one keeps every bit.
  const Real almost_one = B({0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  EXPECT_EQ(Frac(almost_one), almost_one);
  EXPECT_EQ(Int(almost_one), Real());
  // The value is 1 - 2^-40, so rounding has to carry into the next exponent.
  EXPECT_EQ(Round(almost_one), R(1));
}

TEST(RealParts, TruncToInt32ReportsRange) {
  std::int32_t n = 99;
  EXPECT_TRUE(TruncToInt32(R(-7.9), n));
  EXPECT_EQ(n, -7);
  // Both limits are tested after truncation: 2147483647.5 still fits since the half is dropped,
  // and so does -2147483648.9 below, while 2147483648.0 does not.
  EXPECT_TRUE(TruncToInt32(R(2147483647.5), n));
  EXPECT_EQ(n, 2147483647);
  EXPECT_TRUE(TruncToInt32(R(-2147483648.9), n));
  // Written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(n, -2147483647 - 1);
  EXPECT_FALSE(TruncToInt32(R(2147483648.0), n));
  // A failed conversion overwrites n with 0 and does not leave the earlier result in place.
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(TruncToInt32(B(kLargestNegative), n));
}

// --- Functions --------------------------------------------------------------

TEST(RealFunctions, SquareRootIsCorrectlyRounded) {
  EXPECT_EQ(Sqrt(R(2)).Bytes(), (Bytes{0x81, 0xFA, 0x33, 0xF3, 0x04, 0x35}));
  EXPECT_EQ(Sqrt(R(81)), R(9));
  EXPECT_EQ(Sqrt(Real()), Real());
  // Double square roots that are ties while the exact root is not.
  EXPECT_EQ(Sqrt(B({0x71, 0x1E, 0x38, 0xDD, 0x0C, 0x7D})).Bytes(), (Bytes{0x79, 0x29, 0x15, 0x32, 0xF9, 0x33}));
  // The root halves the power of two: exponent byte 0x91 is 2^16, its root 2^8 has 0x89.
  EXPECT_EQ(Sqrt(B({0x91, 0xDC, 0x9C, 0xFC, 0x27, 0x05})).Bytes(), (Bytes{0x89, 0xBD, 0x35, 0x7A, 0x8D, 0x02}));
  EXPECT_EQ(Sqrt(B({0x75, 0x08, 0x5E, 0xBB, 0x30, 0x6A})).Bytes(), (Bytes{0x7B, 0xA9, 0x0E, 0x08, 0x23, 0x2D}));
}

TEST(RealFunctions, ValuesAreTheNearest48BitReals) {
  EXPECT_EQ(Exp(R(1)).Bytes(), (Bytes{0x82, 0xA3, 0x58, 0x54, 0xF8, 0x2D}));
  EXPECT_EQ(Ln(R(10)).Bytes(), (Bytes{0x82, 0xAB, 0xDD, 0x8D, 0x5D, 0x13}));
  // Multiplying by 4 only adds 2 to the exponent, so the rounded pi/4 must have the same fraction
  // bits as the rounded pi.
  EXPECT_EQ(ArcTan(R(1)) * R(4), R(M_PI));
  EXPECT_EQ(Sin(Real()), Real());
  EXPECT_EQ(Cos(Real()), R(1));
  EXPECT_EQ(Exp(Real()), R(1));
  EXPECT_EQ(Ln(R(1)), Real());
  // The argument is itself rounded, so an exact 0.5 cannot be asked for; 1e-12 is about one step
  // of the format just above 0.5.
  EXPECT_NEAR(Sin(R(M_PI / 6)).ToDouble(), 0.5, 1e-12);
  EXPECT_NEAR(Cos(R(M_PI / 3)).ToDouble(), 0.5, 1e-12);
  EXPECT_NEAR(ArcTan(R(-1e30)).ToDouble(), -M_PI / 2, 1e-12);
}

TEST(RealFunctions, OutOfDomainAndOutOfRangeNeitherWrapNorTrap) {
  EXPECT_EQ(Sqrt(R(-4)), Real());
  EXPECT_EQ(Ln(R(-1)), Real());
  // The logarithm falls without limit towards zero, so it saturates, whereas a negative argument
  // gives zero.
  EXPECT_EQ(Ln(Real()).Bytes(), kLargestNegative);
  // 85.2 / ln 2 is about 122.9, so the result lies between 2^122 and 2^123 and its exponent byte
  // is 122 + 129.
  EXPECT_EQ(Exp(R(85.2)).ExponentByte(), 251);  // about 9.1E36, in range
  // e^100 is about 2.7E43, above the largest value; e^-100, about 3.7E-44, is below the smallest
  // and becomes zero.
  EXPECT_EQ(Exp(R(100)).Bytes(), kLargest);
  EXPECT_EQ(Exp(R(-100)), Real());
  EXPECT_NEAR(Sin(B(kLargest)).ToDouble(), std::sin(B(kLargest).ToDouble()), 1e-12);
}

}  // namespace
}  // namespace real
