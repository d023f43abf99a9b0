#include "ui/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace ui {
namespace {

TEST(ShortString, CutsToItsField) {
  std::string long_text(300, 'x');
  ShortString s(long_text);
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(s.Bytes()[0], 255);
  s.Assign("abcdef", 4);
  EXPECT_EQ(s, "abcd");
  s.Append(std::string(300, 'y'));
  EXPECT_EQ(s.size(), 255u);
  EXPECT_EQ(s[3], 'd');
  EXPECT_EQ(s[4], 'y');
  s.Cut(2);
  EXPECT_EQ(s, "ab");
  s.Cut(10);
  EXPECT_EQ(s, "ab");
}

TEST(ShortString, StoredBytesReadBack) {
  ShortString s("Tab\x01\xFF");
  EXPECT_EQ(s.Bytes()[0], 5);
  EXPECT_EQ(s.Bytes()[5], 0xFF);
  EXPECT_EQ(ShortString::FromBytes(s.Bytes()), s.view());
  const std::uint8_t stored[] = {0};
  EXPECT_TRUE(ShortString::FromBytes(stored).empty());
}

TEST(TextUtils, NumberText) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(7), "7");
  EXPECT_EQ(NumberText(-42), "-42");
  EXPECT_EQ(NumberText(std::numeric_limits<std::int32_t>::max()), "2147483647");
  EXPECT_EQ(NumberText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(TextUtils, RepeatChar) {
  EXPECT_EQ(RepeatChar('-', 0), "");
  EXPECT_EQ(RepeatChar('-', -5), "");
  EXPECT_EQ(RepeatChar('=', 3), "===");
  EXPECT_EQ(RepeatChar('a', 400).size(), 255u);
}

struct PadCase {
  const char* s;
  char c;
  int n;
  const char* right;
  const char* left;
  const char* center;
};

const PadCase kPadCases[] = {
    {"abc", '*', 2, "abc", "abc", "abc"},
    {"abc", '*', 3, "abc", "abc", "abc"},
    {"abc", '*', 5, "abc**", "**abc", "*abc*"},
    {"ab", '-', 7, "ab-----", "-----ab", "--ab---"},
    {"ab", '-', 8, "ab------", "------ab", "---ab---"},
    {"", '.', 3, "...", "...", "..."},
    {"x", ' ', 0, "x", "x", "x"},
    {"x", ' ', -1, "x", "x", "x"},
};

TEST(TextUtils, InsertThousandsGroupsTheFirstDigitRun) {
  struct Case {
    const char* text;
    char separator;
    const char* grouped;
  };
  const Case cases[] = {{"1", ',', "1"},           {"999", ',', "999"},           {"1000", ',', "1,000"},
                        {"1234567", '.', "1.234.567"}, {"-12345.678", ',', "-12,345.678"}, {"$1000000", ',', "$1,000,000"},
                        {"abc", ',', "abc"},       {"", ',', ""}};
  for (const Case& c : cases) {
    std::string text = c.text;
    InsertThousands(text, c.separator);
    EXPECT_EQ(text, c.grouped) << c.text;
  }
}

TEST(TextUtils, PadAndCenter) {
  for (const PadCase& c : kPadCases) {
    EXPECT_EQ(PadRight(c.s, c.c, c.n), c.right) << c.s << " " << c.n;
    EXPECT_EQ(PadLeft(c.s, c.c, c.n), c.left) << c.s << " " << c.n;
    EXPECT_EQ(Center(c.s, c.c, c.n), c.center) << c.s << " " << c.n;
  }
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(Center("ab", 5), " ab  ");
  EXPECT_EQ(PadRight("ab", '.', 1000).size(), 255u);
  EXPECT_EQ(Center("ab", '.', 1000).size(), 255u);
}

TEST(TextUtils, Trim) {
  EXPECT_EQ(TrimTrailing("  ab \t\x01 "), "  ab");
  EXPECT_EQ(Trim("  ab \t\x01 "), "ab");
  EXPECT_EQ(Trim(" \x1F a b \x20"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimTrailing(""), "");
  // Code 128 and above are characters, not blanks.
  EXPECT_EQ(Trim("\xFF a \xB0"), "\xFF a \xB0");
}

TEST(TextUtils, Case) {
  EXPECT_EQ(UpperCase("abz AZ 09 [`{\x81\xE1"), "ABZ AZ 09 [`{\x81\xE1");
  EXPECT_EQ(LowerCase("ABZ az @[\x9A"), "abz az @[\x9A");
}

TEST(TextUtils, SearchBytes) {
  const char area[] = {'a', 'b', '\0', 'c', 'a', 'b', 'c'};
  EXPECT_EQ(SearchBytes(area, sizeof area, "abc"), 4);
  EXPECT_EQ(SearchBytes(area, sizeof area, "ab"), 0);
  EXPECT_EQ(SearchBytes(area, sizeof area, std::string_view("\0c", 2)), 2);
  EXPECT_EQ(SearchBytes(area, sizeof area, "abd"), -1);
  EXPECT_EQ(SearchBytes(area, sizeof area, ""), -1);
  EXPECT_EQ(SearchBytes(area, 2, "abc"), -1);
  EXPECT_EQ(SearchBytes(area, 6, "abc"), -1);  // only the given length counts
  EXPECT_EQ(SearchBytes(area, 0, "a"), -1);
}

}  // namespace
}  // namespace ui
