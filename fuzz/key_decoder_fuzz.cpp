// The key decoder over any bytes a terminal could send, read as a stream the
// way the terminal back end reads it. Each step uses at least one byte and
// no more than it has; it waits for more only over a short unfinished
// sequence, and never once the bytes it has make a key (bar the Esc that
// may still start a sequence, and a broken sequence, which only the
// byte after it shows); a decision, once made, does not change when
// more bytes arrive; when nothing more comes, it never waits. A bracketed
// paste gives the same text however the reads split it, its end marker
// included, keeps back no more than a start of the end marker, and holds no
// more than its limit.
#include <algorithm>
#include <string_view>

#include "fuzz/targets.h"
#include "platform/bracketed_paste.h"
#include "platform/key_decoder.h"

namespace fuzz {
namespace {

// The longest unfinished input the back end may have to keep.
constexpr std::size_t kLongestWait = 64;

bool Same(const platform::DecodedInput& a, const platform::DecodedInput& b) {
  const auto& m = a.mouse;
  const auto& n = b.mouse;
  return a.kind == b.kind && a.length == b.length && a.key == b.key && a.shift == b.shift &&
         (a.kind != platform::InputKind::Mouse ||
          (m.column == n.column && m.row == n.row && m.button == n.button && m.pressed == n.pressed &&
           m.motion == n.motion && m.wheel == n.wheel));
}

// A small limit, so that refused pastes are reached too.
constexpr std::size_t kFuzzPasteLimit = 256;

// The paste after a start marker, read whole and in pieces of `piece`
// bytes; returns the bytes it used (all of them when it has no end).
std::size_t CheckPaste(std::string_view rest, std::size_t piece) {
  platform::PasteCollector whole(kFuzzPasteLimit);
  const std::size_t used = whole.Take(rest);
  Require(used <= rest.size(), "a paste uses more than it has");
  Require(whole.Done() || rest.size() - used < platform::kPasteEndMarker.size(), "a paste keeps back too much");
  const bool expected_done = whole.Done();
  const platform::PastedText expected = whole.Finish();
  Require(expected.text.size() <= kFuzzPasteLimit, "a paste holds more than its limit");

  platform::PasteCollector pieces(kFuzzPasteLimit);
  std::string pending;
  std::size_t fed = 0;
  std::size_t taken = 0;
  while (!pieces.Done() && fed < rest.size()) {
    const std::string_view next = rest.substr(fed, piece);
    pending.append(next);
    fed += next.size();
    const std::size_t n = pieces.Take(pending);
    taken += n;
    pending.erase(0, n);
    Require(pieces.Done() || pending.size() < platform::kPasteEndMarker.size(), "a paste keeps back too much");
  }
  const bool pieces_done = pieces.Done();
  const platform::PastedText got = pieces.Finish();
  Require(got.text == expected.text && got.too_large == expected.too_large && got.refused == expected.refused,
          "a paste split across reads gives another text");
  Require(pieces_done == (used <= rest.size() && taken == used && expected_done), "a split paste ends elsewhere");
  return expected_done ? used : rest.size();
}

}  // namespace

void KeyDecoder(Input input) {
  std::string_view rest(reinterpret_cast<const char*>(input.data()), input.size());
  while (!rest.empty()) {
    platform::DecodedInput decoded = platform::DecodeInput(rest, false);
    if (decoded.kind == platform::InputKind::NeedMore) {
      Require(rest.size() <= kLongestWait, "waits for more after a long unfinished sequence");
      decoded = platform::DecodeInput(rest, true);
      Require(decoded.kind != platform::InputKind::NeedMore, "waits although nothing more comes");
    } else {
      for (std::size_t more = decoded.length; more <= std::min(rest.size(), decoded.length + 8); ++more) {
        const platform::DecodedInput longer = platform::DecodeInput(rest.substr(0, more), false);
        const bool waits = longer.kind == platform::InputKind::NeedMore;
        Require(waits || Same(longer, decoded), "more bytes change a decision already made");
        // A broken sequence (no key) shows only with the byte after it.
        const bool key = decoded.kind != platform::InputKind::Nothing;
        const bool may_start_sequence = decoded.length == 1 && rest[0] == 0x1B;
        Require(!waits || more > decoded.length || !key || may_start_sequence, "waits after a complete key");
      }
    }
    Require(decoded.length >= 1 && decoded.length <= rest.size(), "uses no bytes or more than it has");
    rest.remove_prefix(decoded.length);
    if (decoded.kind == platform::InputKind::PasteStart) {
      const std::size_t piece = 1 + input.size() % 7;
      rest.remove_prefix(CheckPaste(rest, piece));
    }
  }
}

}  // namespace fuzz
