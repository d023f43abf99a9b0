// NumberCellText writes the common formats of ordinary numbers a shorter
// way; every text must be the one the general steps write, byte for byte.
// The values are drawn where the shorter way has edges to get wrong: a few
// decimals, halfway points of the rounding and the values just beside them,
// whole numbers near 10^11, powers of ten, tiny and huge magnitudes, zeros
// with stray bits, and negative values that round to zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "display/value_format.h"
#include "real/real_text.h"

namespace display {
namespace {

using real::Real;

Real Read(std::string_view text) {
  Real value;
  EXPECT_EQ(real::ReadReal(text, value), 0) << text;
  return value;
}

// Configurations: the built-in one, separators swapped, symbols after the
// number, an empty symbol, blanks as separators, and ones the shorter way
// must leave to the general steps (a "." or a digit in the symbol, a digit
// as decimal separator).
std::vector<FormatSettings> Configurations() {
  std::vector<FormatSettings> all(9);
  all[1].decimal_separator = ',';
  all[1].thousands_separator = '.';
  all[2].currency_symbol = "kr";
  all[2].currency_before = false;
  all[3].currency_symbol = "";
  all[4].decimal_separator = ' ';
  all[4].thousands_separator = ' ';
  all[5].currency_symbol = "Fr.";
  all[6].currency_symbol = "C4";
  all[6].currency_before = false;
  all[7].decimal_separator = '7';
  all[8].currency_symbol = "%";  // ends the text as a percent sign does
  all[8].currency_before = false;
  return all;
}

class Values {
 public:
  explicit Values(std::uint64_t seed) : random_(seed) {}

  Real Next() {
    switch (random_() % 8) {
      case 0: return AnyBits();
      case 1: return Whole();
      case 2:
      case 3: return Nudged(FewDecimals());
      case 4: return Nudged(Halfway());
      case 5: return Nudged(NearPowerOfTen());
      case 6: return StrayZero();
      default: return Nudged(Real::FromDouble(Sign() * (static_cast<double>(random_() % 1000) / 1000.0)));
    }
  }

 private:
  double Sign() { return random_() % 2 == 0 ? 1.0 : -1.0; }
  // Any six bytes, the exponent mostly where texts are short.
  Real AnyBits() {
    const std::uint64_t bits = random_() & ((std::uint64_t{1} << 48) - 1);
    const std::uint64_t exponent = random_() % 4 == 0 ? bits & 0xFF : 80 + random_() % 110;
    return Real::FromBits48((bits & ~std::uint64_t{0xFF}) | exponent);
  }
  Real Whole() {
    const std::uint64_t limits[] = {1000, 1000000, 99999999999, 1000000000000};
    return Real::FromDouble(Sign() * static_cast<double>(random_() % limits[random_() % 4]));
  }
  // k / 10^d as typed: the nearest 48-bit value to a short decimal.
  Real FewDecimals() {
    const int decimals = static_cast<int>(random_() % 8);
    const std::uint64_t k = random_() % 10000000000;
    std::string text = std::to_string(k);
    if (decimals > 0) {
      text.insert(0, static_cast<std::size_t>(std::max(0, decimals + 1 - static_cast<int>(text.size()))), '0');
      text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    }
    return Read((Sign() < 0 ? "-" : "") + text);
  }
  // (k + 1/2) / 10^d: where rounding at d decimals turns.
  Real Halfway() {
    const int decimals = static_cast<int>(random_() % 16);
    const double k = static_cast<double>(random_() % 100000000);
    return Real::FromDouble(Sign() * (k + 0.5) / std::pow(10.0, decimals));
  }
  Real NearPowerOfTen() {
    const int power = static_cast<int>(random_() % 32) - 14;
    return Real::FromDouble(Sign() * std::pow(10.0, power));
  }
  // A zero exponent byte with other bits set, the sign bit among them.
  Real StrayZero() { return Real::FromBits48((random_() & ((std::uint64_t{1} << 48) - 1)) & ~std::uint64_t{0xFF}); }
  // A few mantissa steps either way.
  Real Nudged(Real value) {
    if (value.IsZero()) return value;
    const auto step = static_cast<std::int64_t>(random_() % 7) - 3;
    return Real::FromBits48(value.Bits48() + static_cast<std::uint64_t>(step << 8));
  }

  std::mt19937_64 random_;
};

void ExpectSameText(Real value, FormatPair format, int width, const FormatSettings& settings, bool suppress) {
  NumberDisplayOptions options;
  options.zero_suppression = suppress;
  const std::string plain = PlainNumberCellText(value, format, width, settings, options, "=A1");
  ASSERT_EQ(NumberCellText(value, format, width, settings, options, "=A1"), plain)
      << ::testing::PrintToString(value) << " code " << int{format.code} << " decimals " << int{format.decimals}
      << " width " << width << " symbol \"" << settings.currency_symbol << "\" point '"
      << settings.decimal_separator << "' thousands '" << settings.thousands_separator << "'";
}

// Random values in random formats, widths and configurations.
// TBLITE_NUMBER_TEXT_CHECKS sets how many, for a long check by hand.
TEST(NumberCellTextShortWay, RandomValuesGiveThePlainText) {
  const std::vector<FormatSettings> configurations = Configurations();
  const char* checks = std::getenv("TBLITE_NUMBER_TEXT_CHECKS");
  const long count = checks != nullptr ? std::atol(checks) : 150000;
  Values values(20261226);
  std::mt19937_64 random(7);
  for (long i = 0; i < count; ++i) {
    const Real value = values.Next();
    const auto code = static_cast<std::uint8_t>(random() % 16 == 0 ? random() % 128 : random() % kFormatCodeCount);
    const auto decimals = static_cast<std::uint8_t>(random() % 16 == 0 ? random() % 256 : random() % 18);
    const int width = random() % 32 == 0 ? 240 : static_cast<int>(random() % 28);
    const FormatSettings& settings = configurations[random() % configurations.size()];
    ExpectSameText(value, {code, decimals}, width, settings, random() % 8 == 0);
    if (HasFatalFailure()) return;
  }
}

// Every format code, 0 to 16 decimals and widths 0 to 24 for values at the
// edges: halves, 10^11 and its neighbours, powers of ten, the General limit.
TEST(NumberCellTextShortWay, EveryFormatAndWidthAtTheEdges) {
  const char* texts[] = {"0",           "0.5",          "-0.5",         "2.5",          "0.005",
                         "-0.005",      "-0.0049",      "1.005",        "9.995",        "99999999999",
                         "-99999999999", "100000000000", "99999999999.5", "9999999999.95", "999999999.995",
                         "1E-10",       "1.0000001E-10", "-3E-10",      "1E-15",        "5E-16",
                         "9.99999999999", "12345.37",   "-1234567.891", "0.1",          "1E38"};
  const std::vector<FormatSettings> configurations = Configurations();
  for (const char* text : texts) {
    const Real value = Read(text);
    for (int code = 0; code < kFormatCodeCount; ++code) {
      for (int decimals = 0; decimals <= 16; ++decimals) {
        for (int width = 0; width <= 24; ++width) {
          const FormatSettings& settings = configurations[static_cast<std::size_t>(code + width) % 3];
          ExpectSameText(value, {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(decimals)}, width,
                         settings, false);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace display
