#include "macro/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace macro {
namespace {

// Every key that has a text form of its own: named extended keys, control
// characters and code 127.
std::vector<KeyPair> NamedKeys() {
  std::vector<KeyPair> keys;
  for (std::size_t scan = 0; scan < kExtendedNameCount; ++scan) {
    if (kExtendedKeyNames[scan] != "?") keys.push_back(KeyPair{static_cast<std::uint8_t>(scan), true});
  }
  for (std::uint8_t code = 1; code <= 31; ++code) keys.push_back(KeyPair{code, false});
  keys.push_back(KeyPair{127, false});
  return keys;
}

TEST(KeyNames, EveryNamedKeyReadsBackAsItself) {
  for (KeyPair key : NamedKeys()) {
    std::string text = KeyToText(key);
    int position = 1;
    EXPECT_EQ(TextToKey(text, position), key) << text;
    EXPECT_EQ(position, static_cast<int>(text.size()) + 1) << text;
  }
}

TEST(KeyNames, EveryNamedKeyReadsBackInAnyCase) {
  for (KeyPair key : NamedKeys()) {
    std::string upper = KeyToText(key);
    std::string lower = upper;
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    int position = 1;
    EXPECT_EQ(TextToKey(upper, position), key) << upper;
    position = 1;
    EXPECT_EQ(TextToKey(lower, position), key) << lower;
  }
}

TEST(KeyNames, SlotsHoldLengthPrefixedNames) {
  const auto& extended = ExtendedNameSlots();
  EXPECT_EQ(sizeof(extended), 133u * 8u);
  EXPECT_EQ(extended[104][0], 5);  // "AltF1"
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&extended[104][1]), 5), "AltF1");
  EXPECT_EQ(extended[0][0], 6);  // "^Break"
  const auto& control = ControlNameSlots();
  EXPECT_EQ(sizeof(control), 31u * 6u);
  EXPECT_EQ(control[12][0], 5);  // code 13, "Enter"
  EXPECT_EQ(control[27][0], 1);  // code 28, "\"
  EXPECT_EQ(control[27][1], '\\');
}

struct TextCase {
  KeyPair key;
  const char* text;
};

const TextCase kTextCases[] = {
    {{13, false}, "<Enter>"},     {{27, false}, "<Esc>"},    {{8, false}, "<BkSp>"},
    {{9, false}, "<Tab>"},        {{1, false}, "<CtrlA>"},   {{26, false}, "<CtrlZ>"},
    {{28, false}, "<\\>"},        {{29, false}, "<]>"},      {{30, false}, "<^^>"},
    {{31, false}, "<^_>"},        {{127, false}, "<^BkSp>"}, {{255, false}, "<#255>"},
    {{'A', false}, "A"},          {{'<', false}, "<"},      
    {{0, true}, "<^Break>"},      {{3, true}, "<^@>"},       {{15, true}, "<ShTab>"},
    {{59, true}, "<F1>"},         {{68, true}, "<F10>"},     {{84, true}, "<ShF1>"},
    {{96, true}, "<^F3>"},        {{103, true}, "<^F10>"},   {{108, true}, "<AltF5>"},
    {{129, true}, "<Alt0>"},      {{130, true}, "<Alt->"},   {{131, true}, "<Alt=>"},
    {{132, true}, "<^PgUp>"},     {{1, true}, "<?>"},        {{43, true}, "<?>"},
    {{133, true}, "<?>"},         {{255, true}, "<?>"},
};

TEST(KeyNames, KeyToTextTable) {
  for (const TextCase& c : kTextCases) {
    EXPECT_EQ(KeyToText(c.key), c.text) << int{c.key.code} << " " << c.key.extended;
  }
  EXPECT_EQ(KeyToText(KeyPair{0, false}), std::string(1, '\0'));
}

// A text read key by key from the start.
std::vector<KeyPair> ReadAll(std::string_view text) {
  std::vector<KeyPair> keys;
  int position = 1;
  while (position <= static_cast<int>(text.size())) {
    int before = position;
    keys.push_back(TextToKey(text, position));
    if (position <= before) break;  // never loops
  }
  return keys;
}

std::vector<KeyPair> Chars(std::string_view text) {
  std::vector<KeyPair> keys;
  for (char c : text) keys.push_back(KeyPair{static_cast<std::uint8_t>(c), false});
  return keys;
}

