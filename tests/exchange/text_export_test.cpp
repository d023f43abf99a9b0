// A small worksheet written as CSV, tab-separated text and PRN, and numbers
// written so that they read back as the same value.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "frame/modules/exchange/delimited_reader.h"
#include "frame/modules/exchange/delimited_writer.h"
#include "frame/modules/exchange/number_text.h"
#include "frame/modules/exchange/prn_writer.h"
#include "frame/modules/exchange/worksheet_sink.h"
#include "frame/modules/exchange/worksheet_source.h"
#include "model/column_widths.h"
#include "real/real_text.h"
#include "tests/exchange/exchange_fixture.h"

namespace exchange {
namespace {

class TextExport : public ExchangeTest {
 protected:
  void Enter(std::string_view address, std::string_view text) {
    WorksheetSink sink(state, At(address), report, {});
    ASSERT_TRUE(sink.Entry(Position{}, text));
  }
  std::string Write(std::string_view first, std::string_view last, char separator) {
    WorksheetSource source(state, model::Block{At(first), At(last)}, report);
    std::string out;
    EXPECT_EQ(separator == 0 ? WritePrnText(source, out) : WriteDelimitedText(source, separator, out), 0);
    return out;
  }
  void Filled() {
    Enter("A1", "Name");
    Enter("B1", "1.5");
    Enter("D1", "=B1*2");
    Enter("A2", "a \"quoted\", text");
    Enter("C2", "^mid");
    Enter("A3", "=1/0");
    Enter("B3", " lead");
    Enter("A5", "A label much longer than its column");
    Enter("C5", "7");
  }
  ExchangeReport report;
};

TEST_F(TextExport, CsvRowsEndAfterTheirLastCellAndQuoteWhatNeedsIt) {
  Filled();
  EXPECT_EQ(Write("A1", "D5", ','),
            "Name,1.5,,3\r\n"
            "\"a \"\"quoted\"\", text\",,mid\r\n"
            ",\" lead\"\r\n"
            "\r\n"
            "A label much longer than its column,,7\r\n");
  // The formula written as its value, the error cell left empty: both noted.
  EXPECT_EQ(report.Notes(), 2u);
}

TEST_F(TextExport, TabsAndPagesAfterAFormFeedLine) {
  Enter("A1;1", "1");
  Enter("B1;1", "x,y");
  Enter("A2;3", "3");
  EXPECT_EQ(Write("A1;1", "B2;3", '\t'), "1\tx,y\r\n\f\r\n\f\r\n\r\n3\r\n");
}

TEST_F(TextExport, DatesAsIsoDatesExceptTheDayThatNeverWas) {
  WorksheetSink sink(state, At("A1"), report, {});
  sink.Number(Position{0, 0, 0}, real::Real::FromInt(45306), NumberFormat{13, 0});
  sink.Number(Position{1, 0, 0}, real::Real::FromInt(60), NumberFormat{10, 0});
  sink.Number(Position{2, 0, 0}, real::Real::FromInt(61), NumberFormat{14, 0});
  EXPECT_EQ(Write("A1", "C1", ','), "2024-01-15,60,1900-03-01\r\n");
}

TEST_F(TextExport, PrnShowsTheBlockAsTheScreenDoes) {
  Filled();
  model::SetWidthEntry(state.Settings().CurrentView().widths, 0, 2, 5, true);
  EXPECT_EQ(Write("A1", "D5", 0),
            "Name          1.5             3\n"
            "a \"quoted\", text   mid\n"
            "ERROR     lead\n"
            "\n"
            "A label much longe   7\n");
}

TEST_F(TextExport, WhatTheCsvWriterWritesTheReaderReadsBack) {
  Filled();
  const std::string csv = Write("A1", "D5", ',');
  ExchangeReport again;
  modules::NewWorksheet(state, modules::kNewWorksheetAtStart);
  WorksheetSink sink(state, At("A1"), again, {});
  ASSERT_EQ(ReadDelimitedText(csv, ',', TextEncoding::kDetect, sink), 0);
  EXPECT_EQ(Contents("A2"), "'a \"quoted\", text");
  EXPECT_EQ(Contents("B3"), "' lead");
  EXPECT_EQ(Contents("D1"), "3");
  EXPECT_EQ(Contents("C5"), "7");
}

TEST(NumberText, ReadsBackAsTheSameValue) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 40000; ++i) {
    // Any sign, exponent and fraction of the 48-bit real; half of them of
    // the magnitudes written in fixed notation (10^-4 to 2^53), a quarter of
    // those short decimals such as prices.
    std::uint64_t bits = random() & ((std::uint64_t{1} << 48) - 1);
    if (i % 2 == 1) bits = (bits & ~std::uint64_t{0xFF}) | (129 - 13 + random() % 66);
    real::Real value = real::Real::FromBits48(bits);
    if (i % 4 == 3) value = real::Real::FromDouble(static_cast<double>(random() % 2000001) / 100.0 - 10000.0);
    if (value.ExponentByte() == 0) continue;
    const std::string text = NumberText(value);
    real::Real back;
    ASSERT_EQ(real::ReadReal(text, back), 0) << text;
    ASSERT_TRUE(back == value) << text;
    ASSERT_LE(text.size(), 20u) << text;
  }
  EXPECT_EQ(NumberText(real::Real::FromInt(-12345678)), "-12345678");
  EXPECT_EQ(NumberText(real::Real::FromDouble(0.1)), "0.1");
  EXPECT_EQ(NumberText(real::Real::FromDouble(1e20)), "1E+20");
  EXPECT_EQ(NumberText(real::Real()), "0");
}

// A number with a short exact decimal expansion is written as that
// decimal: its digits, the point, no trailing zeros.
TEST(NumberText, WritesShortDecimalsAsThemselves) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0.0625, "0.0625"}, Case{-0.25, "-0.25"}, Case{123.375, "123.375"}, Case{0.0001220703125, "0.0001220703125"},
                        Case{-1234.5, "-1234.5"}, Case{100000.125, "100000.125"}, Case{-0.5, "-0.5"}}) {
    EXPECT_EQ(NumberText(real::Real::FromDouble(c.value)), c.text);
  }
  // Prices whose nearest 48-bit real lies a little apart from them.
  for (const char* text : {"60152.27", "88925.93", "4866.26", "41784.1", "0.07", "1234567.89", "-99999.99"}) {
    real::Real value;
    ASSERT_EQ(real::ReadReal(text, value), 0);
    EXPECT_EQ(NumberText(value), text);
  }
  // u / 2^m is u x 5^m / 10^m exactly: its digits are those of u x 5^m
  // with m decimals, the shortest text there is when they are at most the
  // eleven digits a 48-bit real always keeps.
  std::mt19937_64 random(29);
  for (int i = 0; i < 20000; ++i) {
    const int m = static_cast<int>(random() % 9);
    const auto u = static_cast<long long>(random() % (1u << 24));
    long long digits_value = u;
    for (int k = 0; k < m; ++k) digits_value *= 5;
    std::string digits = std::to_string(digits_value);
    if (digits.size() > 11) continue;
    if (digits.size() <= static_cast<std::size_t>(m)) digits.insert(0, static_cast<std::size_t>(m) + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - static_cast<std::size_t>(m));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(m));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    const double value = std::ldexp(static_cast<double>(u), -m);
    if (value < 1e-4) continue;  // written in scientific notation
    const bool negative = random() % 2 == 0;
    EXPECT_EQ(NumberText(real::Real::FromDouble(negative ? -value : value)), (negative ? "-" : "") + text);
  }
}

}  // namespace
}  // namespace exchange
