// The key decoder over any bytes a terminal could send, read as a stream the
// way the terminal back end reads it. Each step uses at least one byte and
// no more than it has; it waits for more only over a short unfinished
// sequence, and never once the bytes it has make a key (bar the Esc that
// may still start a sequence, and a broken sequence, which only the
// byte after it shows); a decision, once made, does not change when
// more bytes arrive; when nothing more comes, it never waits.
#include <algorithm>
#include <string_view>

#include "fuzz/targets.h"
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
  }
}

}  // namespace fuzz
