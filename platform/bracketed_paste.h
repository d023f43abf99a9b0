// Bracketed paste. A terminal that was asked for it (ESC [ ? 2004 h) sends
// pasted text between ESC [ 200 ~ and ESC [ 201 ~, so that the program can
// take a paste whole, as one event, instead of as typed keys. The collector
// gathers a paste's bytes from as many reads as it takes, up to a limit that
// keeps a huge paste from costing unbounded memory; the text is then read
// as UTF-8 into the screen's character set.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace platform {

inline constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
inline constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";
inline constexpr std::string_view kPasteStartMarker = "\x1b[200~";
inline constexpr std::string_view kPasteEndMarker = "\x1b[201~";

// The largest paste taken, in bytes as the terminal sends them.
inline constexpr std::size_t kPasteLimit = 16 * 1024 * 1024;

// The text of a paste as the program takes it: UTF-8 read into code page
// 437; CR, LF and Tab kept, other control characters and invalid bytes
// dropped, characters without a form in the character set refused (counted,
// the first kept, as for typed characters). A paste over the limit keeps no
// text at all.
PastedText PasteFromBytes(std::string_view bytes, std::size_t limit = kPasteLimit);

// Gathers one paste, its start marker already read, from successive reads.
//
// Invariants: at most `limit` bytes of text are held (beyond that none: the
// paste is refused whole); a tail that may be the start of the end marker
// split across reads is left unread, so that the reader keeps at most
// kPasteEndMarker.size() - 1 bytes waiting.
class PasteCollector {
 public:
  explicit PasteCollector(std::size_t limit = kPasteLimit) : limit_(limit) {}

  // Takes bytes from the front of `bytes` and returns how many: through the
  // end marker when it is there (the paste is then Done), else all but a
  // tail that could begin it.
  std::size_t Take(std::string_view bytes);
  bool Done() const { return done_; }
  // The paste gathered so far (all of it once Done), as PasteFromBytes
  // reads it; the collector is empty afterwards.
  PastedText Finish();

 private:
  std::size_t limit_;
  std::string bytes_;
  bool too_large_ = false;
  bool done_ = false;
};

}  // namespace platform
