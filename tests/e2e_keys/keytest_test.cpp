// `tblite --keytest` in a pseudo-terminal: each terminal's bytes for a key
// must come out as the key's text on the program's screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/pty/pty_session.h"

namespace {

using ptyharness::PtyOptions;
using ptyharness::PtySession;

constexpr const char* kProgram = TBLITE_BIN_DIR "/tblite";

struct KeyCase {
  std::string bytes;
  const char* text;
};

// The list row of the n-th key: its number and its text, padded.
std::string ListRow(int number, const std::string& text) {
  char row[32];
  std::snprintf(row, sizeof row, "%6d  %-10s", number, text.c_str());
  return row;
}

class KeyTest : public testing::Test {
 protected:
  void Open(const std::string& term, int columns = 80, int lines = 25) {
    PtyOptions options;
    options.term = term;
    options.columns = columns;
    options.lines = lines;
    ASSERT_TRUE(session_.Start(kProgram, {"--keytest"}, options));
    if (columns >= 80 && lines >= 25) {
      ASSERT_TRUE(session_.WaitForText("Esc Esc")) << session_.ScreenText();
    }
  }

  // Types each key and waits until the list shows it under the next number.
  void TypeAll(const std::vector<KeyCase>& keys) {
    for (const KeyCase& key : keys) {
      ASSERT_TRUE(session_.Send(key.bytes));
      const std::string row = ListRow(++typed_, key.text);
      ASSERT_TRUE(session_.WaitForText(row)) << testing::PrintToString(key.bytes) << " should show " << key.text
                                             << "\n" << session_.ScreenText();
    }
  }

  void LeaveWithEscEsc() {
    TypeAll({{"\x1b", "<Esc>"}});
    ASSERT_TRUE(session_.WaitForText("press Esc once more"));
    ASSERT_TRUE(session_.Send("\x1b"));
    int code = -1;
    ASSERT_TRUE(session_.WaitForExit(10000, &code)) << session_.ScreenText();
    EXPECT_EQ(code, 0);
  }

  PtySession session_;
  int typed_ = 0;
};

const std::vector<KeyCase> kXtermKeys = {
    {"\x1bOP", "<F1>"},        {"\x1bOQ", "<F2>"},       {"\x1bOR", "<F3>"},       {"\x1bOS", "<F4>"},
    {"\x1b[15~", "<F5>"},      {"\x1b[17~", "<F6>"},     {"\x1b[18~", "<F7>"},     {"\x1b[19~", "<F8>"},
    {"\x1b[20~", "<F9>"},      {"\x1b[21~", "<F10>"},    {"\x1b[1;2P", "<ShF1>"},  {"\x1b[21;2~", "<ShF10>"},
    {"\x1b[1;5Q", "<^F2>"},    {"\x1b[17;5~", "<^F6>"},  {"\x1b[1;3R", "<AltF3>"}, {"\x1b[20;3~", "<AltF9>"},
    {"\x1b[1;5D", "<^Left>"},  {"\x1b[1;5C", "<^Right>"}, {"\x1b[1;5H", "<^Home>"}, {"\x1b[1;5F", "<^End>"},
    {"\x1b[5;5~", "<^PgUp>"},  {"\x1b[6;5~", "<^PgDn>"},  {"\x1b[2~", "<Ins>"},     {"\x1b[3~", "<Del>"},
    {"\x1b[H", "<Home>"},      {"\x1b[F", "<End>"},       {"\x1b[5~", "<PgUp>"},    {"\x1b[6~", "<PgDn>"},
    {"\x1b[A", "<Up>"},        {"\x1b[B", "<Down>"},      {"\x1b[C", "<Right>"},    {"\x1b[D", "<Left>"},
    {"\x1bOA", "<Up>"},        {"\x1b[Z", "<ShTab>"},     {"\x1b" "a", "<AltA>"},   {"\x1bz", "<AltZ>"},
    {"\x1b" "5", "<Alt5>"},    {"\x1b" "0", "<Alt0>"},    {"\x01", "<CtrlA>"},      {"\x1a", "<CtrlZ>"},
    {"\r", "<Enter>"},         {"\t", "<Tab>"},           {"\x7f", "<BkSp>"},       {"q", "q"},
};

const std::vector<KeyCase> kLinuxConsoleKeys = {
    {"\x1b[[A", "<F1>"},       {"\x1b[[B", "<F2>"},      {"\x1b[[C", "<F3>"},      {"\x1b[[D", "<F4>"},
    {"\x1b[[E", "<F5>"},       {"\x1b[17~", "<F6>"},     {"\x1b[21~", "<F10>"},    {"\x1b[25~", "<ShF1>"},
    {"\x1b[26~", "<ShF2>"},    {"\x1b[34~", "<ShF8>"},   {"\x1b[1~", "<Home>"},    {"\x1b[4~", "<End>"},
    {"\x1b[2~", "<Ins>"},      {"\x1b[3~", "<Del>"},     {"\x1b[5~", "<PgUp>"},    {"\x1b[6~", "<PgDn>"},
    {"\x1b[A", "<Up>"},        {"\x1b[D", "<Left>"},     {"\x1b[G", "<Center>"},   {"\x1b\t", "<ShTab>"},
    {"\x1bm", "<AltM>"},       {"\x1b" "9", "<Alt9>"},   {"\x1b-", "<Alt->"},      {"\x03", "<CtrlC>"},
    {"\x7f", "<BkSp>"},
};

TEST_F(KeyTest, XtermKeysShowTheirNames) {
  Open("xterm-256color");
  TypeAll(kXtermKeys);
  LeaveWithEscEsc();
}

TEST_F(KeyTest, LinuxConsoleKeysShowTheirNames) {
  Open("linux");
  TypeAll(kLinuxConsoleKeys);
  LeaveWithEscEsc();
}

TEST_F(KeyTest, ScreenShowsPairsAndColours) {
  Open("xterm-256color");
  EXPECT_TRUE(session_.WaitForText("tblite key test"));
  EXPECT_EQ(session_.AttributeAt(1, 1), 0x1F);   // title bar
  EXPECT_EQ(session_.AttributeAt(1, 25), 0x30);  // key bar
  TypeAll({{"\x1b[1;3P", "<AltF1>"}, {"\xc3\xa9", "\xc3\xa9"}});  // é is code page 437 byte 82h
  // number, text, code, hex, extended flag, single-byte key code
  EXPECT_TRUE(session_.WaitForText("     1  <AltF1>      104   68h   yes       232"));
  EXPECT_TRUE(session_.WaitForText("     2  é            130   82h   no        130"));
  LeaveWithEscEsc();
}

// A paste the terminal sends whole is one row: how much it holds, not its
// characters as keys.
TEST_F(KeyTest, APasteIsOneRow) {
  Open("xterm-256color");
  session_.Send("\x1b[200~ab\tc\r\nd\x1b[201~x");
  EXPECT_TRUE(session_.WaitForText("     1  a paste of 7 characters in 2 lines")) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("     2  x ")) << session_.ScreenText();
  typed_ = 2;
  LeaveWithEscEsc();
}

