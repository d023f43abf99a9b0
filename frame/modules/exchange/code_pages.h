// The single-byte code pages that dBase files declare besides code page
// 437 (the worksheet's own): code page 850 (multilingual DOS) and Windows
// code page 1252. Text in them is turned into UTF-8 on its way to code page
// 437.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exchange {

enum class CodePage : std::uint8_t { k437, k850, k1252, kUtf8 };

// The text as UTF-8; bytes below 128 stay as they are. Code page 437 and
// UTF-8 text pass through platform's own conversion and unchanged.
std::string CodePageToUtf8(std::string_view bytes, CodePage page);

}  // namespace exchange
