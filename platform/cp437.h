// Code page 437, the character set of the text screen, and its mapping to
// Unicode. Screen cells hold code-page-437 bytes; everything that leaves the
// program for a terminal or a text dump is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The glyph that the text screen shows for a byte. Bytes 01h-1Fh and 7Fh are
// the screen's graphic symbols (smiley, card suits, arrows, house), not
// control characters; byte 00h shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is `code_point`, for every glyph of the table above
// (so every byte but 00h maps back to itself). False when code page 437 has
// no such character.
bool UnicodeToCp437(char32_t code_point, std::uint8_t& byte);

// The byte that a typed character stands for: printable ASCII as itself,
// other characters by their code-page-437 glyph in 80h-FEh. Control glyphs
// (01h-1Fh, 7Fh) and the no-break space (FFh) are never typed this way.
bool TypedUnicodeToCp437(char32_t code_point, std::uint8_t& byte);

// Appends the UTF-8 form of a code point (U+FFFD for one that has none).
void AppendUtf8(std::string& out, char32_t code_point);

enum class Utf8Status : std::uint8_t {
  Ok,          // one code point read
  Incomplete,  // the text ends inside a well-formed sequence
  Invalid,     // a byte that cannot start or continue a sequence here
};

// Reads one code point at `position` and moves `position` past it (past one
// byte for an invalid sequence; not at all when incomplete). Overlong forms,
// surrogates and values above U+10FFFF are invalid.
Utf8Status DecodeUtf8(std::string_view text, std::size_t& position, char32_t& code_point);

// A string of code-page-437 bytes as UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace platform