TEST(KeyNames, TextToKeyEdgeCases) {
  EXPECT_EQ(ReadAll("<enter>"), (std::vector<KeyPair>{kKeyEnter}));
  EXPECT_EQ(ReadAll("<ENTER>"), (std::vector<KeyPair>{kKeyEnter}));
  EXPECT_EQ(ReadAll("<Ente>"), Chars("<Ente>"));
  EXPECT_EQ(ReadAll("<#255>"), Chars("<#255>"));
  EXPECT_EQ(ReadAll("<?>"), (std::vector<KeyPair>{KeyPair{1, true}}));
  EXPECT_EQ(ReadAll("ab<"), Chars("ab<"));
  EXPECT_EQ(ReadAll("<Enter"), Chars("<Enter"));
  EXPECT_EQ(ReadAll("<>"), Chars("<>"));
  EXPECT_EQ(ReadAll("<^bksp>"), (std::vector<KeyPair>{KeyPair{127, false}}));
  EXPECT_EQ(ReadAll("x<altf5><Home>y"),
            (std::vector<KeyPair>{KeyPair{'x', false}, KeyPair{108, true}, kKeyHome, KeyPair{'y', false}}));
  // A "<" that starts no name is itself; the name after it still reads.
  EXPECT_EQ(ReadAll("<<Esc>"), (std::vector<KeyPair>{KeyPair{'<', false}, kKeyEsc}));
}

TEST(KeyNames, OnlyLettersFoldForMatching) {
  // "ü" or other bytes never match a name by case folding.
  int position = 1;
  EXPECT_EQ(TextToKey("<\x81nter>", position), (KeyPair{'<', false}));
}

TEST(KeyNames, PositionOutsideTextReadsNothing) {
  int position = 0;
  EXPECT_EQ(TextToKey("abc", position), KeyPair{});
  EXPECT_EQ(position, 0);
  position = 4;
  EXPECT_EQ(TextToKey("abc", position), KeyPair{});
  EXPECT_EQ(position, 4);
  position = 3;
  EXPECT_EQ(TextToKey("abc", position), (KeyPair{'c', false}));
  EXPECT_EQ(position, 4);
}

TEST(KeyNames, FoldAndUnfold) {
  for (int code = 0; code < 256; ++code) {
    std::uint8_t byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(FoldKey(UnfoldKey(byte)), byte);
  }
  EXPECT_EQ(FoldKey(KeyPair{'a', false}), 'a');
  EXPECT_EQ(FoldKey(kKeyF1), 187);
  EXPECT_EQ(UnfoldKey(231), kKeyCtrlF10);
  // Scan codes that do not fit one byte fold to no key.
  EXPECT_EQ(FoldKey(KeyPair{128, true}), 0);
  EXPECT_EQ(FoldKey(KeyPair{132, true}), 0);
}

TEST(KeyNames, MacroKeys) {
  int extended = 0;
  for (int scan = 0; scan < 256; ++scan) {
    KeyPair key{static_cast<std::uint8_t>(scan), true};
    if (!MayStartMacro(key)) continue;
    ++extended;
    std::string name(ExtendedKeyName(key.code));
    bool alt_letter = name.size() == 4 && name.starts_with("Alt") && name[3] >= 'A' && name[3] <= 'Z';
    bool alt_digit = name.size() == 4 && name.starts_with("Alt") && name[3] >= '0' && name[3] <= '9';
    bool function = name.starts_with("ShF") || name.starts_with("AltF");
    EXPECT_TRUE(alt_letter || alt_digit || function) << name;
  }
  EXPECT_EQ(extended, 26 + 10 + 10 + 10);
  for (int code = 0; code < 256; ++code) {
    KeyPair key{static_cast<std::uint8_t>(code), false};
    bool expected = code >= 1 && code <= 26 && code != 8 && code != 9 && code != 13;
    EXPECT_EQ(MayStartMacro(key), expected) << code;
  }
  EXPECT_FALSE(MayStartMacro(kKeyF1));
  EXPECT_FALSE(MayStartMacro(ExtendedKeyNamed("^F1")));
  EXPECT_FALSE(MayStartMacro(ExtendedKeyNamed("Alt-")));
}

TEST(KeyNames, MacroFileNames) {
  EXPECT_EQ(MacroKeyFileName(ExtendedKeyNamed("AltA")), "AltA");
  EXPECT_EQ(MacroKeyFileName(ExtendedKeyNamed("ShF10")), "ShF10");
  EXPECT_EQ(MacroKeyFileName(KeyPair{3, false}), "CtrlC");
  EXPECT_EQ(MacroKeyFileName(kKeyEnter), "");
  EXPECT_EQ(MacroKeyFileName(KeyPair{'a', false}), "");
}

}  // namespace
}  // namespace macro
