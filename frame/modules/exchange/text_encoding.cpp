#include "frame/modules/exchange/text_encoding.h"

#include <cstdint>
#include <cstring>

#include "platform/cp437.h"

namespace exchange {

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) return TextEncoding::kUtf8;
  std::size_t position = 0;
  while (position < bytes.size()) {
    // Eight bytes of ASCII at a time: a file of numbers is all ASCII.
    std::uint64_t eight = 0;
    if (bytes.size() - position >= sizeof eight) {
      std::memcpy(&eight, bytes.data() + position, sizeof eight);
      if ((eight & 0x8080808080808080u) == 0) {
        position += sizeof eight;
        continue;
      }
    }
    if (static_cast<unsigned char>(bytes[position]) < 0x80) {
      ++position;
      continue;
    }
    char32_t code_point = 0;
    if (platform::DecodeUtf8(bytes, position, code_point) != platform::Utf8Status::Ok) return TextEncoding::kCp437;
  }
  return TextEncoding::kUtf8;
}

std::string Utf8ToCp437(std::string_view text, std::size_t& unmapped) {
  std::string out;
  out.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const auto byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++position;
      continue;
    }
    char32_t code_point = 0;
    const platform::Utf8Status status = platform::DecodeUtf8(text, position, code_point);
    std::uint8_t mapped = 0;
    if (status == platform::Utf8Status::Ok && platform::UnicodeToCp437(code_point, mapped) && mapped >= 0x80) {
      out.push_back(static_cast<char>(mapped));
      continue;
    }
    if (status == platform::Utf8Status::Incomplete) position = text.size();
    out.push_back('?');
    ++unmapped;
  }
  return out;
}

}  // namespace exchange
