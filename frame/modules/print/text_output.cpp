#include "frame/modules/print/text_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/cp437.h"

namespace print {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// No byte of 80h or above: the bytes are the same in UTF-8. Eight bytes at
// a time.
bool IsAscii(std::string_view bytes) {
  std::uint64_t high = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    high |= word;
  }
  for (; at < bytes.size(); ++at) high |= static_cast<unsigned char>(bytes[at]);
  return (high & 0x8080808080808080) == 0;
}

}  // namespace

void StreamPages::Line(std::string_view text) {
  Put(text);
  Put(LineEnd());
  ++lines_;
}

void StreamPages::EndPage() {
  if (form_feed_) {
    Put("\f");
    return;
  }
  for (; lines_ < page_length_; ++lines_) Put(LineEnd());
}

void TextFileOutput::Put(std::string_view bytes) {
  if (pieces_.empty() || pieces_.back().size() + 4 * bytes.size() > kPieceSize) {
    pieces_.emplace_back();
    pieces_.back().reserve(std::max(kPieceSize, 4 * bytes.size()));
  }
  std::string& piece = pieces_.back();
  if (IsAscii(bytes)) {
    piece.append(bytes);
  } else {
    piece += platform::Cp437ToUtf8(bytes);
  }
}

std::string TextFileOutput::Text() const {
  std::string text;
  for (const std::string& piece : pieces_) text += piece;
  return text;
}

platform::IoResult TextFileOutput::Commit(std::string_view path) const {
  platform::ReplacingFile file;
  if (const platform::IoResult begun = file.Begin(path); begun != platform::kIoOk) return begun;
  for (const std::string& piece : pieces_) {
    const platform::IoResult written = file.Write(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()));
    if (written != platform::kIoOk) return written;
  }
  return file.Commit();
}

void TranslateInto(const modules::PrintSetupRecord& record, std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (const char c : text) out.push_back(static_cast<char>(record.Translate(static_cast<std::uint8_t>(c))));
}

void PrinterOutput::Put(std::string_view bytes) {
  TranslateInto(record_, bytes, translated_);
  device_.Write(translated_);
}

}  // namespace print
