#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/key_names.h"

namespace platform {
namespace {

// Decodes a whole burst of bytes the way the terminal back end does once
// the Esc timeout has passed: every key's text, in order; "{mouse}" for a
// mouse report and "{}" for bytes that give nothing.
std::string DecodeAll(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    DecodedInput in = DecodeInput(bytes, false);
    if (in.kind == InputKind::NeedMore) in = DecodeInput(bytes, true);
    if (in.kind == InputKind::NeedMore || in.length == 0) return out + "{stuck}";
    if (in.kind == InputKind::Key) out += macro::KeyToText(in.key);
    if (in.kind == InputKind::Mouse) out += "{mouse}";
    if (in.kind == InputKind::Nothing) out += "{}";
    if (in.kind == InputKind::PasteStart) out += "{paste}";
    bytes.remove_prefix(in.length);
  }
  return out;
}

struct KeyCase {
  const char* bytes;
  const char* text;
};

// What the usual terminals send for each named key (xterm and VTE alike;
// tmux and screen pass xterm's sequences through and send their own Home
// and End; the Linux console has its own function keys).
const KeyCase kTerminalKeys[] = {
    // cursor keys, normal and application mode
    {"\x1b[A", "<Up>"}, {"\x1b[B", "<Down>"}, {"\x1b[C", "<Right>"}, {"\x1b[D", "<Left>"},
    {"\x1bOA", "<Up>"}, {"\x1bOB", "<Down>"}, {"\x1bOC", "<Right>"}, {"\x1bOD", "<Left>"},
    {"\x1b[H", "<Home>"}, {"\x1b[F", "<End>"}, {"\x1bOH", "<Home>"}, {"\x1bOF", "<End>"},
    {"\x1b[1~", "<Home>"}, {"\x1b[4~", "<End>"}, {"\x1b[7~", "<Home>"}, {"\x1b[8~", "<End>"},
    {"\x1b[E", "<Center>"}, {"\x1b[G", "<Center>"}, {"\x1bOE", "<Center>"},
    {"\x1b[2~", "<Ins>"}, {"\x1b[3~", "<Del>"}, {"\x1b[5~", "<PgUp>"}, {"\x1b[6~", "<PgDn>"},
    {"\x1b[Z", "<ShTab>"}, {"\x1b\t", "<ShTab>"},
    // Ctrl with cursor keys (xterm modifier parameter 5; rxvt forms)
    {"\x1b[1;5D", "<^Left>"}, {"\x1b[1;5C", "<^Right>"}, {"\x1b[1;5H", "<^Home>"}, {"\x1b[1;5F", "<^End>"},
    {"\x1b[5;5~", "<^PgUp>"}, {"\x1b[6;5~", "<^PgDn>"}, {"\x1b[1;5~", "<^Home>"}, {"\x1b[4;5~", "<^End>"},
    {"\x1bOd", "<^Left>"}, {"\x1bOc", "<^Right>"}, {"\x1b[5^", "<^PgUp>"}, {"\x1b[6^", "<^PgDn>"},
    {"\x1b[7^", "<^Home>"}, {"\x1b[8^", "<^End>"}, {"\x1b[5D", "<^Left>"},
    // combinations the keyboard has no code for fall back to the plain key
    {"\x1b[1;2A", "<Up>"}, {"\x1b[1;5A", "<Up>"}, {"\x1b[1;3D", "<Left>"}, {"\x1b[2;5~", "<Ins>"},
    {"\x1b[3;2~", "<Del>"}, {"\x1b[d", "<Left>"}, {"\x1b[1;7D", "<^Left>"},
    // F1-F10 plain
    {"\x1bOP", "<F1>"}, {"\x1bOQ", "<F2>"}, {"\x1bOR", "<F3>"}, {"\x1bOS", "<F4>"},
    {"\x1b[11~", "<F1>"}, {"\x1b[12~", "<F2>"}, {"\x1b[13~", "<F3>"}, {"\x1b[14~", "<F4>"},
    {"\x1b[15~", "<F5>"}, {"\x1b[17~", "<F6>"}, {"\x1b[18~", "<F7>"}, {"\x1b[19~", "<F8>"},
    {"\x1b[20~", "<F9>"}, {"\x1b[21~", "<F10>"},
    // with Shift (2), Alt (3), Ctrl (5); Alt wins over Ctrl, Ctrl over Shift
    {"\x1b[1;2P", "<ShF1>"}, {"\x1b[1;3Q", "<AltF2>"}, {"\x1b[1;5R", "<^F3>"}, {"\x1b[1;6S", "<^F4>"},
    {"\x1b[15;2~", "<ShF5>"}, {"\x1b[17;3~", "<AltF6>"}, {"\x1b[18;5~", "<^F7>"}, {"\x1b[19;7~", "<AltF8>"},
    {"\x1b[20;4~", "<AltF9>"}, {"\x1b[21;2~", "<ShF10>"}, {"\x1b[21;5~", "<^F10>"}, {"\x1b[21;3~", "<AltF10>"},
    {"\x1bO2P", "<ShF1>"}, {"\x1bO5S", "<^F4>"}, {"\x1b[1;9P", "<AltF1>"},
    // the Linux console
    {"\x1b[[A", "<F1>"}, {"\x1b[[B", "<F2>"}, {"\x1b[[C", "<F3>"}, {"\x1b[[D", "<F4>"}, {"\x1b[[E", "<F5>"},
    {"\x1b[25~", "<ShF1>"}, {"\x1b[26~", "<ShF2>"}, {"\x1b[28~", "<ShF3>"}, {"\x1b[29~", "<ShF4>"},
    {"\x1b[31~", "<ShF5>"}, {"\x1b[32~", "<ShF6>"}, {"\x1b[33~", "<ShF7>"}, {"\x1b[34~", "<ShF8>"},
    // Alt with letters and digits as an Esc prefix, either case
    {"\x1b" "a", "<AltA>"}, {"\x1b" "Q", "<AltQ>"}, {"\x1bm", "<AltM>"}, {"\x1bz", "<AltZ>"},
    {"\x1bl", "<AltL>"}, {"\x1bp", "<AltP>"}, {"\x1b" "1", "<Alt1>"}, {"\x1b" "9", "<Alt9>"},
    {"\x1b" "0", "<Alt0>"}, {"\x1b-", "<Alt->"}, {"\x1b=", "<Alt=>"},
    // Alt and a whole sequence (rxvt, meta sends escape)
    {"\x1b\x1bOP", "<AltF1>"}, {"\x1b\x1b[21~", "<AltF10>"}, {"\x1b\x1b[D", "<Left>"},
    // control characters
    {"\x01", "<CtrlA>"}, {"\x1a", "<CtrlZ>"}, {"\t", "<Tab>"}, {"\r", "<Enter>"}, {"\n", "<CtrlJ>"},
    {"\x7f", "<BkSp>"}, {"\x08", "<BkSp>"}, {"\x1c", "<\\>"}, {"\x1d", "<]>"}, {"\x1e", "<^^>"},
    {"\x1f", "<^_>"}, {std::string_view("\0", 1).data(), "<^@>"},
    // keypad in application mode
    {"\x1bOM", "<Enter>"}, {"\x1bOk", "+"}, {"\x1bOm", "-"}, {"\x1bOp", "0"}, {"\x1bOy", "9"},
    // text, with UTF-8 mapped to code page 437
    {"a", "a"}, {"~", "~"}, {" ", " "}, {"\xc3\xa9", "\x82"}, {"\xc2\xa3", "\x9c"},
    {"\xce\xb2", "\xe1"},
};

TEST(KeyDecoder, TerminalSequencesGiveTheKeyboardsKeys) {
  for (const KeyCase& c : kTerminalKeys) {
    // A lone NUL is the one case a C string cannot hold.
    const std::string bytes = c.bytes[0] == '\0' ? std::string(1, '\0') : std::string(c.bytes);
    const DecodedInput in = DecodeInput(bytes, false);
    ASSERT_EQ(in.kind, InputKind::Key) << testing::PrintToString(bytes);
    EXPECT_EQ(in.length, bytes.size()) << testing::PrintToString(bytes);
    EXPECT_EQ(macro::KeyToText(in.key), c.text) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, EveryProperPrefixOfASequenceWaitsForMore) {
  for (const KeyCase& c : kTerminalKeys) {
    const std::string bytes = c.bytes;
    if (bytes.size() < 2) continue;
    for (std::size_t n = 1; n < bytes.size(); ++n) {
      EXPECT_EQ(DecodeInput(bytes.substr(0, n), false).kind, InputKind::NeedMore)
          << testing::PrintToString(bytes.substr(0, n));
    }
  }
}

TEST(KeyDecoder, ModifiersReportTheShiftState) {
  struct Case {
    const char* bytes;
    std::uint8_t shift;
  };
  const Case cases[] = {
      {"\x1b[1;5D", kShiftCtrl}, {"\x1b[1;2P", kShiftLeft}, {"\x1b[1;3A", kShiftAlt},
      {"\x1b[1;8C", kShiftCtrl | kShiftAlt | kShiftLeft}, {"\x01", kShiftCtrl}, {"\x1bx", kShiftAlt},
      {"\x1b[A", 0}, {"a", 0}, {"\r", 0}, {"\t", 0}, {"\x1b[25~", kShiftLeft},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeInput(c.bytes, false).shift, c.shift) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, BurstsSplitIntoKeys) {
  struct Case {
    std::string bytes;
    std::string texts;
  };
  const Case cases[] = {
      {"\x1b", "<Esc>"},
      {"\x1b\x1b", "<Esc><Esc>"},
      {"\x1b\x1b\x1b", "<Esc><Esc><Esc>"},
      {"\x1b[A\x1b[B", "<Up><Down>"},
      {"ab\x1bOPc", "ab<F1>c"},
      {"\x1b[", "<Esc>["},           // Alt+[ cannot be told from an unfinished sequence
      {"\x1bO", "<AltO>"},
      {"\x1b[1;5", "<Esc>[1;5"},     // cut short by the timeout
      {"\x1b,", "<Esc>,"},           // Alt with a key that has no Alt code
      {"\x1b\x01", "<Esc><CtrlA>"},
      {"\x1b[24~\x1b[23~", "{}{}"},  // F11, F12: no such keys here
      {"\x1b[99~x", "{}x"},          // unknown sequences are swallowed whole
      {"\x1b[200~x", "{paste}x"},  // a bracketed paste starts: the back end gathers it
      {"\x1b[?1;2c", "{}"},          // a terminal's answer, not a key
      {"\x1b[1\x1b[A", "{}<Up>"},    // a broken sequence gives way to the next
      {"\x1b[[\x1b[[A", "{}<F1>"},
      {"\xe2\x82\xac", "{}"},        // the euro sign has no code page 437 byte
      {"\xff" "a", "{}a"},
      {"\xc3", "{}"},
      {"\x1b[<0;10;5M\x1b[<0;10;5m", "{mouse}{mouse}"},
      {"\x1b[M !!", "{mouse}"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.bytes), c.texts) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, MouseReports) {
  struct Case {
    std::string bytes;
    MouseReport report;
    std::uint8_t shift;
  };
  const Case cases[] = {
      {"\x1b[<0;12;7M", {12, 7, 0, true, false, false}, 0},
      {"\x1b[<2;80;25m", {80, 25, 2, false, false, false}, 0},
      {"\x1b[<1;1;1M", {1, 1, 1, true, false, false}, 0},
      {"\x1b[<32;40;3M", {40, 3, 0, true, true, false}, 0},
      {"\x1b[<65;5;6M", {5, 6, 1, true, false, true}, 0},
      {"\x1b[<16;3;4M", {3, 4, 0, true, false, false}, kShiftCtrl},
      {"\x1b[M\x20\x2a\x25", {10, 5, 0, true, false, false}, 0},   // legacy press
      {"\x1b[M\x23\x2a\x25", {10, 5, 3, false, false, false}, 0},  // legacy release
  };
  for (const Case& c : cases) {
    const DecodedInput in = DecodeInput(c.bytes, false);
    ASSERT_EQ(in.kind, InputKind::Mouse) << testing::PrintToString(c.bytes);
    EXPECT_EQ(in.length, c.bytes.size());
    EXPECT_EQ(in.mouse.column, c.report.column);
    EXPECT_EQ(in.mouse.row, c.report.row);
    EXPECT_EQ(in.mouse.button, c.report.button);
    EXPECT_EQ(in.mouse.pressed, c.report.pressed);
    EXPECT_EQ(in.mouse.motion, c.report.motion);
    EXPECT_EQ(in.mouse.wheel, c.report.wheel);
    EXPECT_EQ(in.shift, c.shift);
  }
  EXPECT_EQ(DecodeInput("\x1b[<0;12;7", false).kind, InputKind::NeedMore);
  EXPECT_EQ(DecodeInput("\x1b[M\x20", false).kind, InputKind::NeedMore);
}

TEST(KeyDecoder, OverlongSequencesAreCutOff) {
  const std::string noise = "\x1b[" + std::string(100, '1');
  const DecodedInput in = DecodeInput(noise, false);
  EXPECT_EQ(in.kind, InputKind::Nothing);
  EXPECT_GT(in.length, 0u);
  EXPECT_LT(in.length, noise.size());
  EXPECT_EQ(DecodeAll("\x1b[" + std::string(100, '9') + "~z").back(), 'z');
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(KeyDecoder, HeldModifiersTurnPlainKeysIntoTheirCombinations) {
  struct Case {
    const char* plain;
    std::uint8_t shift;
    const char* text;
  };
  const Case cases[] = {
      {"<Left>", kShiftCtrl, "<^Left>"},   {"<PgUp>", kShiftCtrl, "<^PgUp>"},
      {"<F1>", kShiftAlt, "<AltF1>"},      {"<F2>", kShiftRight, "<ShF2>"},
      {"<F3>", kShiftCtrl | kShiftLeft, "<^F3>"}, {"<Up>", kShiftCtrl, "<Up>"},
      {"<Home>", 0, "<Home>"},             {"a", kShiftCtrl, "a"},
      {"<ShF1>", kShiftCtrl, "<ShF1>"},    {"<Ins>", kShiftInsert, "<Ins>"},
  };
  for (const Case& c : cases) {
    int position = 1;
    const KeyPair plain = macro::TextToKey(c.plain, position);
    EXPECT_EQ(macro::KeyToText(WithHeldModifiers(plain, c.shift)), c.text) << c.plain;
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Bursts of bytes made mostly of the pieces of escape sequences: every
// decode uses at least one byte and never more than it was given, waits for
// more only while more may come, and a finished burst always decodes to the
// end.
TEST(KeyDecoder, RandomBurstsAlwaysMakeProgress) {
  constexpr char kPieces[] = "\x1b\x1b\x1b[[[OO;;0123456789~^$@<MmABCDPQRSZabcd\t\r\x7f\xc3\xa9\xe2\x82\xac\x80";
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string burst;
    const std::size_t length = 1 + next() % 24;
    for (std::size_t i = 0; i < length; ++i) burst.push_back(kPieces[next() % (sizeof kPieces - 1)]);
    std::string_view rest = burst;
    while (!rest.empty()) {
      const DecodedInput waiting = DecodeInput(rest, false);
      if (waiting.kind != InputKind::NeedMore) {
        ASSERT_GT(waiting.length, 0u) << testing::PrintToString(burst);
        ASSERT_LE(waiting.length, rest.size()) << testing::PrintToString(burst);
      }
      const DecodedInput in = DecodeInput(rest, true);
      ASSERT_NE(in.kind, InputKind::NeedMore) << testing::PrintToString(burst);
      ASSERT_GT(in.length, 0u) << testing::PrintToString(burst);
      ASSERT_LE(in.length, rest.size()) << testing::PrintToString(burst);
      rest.remove_prefix(in.length);
    }
  }
}

}  // namespace
}  // namespace platform
