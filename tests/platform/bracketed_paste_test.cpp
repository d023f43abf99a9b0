#include "platform/bracketed_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace platform {
namespace {

TEST(BracketedPaste, TheStartMarkerIsAnEventAndItsPrefixesWait) {
  const DecodedInput start = DecodeInput(std::string(kPasteStartMarker) + "abc", false);
  EXPECT_EQ(start.kind, InputKind::PasteStart);
  EXPECT_EQ(start.length, kPasteStartMarker.size());
  for (std::size_t n = 1; n < kPasteStartMarker.size(); ++n)
    EXPECT_EQ(DecodeInput(kPasteStartMarker.substr(0, n), false).kind, InputKind::NeedMore) << n;
  // An end marker without a start, and the marker behind an Alt prefix,
  // give nothing.
  EXPECT_EQ(DecodeInput(kPasteEndMarker, false).kind, InputKind::Nothing);
  EXPECT_EQ(DecodeInput("\x1b\x1b[200~", false).kind, InputKind::Nothing);
}

// Feeds `stream` (the bytes after a start marker) to a collector in pieces
// of `piece` bytes, keeping back what it leaves unread as the terminal back
// end does; returns the text and the bytes after the end marker.
struct Collected {
  std::string text;
  std::string after;
  bool too_large = false;
  std::size_t longest_wait = 0;
};
Collected CollectInPieces(std::string_view stream, std::size_t piece, std::size_t limit = kPasteLimit) {
  PasteCollector collector(limit);
  Collected out;
  std::string pending;
  std::size_t at = 0;
  while (!collector.Done() && at < stream.size()) {
    pending.append(stream.substr(at, piece));
    at += piece;
    pending.erase(0, collector.Take(pending));
    if (!collector.Done()) out.longest_wait = std::max(out.longest_wait, pending.size());
  }
  const PastedText paste = collector.Finish();
  out.text = paste.text;
  out.too_large = paste.too_large;
  out.after = pending + std::string(stream.substr(std::min(at, stream.size())));
  return out;
}

// However the reads split it, the end marker included, a paste gives the
// same text and leaves the bytes after it to the key decoder; what waits
// unread is never more than the end marker could need.
TEST(BracketedPaste, ThePasteIsTheSameHoweverTheReadsSplitIt) {
  const std::vector<std::string> texts = {
      "12\t=A1*2\tabc\r\n3\t4\r\n",
      "one line",
      "\x1b[20 looks like the end\x1b[2",  // start of the end marker inside the text
      "",
  };
  for (const std::string& text : texts) {
    const std::string stream = text + std::string(kPasteEndMarker) + "x\x1b[A";
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
      const Collected got = CollectInPieces(stream, piece);
      EXPECT_EQ(got.text, std::string(PasteFromBytes(text).text)) << piece;
      EXPECT_EQ(got.after, "x\x1b[A") << piece;
      EXPECT_LT(got.longest_wait, kPasteEndMarker.size()) << piece;
    }
  }
}

TEST(BracketedPaste, APasteOverTheLimitIsRefusedWholeAndItsEndStillFound) {
  const std::string stream = std::string(100, 'a') + std::string(kPasteEndMarker) + "z";
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, stream.size()}) {
    const Collected over = CollectInPieces(stream, piece, 99);
    EXPECT_TRUE(over.too_large);
    EXPECT_EQ(over.text, "");
    EXPECT_EQ(over.after, "z");
    EXPECT_FALSE(CollectInPieces(stream, piece, 100).too_large);
  }
  EXPECT_TRUE(PasteFromBytes(std::string(11, 'a'), 10).too_large);
}

struct TextCase {
  const char* bytes;
  const char* text;
  int refused;
  char32_t first_refused;
};

// UTF-8 into code page 437: line ends and Tabs kept, other control
// characters and broken sequences dropped, characters without a form
// counted.
TEST(BracketedPaste, TheTextIsReadIntoTheCharacterSet) {
  const TextCase cases[] = {
      {"a\tb\r\nc\rd\ne", "a\tb\r\nc\rd\ne", 0, 0},
      {"caf\xc3\xa9 \xc2\xbd", "caf\x82 \xab", 0, 0},
      {"\x01x\x7f\x1b[y", "x[y", 0, 0},
      {"5 \xe2\x82\xac and \xe2\x84\xa2", "5  and ", 2, 0x20AC},
      {"bad \xff\xc3 end", "bad  end", 0, 0},
      {"cut \xc3", "cut ", 0, 0},
  };
  for (const TextCase& c : cases) {
    const PastedText paste = PasteFromBytes(c.bytes);
    EXPECT_EQ(paste.text, c.text) << c.bytes;
    EXPECT_EQ(paste.refused, c.refused) << c.bytes;
    EXPECT_EQ(paste.first_refused, c.first_refused) << c.bytes;
  }
}

}  // namespace
}  // namespace platform
