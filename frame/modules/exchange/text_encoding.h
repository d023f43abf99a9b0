// The character sets of text files: UTF-8 (with or without its byte-order
// mark) and code page 437, the worksheet's own. Cells hold code page 437;
// text leaves the program as UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exchange {

enum class TextEncoding : std::uint8_t { kDetect, kUtf8, kCp437 };

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// UTF-8 when the text starts with the byte-order mark or is well-formed
// UTF-8 throughout; code page 437 otherwise (a byte that cannot stand where
// it stands in UTF-8 says the file was not written in it).
TextEncoding DetectEncoding(std::string_view bytes);

// UTF-8 text as code page 437; each character that code page 437 lacks (or
// each byte of a broken sequence) becomes "?" and is counted in `unmapped`.
std::string Utf8ToCp437(std::string_view text, std::size_t& unmapped);

}  // namespace exchange
