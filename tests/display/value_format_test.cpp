#include "display/value_format.h"

#include <gtest/gtest.h>

#include <string>

#include "real/real_text.h"

namespace display {
namespace {

using real::Real;

Real R(std::string_view text) {
  Real value;
  EXPECT_EQ(real::ReadReal(text, value), 0) << text;
  return value;
}

FormatSettings Continental() {
  FormatSettings settings;
  settings.decimal_separator = ',';
  settings.thousands_separator = '.';
  return settings;
}

FormatSettings SymbolAfter(std::string symbol) {
  FormatSettings settings;
  settings.currency_symbol = std::move(symbol);
  settings.currency_before = false;
  return settings;
}

struct NumberCase {
  const char* value;
  int code;
  int decimals;
  int width;
  const char* shown;
  FormatSettings settings = {};
  bool zero_suppression = false;
};

// (value, format, decimals, width, settings) -> the characters of the column.
const NumberCase kNumberCases[] = {
    // Fixed, with and without thousands separators.
    {"1234.5", 7, 2, 12, "   1,234.50 "},
    {"1234.5", 1, 2, 12, "    1234.50 "},
    {"-1234.5", 7, 2, 12, "  -1,234.50 "},
    {"1234567.891", 7, 0, 12, "  1,234,568 "},
    {"123", 7, 0, 6, "  123 "},
    {"0.005", 1, 2, 9, "    0.01 "},
    {"-0.005", 1, 2, 9, "   -0.01 "},
    {"2.675", 1, 2, 9, "    2.68 "},  // the rounding bias rounds a written half up
    {"1234.5", 7, 2, 12, "   1.234,50 ", Continental()},
    {"12345678", 7, 0, 9, "*********"},
    // Currency: symbol before or after, negatives in parentheses, no blank after ")".
    {"-1234.5", 8, 0, 10, "  ($1,235)"},
    {"-1234.5", 2, 0, 10, "   ($1235)"},
    {"1234.5", 8, 2, 12, "  $1,234.50 "},
    {"1234.5", 8, 2, 14, "  1,234.50EUR ", SymbolAfter("EUR")},
    {"-3", 2, 1, 9, "  (3.0kr)", SymbolAfter("kr")},
    {"-1234.5", 8, 2, 12, " ($1.234,50)", Continental()},
    // Parenthesised fixed.
    {"-1234.5", 18, 1, 10, "  (1234.5)"},
    {"-1234.5", 19, 1, 10, " (1,234.5)"},
    {"1234.5", 19, 1, 10, "  1,234.5 "},
    // Percent: flush with the right edge.
    {"0.125", 3, 1, 9, "    12.5%"},
    {"12.345", 9, 0, 9, "   1,235%"},
    {"-0.5", 3, 0, 4, "-50%"},
    {"-0.5", 3, 0, 3, "***"},
    // Scientific: sized by the width, decimals unused, eight columns or fewer too narrow.
    {"1234.5", 4, 5, 12, " 1.2345E+03 "},
    {"-1234.5", 4, 0, 12, "-1.2345E+03 "},
    {"1234.5", 4, 0, 9, " 1.2E+03 "},
    {"1234.5", 4, 0, 8, "********"},
    {"0.000123", 4, 0, 20, "    1.230000000E-04 "},  // the field stops at 16,
    {"1234.5", 4, 0, 12, " 1,2345E+03 ", Continental()},
    // General.
    {"0", 17, 0, 9, "       0 "},
    {"1E-11", 17, 0, 9, "   1E-11 "},
    {"-1E-11", 17, 0, 9, "  -1E-11 "},
    {"0.5", 17, 0, 9, "     0.5 "},
    {"3.14159265", 17, 0, 9, "3.141592 "},  // cut, not rounded,
    {"123456789012", 17, 0, 9, " 1.2E+11 "},
    {"0.5", 17, 0, 9, "     0,5 ", Continental()},
    {"12345678", 17, 0, 9, "12345678 "},
    {"123456789", 17, 0, 9, " 1.2E+08 "},
    {"1234567890", 17, 0, 10, " 1.23E+09 "},
    // Hidden, Default and non-formats show blank; so do zeros with zero suppression.
    {"42", 5, 0, 5, "     "},
    {"42", 0, 0, 5, "     "},
    {"42", 20, 2, 5, "     "},
    {"42", 127, 2, 5, "     "},
    {"0", 1, 2, 9, "         ", {}, true},
    {"0.001", 1, 2, 9, "    0.00 ", {}, true},  // not exactly zero,
    // Dates.
    {"1", 10, 0, 10, "01-Jan-00 "},
    {"32143", 14, 0, 17, " January 1, 1988 "},
    {"31794", 10, 0, 10, "17-Jan-87 "},
    {"31794.9", 11, 0, 10, "   17-Jan "},
    {"31794", 12, 0, 10, "   Jan-87 "},
    {"31794", 13, 0, 10, " 01/17/87 "},
    {"31794", 14, 0, 18, " January 17, 1987 "},
    {"36892", 10, 0, 12, "01-Jan-2001 "},
    {"36892", 14, 0, 16, "January 1, 2001 "},
    {"60", 13, 0, 9, "02/29/00 "},
    {"61", 13, 0, 9, "03/01/00 "},
    {"366", 13, 0, 9, "12/31/00 "},
    {"367", 13, 0, 9, "01/01/01 "},
    {"73051", 10, 0, 12, "01-Jan-2100 "},  // after 2099: all four digits
    {"-31794", 10, 0, 10, "16-Jan-87 "},  // the nudge is added before the sign is dropped,
    {"31793.9999999", 10, 0, 10, "17-Jan-87 "},
    {"2958525", 10, 0, 12, "31-Dec-9999 "},
    {"2958526", 10, 0, 12, "************"},
    {"1E30", 10, 0, 12, "************"},
    {"31794", 10, 0, 9, "*********"},
    // Times.
    {"0.5", 15, 0, 11, "12:00:00PM "},
    {"0", 15, 0, 11, "12:00:00AM "},
    {"0.5", 16, 0, 9, "12:00:00 "},
    {"0", 16, 0, 9, "00:00:00 "},
    {"0.58700231481", 15, 0, 11, "02:05:17PM "},
    {"0.58700231481", 15, 0, 10, "**********"},
    {"0.58688657407", 16, 0, 9, "14:05:07 "},
    {"31794.25", 16, 0, 9, "06:00:00 "},
    {"0.041666", 16, 0, 9, "01:00:00 "},       // seconds rounded up to a whole minute
    {"0.99999999", 16, 0, 9, "00:00:00 "},     // carried through the hour and the day
};

TEST(NumberCellText, Table) {
  for (const NumberCase& c : kNumberCases) {
    NumberDisplayOptions options;
    options.zero_suppression = c.zero_suppression;
    const FormatPair format{static_cast<std::uint8_t>(c.code), static_cast<std::uint8_t>(c.decimals)};
    EXPECT_EQ(NumberCellText(R(c.value), format, c.width, c.settings, options, "label"), c.shown)
        << c.value << " code " << c.code << " decimals " << c.decimals << " width " << c.width;
  }
}

TEST(NumberCellText, LabelFormatShowsTheContentsText) {
  const FormatPair label{6, 0};
  EXPECT_EQ(NumberCellText(R("3"), label, 9, {}, {}, "=A1+B1"), "  =A1+B1 ");
  EXPECT_EQ(NumberCellText(R("3"), label, 5, {}, {}, "=A1+B1"), "*****");
  NumberDisplayOptions suppress;
  suppress.zero_suppression = true;
  EXPECT_EQ(NumberCellText(R("0"), label, 9, {}, suppress, "=A1-A1"), "         ");
}

TEST(NumberCellText, WidthOneAndHugeDecimalsAreSafe) {
  EXPECT_EQ(NumberCellText(R("5"), {1, 0}, 1, {}, {}, ""), "*");
  EXPECT_EQ(NumberCellText(R("5"), {1, 255}, 20, {}, {}, ""), std::string(20, '*'));
  EXPECT_EQ(NumberCellText(R("1E38"), {7, 2}, 240, {}, {}, "").size(), 240u);
}

TEST(FormatNumberText, TrimsBothEnds) {
  EXPECT_EQ(FormatNumberText(R("1234.5"), 7, 2, 12), "1,234.50");
  EXPECT_EQ(FormatNumberText(R("-1234.5"), 8, 0, 12), "($1,235)");
  EXPECT_EQ(FormatNumberText(R("0.125"), 3, 1, 9), "12.5%");
  EXPECT_EQ(FormatNumberText(R("1234.5"), 7, 2, 5), "*****");
  EXPECT_EQ(FormatNumberText(R("42"), 5, 0, 9), "");
  EXPECT_EQ(FormatNumberText(R("0.5"), 6, 0, 9), "0.5");
  EXPECT_EQ(FormatNumberText(R("1234.5"), 7, 2, 12, Continental()), "1.234,50");
}

TEST(RoundDecimals, HalvesAwayFromZeroAndHugeValuesUnchanged) {
  struct Case {
    const char* value;
    int decimals;
    const char* rounded;
  };
  const Case cases[] = {
      {"2.5", 0, "3"},          {"-2.5", 0, "-3"},   {"0.125", 2, "0.13"},
      {"-0.125", 2, "-0.13"},   {"1.005", 2, "1.01"}, {"1.0049", 2, "1"},
      {"123.456", 1, "123.5"},  {"0", 5, "0"},        {"1E37", 2, "1E37"},
      {"1.7E38", 0, "1.7E38"},  {"-1E37", 11, "-1E37"}, {"0.5", 39, "0.5"},
  };
  for (const Case& c : cases) {
    const Real expected = R(c.rounded);
    const Real got = RoundDecimals(R(c.value), c.decimals);
    EXPECT_NEAR(got.ToDouble(), expected.ToDouble(), std::abs(expected.ToDouble()) * 1e-11)
        << c.value << " to " << c.decimals;
  }
}

TEST(GeneralText, FieldSizes) {
  struct Case {
    const char* value;
    int n;
    const char* text;
  };
  const Case cases[] = {
      {"1234.5", 20, "1234.5"},
      {"1234.5", 4, "1234"},          // cut, not rounded
      {"1234.5", 3, "1E+03"},         // too long even in exponent form
      {"-0.5", 20, "-0.5"},
      {"0.333333333333", 20, "0.3333333333"},
      {"1E-10", 20, "1E-10"},         // not above 1E-10: exponent form
      {"3E-10", 20, "0.0000000003"},
      {"1E20", 20, "1E+20"},
      {"1E20", 21, "100000000000000000000"},
      {"1E20", 8, "1E+20"},
      {"-1.23456789E25", 10, "-1.234E+25"},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralText(R(c.value), c.n), c.text) << c.value << " in " << c.n;
}

TEST(FormatNameText, NamesOfTheStatusLine) {
  struct Case {
    std::uint8_t format_byte;
    int decimals;
    const char* name;
  };
  const Case cases[] = {
      {1, 2, "Fixed (2)"},
      {8, 0, "Currency (0,)"},
      {128 + 19, 3, "(U) (Fixed) (3,)"},
      {18, 1, "(Fixed) (1)"},
      {4, 2, "Scientific"},
      {128, 0, "(U) Default"},
      {0, 0, "Default"},
      {9, 11, "Percent (11,)"},
      {14, 0, "Month DD, YYYY"},
      {16, 0, "HH:MM Military"},
      {20, 2, ""},
      {127, 2, ""},
      {128 + 20, 2, "(U) "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNameText(c.format_byte, c.decimals), c.name) << int{c.format_byte};
}

TEST(EffectiveFormat, OwnFormatElseCurrentDefault) {
  const FormatPair page_default{3, 1};
  EXPECT_EQ(EffectiveFormat(0, 4, page_default), page_default);
  EXPECT_EQ(EffectiveFormat(128, 4, page_default), page_default);
  EXPECT_EQ(EffectiveFormat(128 + 2, 4, page_default), (FormatPair{2, 4}));
  EXPECT_EQ(EffectiveFormat(17, 0, page_default), (FormatPair{17, 0}));
}

}  // namespace
}  // namespace display
