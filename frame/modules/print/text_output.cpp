#include "frame/modules/print/text_output.h"

#include <algorithm>

#include "platform/cp437.h"

namespace print {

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
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    text_.append(bytes);
  } else {
    text_ += platform::Cp437ToUtf8(bytes);
  }
}

platform::IoResult TextFileOutput::Commit(std::string_view path) const {
  return platform::WriteFileReplacing(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size()));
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
