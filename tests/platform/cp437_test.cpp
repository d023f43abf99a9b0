#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Cp437, EveryByteButZeroRoundTripsThroughItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    std::uint8_t back = 0;
    ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), back)) << byte;
    EXPECT_EQ(back, byte);
  }
  // Zero shows as a blank, which reads back as the space.
  std::uint8_t back = 0;
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  ASSERT_TRUE(UnicodeToCp437(Cp437ToUnicode(0), back));
  EXPECT_EQ(back, 0x20);
}

struct GlyphCase {
  std::uint8_t byte;
  const char* utf8;
};

TEST(Cp437, GlyphsOfControlBytesAndGraphics) {
  const GlyphCase cases[] = {
      {0x01, "☺"}, {0x03, "♥"}, {0x0D, "♪"}, {0x1A, "→"}, {0x1F, "▼"}, {0x7F, "⌂"},
      {0x80, "Ç"}, {0x9E, "₧"}, {0xB3, "│"}, {0xC9, "╔"}, {0xCD, "═"}, {0xDB, "█"},
      {0xE1, "ß"}, {0xE3, "π"}, {0xFA, "·"}, {0xFE, "■"}, {0xFF, "\u00A0"}, {'A', "A"},
  };
  for (const GlyphCase& c : cases) {
    std::string out;
    AppendUtf8(out, Cp437ToUnicode(c.byte));
    EXPECT_EQ(out, c.utf8) << int{c.byte};
  }
}

TEST(Cp437, TypedCharactersMapToPrintableBytesOnly) {
  struct Case {
    char32_t typed;
    bool maps;
    std::uint8_t byte;
  };
  const Case cases[] = {
      {U'a', true, 'a'},      {U'~', true, '~'},     {U'é', true, 0x82},   {U'£', true, 0x9C},
      {U'β', true, 0xE1},     {U'µ', true, 0xE6},    {U'½', true, 0xAB},   {U'☺', false, 0},
      {U'\u00A0', false, 0},  {U'⌂', false, 0},      {U'€', false, 0},     {U'\t', false, 0},
  };
  for (const Case& c : cases) {
    std::uint8_t byte = 0;
    EXPECT_EQ(TypedUnicodeToCp437(c.typed, byte), c.maps) << static_cast<unsigned>(c.typed);
    if (c.maps) {
      EXPECT_EQ(byte, c.byte);
    }
  }
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
  for (char32_t cp : {U'\0', U'A', U'\u00E9', U'\u2502', U'\U0001F600', U'\U0010FFFF'}) {
    std::string text;
    AppendUtf8(text, cp);
    std::size_t position = 0;
    char32_t back = 0;
    ASSERT_EQ(DecodeUtf8(text, position, back), Utf8Status::Ok);
    EXPECT_EQ(back, cp);
    EXPECT_EQ(position, text.size());
  }
  std::string replaced;
  AppendUtf8(replaced, 0xD800);
  EXPECT_EQ(replaced, "\uFFFD");
}

TEST(Utf8, RejectsMalformedAndWaitsOnIncomplete) {
  struct Case {
    std::string text;
    Utf8Status status;
    std::size_t advance;
  };
  const Case cases[] = {
      {"\xC3", Utf8Status::Incomplete, 0},          {"\xE2\x94", Utf8Status::Incomplete, 0},
      {"\xF0\x9F\x98", Utf8Status::Incomplete, 0},  {"\x80", Utf8Status::Invalid, 1},
      {"\xC0\xAF", Utf8Status::Invalid, 1},         {"\xE0\x80\xAF", Utf8Status::Invalid, 1},
      {"\xED\xA0\x80", Utf8Status::Invalid, 1},     {"\xF4\x90\x80\x80", Utf8Status::Invalid, 1},
      {"\xC3" "A", Utf8Status::Invalid, 1},         {"\xFF", Utf8Status::Invalid, 1},
      {"\xE0\x80", Utf8Status::Invalid, 1},
  };
  for (const Case& c : cases) {
    std::size_t position = 0;
    char32_t cp = 0;
    EXPECT_EQ(DecodeUtf8(c.text, position, cp), c.status) << testing::PrintToString(c.text);
    EXPECT_EQ(position, c.advance);
  }
}

TEST(Cp437, StringsConvertToUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB A\x01"), "╔═╗ A☺");
}

}  // namespace
}  // namespace platform