TEST_F(KeyTest, EightColourTerminalUsesBoldForBrightColours) {
  Open("linux");
  EXPECT_EQ(session_.AttributeAt(1, 1), 0x1F);
  EXPECT_TRUE(session_.CellAt(2, 1).bold);
}

TEST_F(KeyTest, StopSignalsEndTheRunAndGiveTheTerminalBack) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    PtySession session;
    ASSERT_TRUE(session.Start(kProgram, {"--keytest"}));
    ASSERT_TRUE(session.WaitForText("Esc Esc"));
    EXPECT_TRUE(session.BracketedPaste());
    ASSERT_TRUE(session.Signal(signal_number));
    int code = -1;
    ASSERT_TRUE(session.WaitForExit(10000, &code)) << signal_number;
    EXPECT_EQ(code, 0) << signal_number;
    // The full-screen display is gone: the terminal shows its own screen again,
    // and reports no more mouse actions and sends pastes plain again.
    EXPECT_EQ(session.ScreenText().find("Esc Esc"), std::string::npos) << session.ScreenText();
    EXPECT_EQ(session.MouseMode(), 0);
    EXPECT_FALSE(session.BracketedPaste());
  }
}

TEST_F(KeyTest, AKeySendsOnlyWhatChanged) {
  Open("xterm-256color");
  const std::size_t full_screen = session_.OutputBytes();
  TypeAll({{"a", "a"}});
  const std::size_t one_key = session_.OutputBytes() - full_screen;
  // The first screen holds some 800 characters of text; a key changes one
  // list row, well under a quarter of that.
  EXPECT_GT(full_screen, 800u);
  EXPECT_LT(one_key, full_screen / 4) << one_key << " bytes for one key";
  LeaveWithEscEsc();
}

TEST_F(KeyTest, OnlyTwoEscsInARowLeave) {
  Open("xterm-256color");
  TypeAll({{"\x1b", "<Esc>"}, {"x", "x"}, {"\x1b", "<Esc>"}, {"\x1b[A", "<Up>"}});
  EXPECT_TRUE(session_.Running());
  LeaveWithEscEsc();
}

TEST_F(KeyTest, SmallTerminalShowsAMessageUntilEnlarged) {
  Open("xterm-256color", 70, 20);
  ASSERT_TRUE(session_.WaitForText("The terminal is too small.")) << session_.ScreenText();
  EXPECT_TRUE(session_.WaitForText("it has 70 columns and 20 lines."));
  session_.Resize(80, 25);
  ASSERT_TRUE(session_.WaitForText("tblite key test")) << session_.ScreenText();
  EXPECT_FALSE(session_.WaitForText("too small", 0));
  session_.Resize(100, 40);  // larger is fine: the screen stays at the top left
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenLines()[0].find("tblite key test") != std::string::npos; }));
  ASSERT_TRUE(session_.Send("\x1b[24~"));  // F12: the keyboard has no such key,
  TypeAll({{"k", "k"}});                    // so k is the first key listed
  LeaveWithEscEsc();
}

TEST_F(KeyTest, MouseReportsShowPositionAndButtons) {
  Open("xterm-256color");
  ASSERT_TRUE(session_.WaitForText("Mouse: column 1, row 1"));
  EXPECT_EQ(session_.MouseMode(), 3);  // every movement is reported
  ASSERT_TRUE(session_.Send("\x1b[<0;10;5M"));
  ASSERT_TRUE(session_.WaitForText("Mouse: column 10, row 5, left")) << session_.ScreenText();
  ASSERT_TRUE(session_.Send("\x1b[<2;12;6M\x1b[<0;12;6m"));
  ASSERT_TRUE(session_.WaitForText("Mouse: column 12, row 6, right")) << session_.ScreenText();
  ASSERT_TRUE(session_.Send("\x1b[<2;12;6m"));
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.ScreenLines()[8].find("row 6 ") != std::string::npos; }))
      << session_.ScreenText();
  ASSERT_TRUE(session_.Send("\x1b[<35;30;9M"));  // moved with no button down
  ASSERT_TRUE(session_.WaitForText("Mouse: column 30, row 9 ")) << session_.ScreenText();
  LeaveWithEscEsc();
}

}  // namespace
