/*
 * Turns the raw bytes of a terminal paste into code page 437 text in two stages. Take gathers
 * bytes across reads until the end marker; Finish converts them through PasteFromBytes and resets
 * the collector. Converting only then lets a character split between reads be decoded whole.
 */
#include "platform/bracketed_paste.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

PastedText PasteFromBytes(std::string_view bytes, std::size_t limit) {
  PastedText paste;
  if (bytes.size() > limit) {
    paste.too_large = true;
    return paste;
  }
  paste.text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x80) {
      ++at;
      if (c == '\r' || c == '\n' || c == '\t' || (c >= 0x20 && c < 0x7F)) paste.text.push_back(static_cast<char>(c));
      continue;
    }
    char32_t code_point = 0;
    const Utf8Status status = DecodeUtf8(bytes, at, code_point);
    // Incomplete leaves `at` unmoved, so going on would loop for ever; Invalid has already moved
    // it one byte.
    if (status == Utf8Status::Incomplete) break;  // the paste ends inside a character
    if (status == Utf8Status::Invalid) continue;  // the bad byte is passed over
    std::uint8_t byte = 0;
    if (TypedUnicodeToCp437(code_point, byte)) {
      paste.text.push_back(static_cast<char>(byte));
    } else if (paste.refused++ == 0) {
      paste.first_refused = code_point;
    }
  }
  return paste;
}

std::size_t PasteCollector::Take(std::string_view bytes) {
  // Bytes after the end marker stay with the caller until Finish clears done_.
  if (done_) return 0;
  std::size_t used = 0;
  const std::size_t end = bytes.find(kPasteEndMarker);
  if (end != std::string_view::npos) {
    used = end + kPasteEndMarker.size();
    done_ = true;
  } else {
    // Keep back the longest tail that is a start of the end marker.
    std::size_t keep = std::min(bytes.size(), kPasteEndMarker.size() - 1);
    while (keep > 0 && !kPasteEndMarker.starts_with(bytes.substr(bytes.size() - keep))) --keep;
    // For "ab", ESC, "[20", keep falls from 5 to 4, so used is 2.
    used = bytes.size() - keep;
  }
  const std::string_view text = bytes.substr(0, done_ ? end : used);
  // Past the limit, text is still consumed but dropped, so the end marker is still found.
  if (!too_large_ && bytes_.size() + text.size() > limit_) {
    too_large_ = true;
    std::string().swap(bytes_);  // the memory goes back at once
  }
  if (!too_large_) bytes_.append(text);
  return used;
}

PastedText PasteCollector::Finish() {
  PastedText paste;
  if (too_large_) {
    paste.too_large = true;
  } else {
    paste = PasteFromBytes(bytes_, limit_);
  }
  std::string().swap(bytes_);
  too_large_ = false;
  done_ = false;
  return paste;
}

}  // namespace platform
