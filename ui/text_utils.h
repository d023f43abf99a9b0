// Text utilities on length-prefixed strings. Both programs build their screen
// lines and file texts with these, so their results are fixed to the
// character: each returns a new string (cut to 255 characters) and never
// changes its input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/short_string.h"

namespace ui {

// Decimal text of n, with a leading "-" when negative and no blanks.
ShortString NumberText(std::int32_t n);

// n copies of c; empty for n <= 0.
ShortString RepeatChar(char c, int n);

// s followed by copies of c up to length n; s itself when it is n long or
// longer.
ShortString PadRight(std::string_view s, char c, int n);
ShortString PadRight(std::string_view s, int n);  // c = blank

// Copies of c followed by s, up to length n; s itself when it is n long or
// longer.
ShortString PadLeft(std::string_view s, char c, int n);
ShortString PadLeft(std::string_view s, int n);  // c = blank

// When s is shorter than n: n copies of c with s written from the 1-based
// position (n - length) div 2 + 1, so an odd surplus goes to the right.
// Otherwise s itself.
ShortString Center(std::string_view s, char c, int n);
ShortString Center(std::string_view s, int n);  // c = blank

// Characters of code 32 or below count as blanks for trimming (codes 128 and
// above are characters).
ShortString TrimTrailing(std::string_view s);
// Trailing blanks first, then leading ones.
ShortString Trim(std::string_view s);

// Only a-z and A-Z change; every other byte, including code page 437
// letters, stays as it is.
constexpr char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
ShortString UpperCase(std::string_view s);
ShortString LowerCase(std::string_view s);

// Inserts the thousands separator into the first run of digits of `text`,
// every three digits counted back from the end of the run.
void InsertThousands(std::string& text, char separator);

// 0-based offset of the first occurrence of the pattern's characters in the
// `length` bytes at `area`; -1 when absent, when the pattern is empty, or
// when it is longer than the area.
std::ptrdiff_t SearchBytes(const void* area, std::size_t length, std::string_view pattern);

}  // namespace ui
