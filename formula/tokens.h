// Compiled formula form: token codes, token sizes, the formula header and
// the operator table shared by the compiler, the formula text writer and the
// evaluator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace formula {

// Token codes of a stored stream. Every reader steps by TokenSize().
enum Token : std::uint8_t {
  kNumberToken = 0,      // + 48-bit real (7 bytes)
  kCellToken = 1,        // + flags, address (8 bytes)
  kBlockToken = 2,       // + flags, corner, flags, corner (15 bytes)
  kStringToken = 6,      // + length-prefixed string (2 + length bytes)
  kSubstituteToken = 10, // "#"
  kParenToken = 12,      // marks an operand written in parentheses
  kNotToken = 15,        // prefix "~"
  kPlusToken = 16,       // prefix "+"
  kMinusToken = 17,      // prefix "-"
  kPowerToken = 18,
  kMultiplyToken = 19,
  kDivideToken = 20,
  kAddToken = 21,
  kSubtractToken = 22,
  kEqualToken = 23,
  kNotEqualToken = 24,
  kLessEqualToken = 25,
  kLessToken = 26,
  kGreaterEqualToken = 27,
  kGreaterToken = 28,
  kAndToken = 29,
  kOrToken = 30,
};

inline constexpr std::uint8_t kFirstFunction = 40;     // functions without arguments: 40..59
inline constexpr std::uint8_t kFirstArgFunction = 60;  // functions with a count byte: 60..219
inline constexpr std::uint8_t kLastFunction = 219;
inline constexpr std::uint8_t kFirstOperator = kNotToken;
inline constexpr std::uint8_t kLastOperator = kOrToken;

// Sizes of the fixed-size tokens.
inline constexpr int kNumberTokenSize = 7;
inline constexpr int kCellTokenSize = 8;
inline constexpr int kBlockTokenSize = 15;

// Size of each token code: 0 for codes that are not tokens, kStringSize
// for the string constant, whose size follows from its length byte.
inline constexpr std::uint8_t kStringSize = 0xFF;
constexpr std::array<std::uint8_t, 256> BuildTokenSizes() {
  std::array<std::uint8_t, 256> sizes{};
  sizes[kNumberToken] = kNumberTokenSize;
  sizes[kCellToken] = kCellTokenSize;
  sizes[kBlockToken] = kBlockTokenSize;
  sizes[kStringToken] = kStringSize;
  sizes[kSubstituteToken] = 1;
  sizes[kParenToken] = 1;
  for (int code = kNotToken; code <= kOrToken; ++code) sizes[code] = 1;
  for (int code = kFirstFunction; code < kFirstArgFunction; ++code) sizes[code] = 1;
  for (int code = kFirstArgFunction; code <= kLastFunction; ++code) sizes[code] = 2;
  return sizes;
}
inline constexpr std::array<std::uint8_t, 256> kTokenSizes = BuildTokenSizes();
static_assert(kTokenSizes[kLastFunction] == 2 && kTokenSizes[kLastFunction + 1] == 0);

// True for codes that may appear in a stored stream.
constexpr bool IsTokenCode(std::uint8_t code) { return kTokenSizes[code] != 0; }

// Byte length of the token starting at stream[0], given `available` bytes
// from there to the end of the formula area; 0 when the code is not a token
// code or the token does not fit (a damaged stream).
inline int TokenSize(const std::uint8_t* stream, int available) {
  if (available < 1) return 0;
  int size = kTokenSizes[stream[0]];
  if (size == kStringSize) size = available >= 2 ? 2 + stream[1] : 3;
  return size <= available ? size : 0;
}

// ---------------------------------------------------------------------------
// Operators, codes 15..30. One row per code: the characters it is written
// with, its binary precedence (0 for the prefix-only "~") and its prefix
// precedence (0 for binary-only operators). "+" and "-" are parsed as the
// prefix codes 16 and 17 and become 21 and 22 when they reduce as binary
// operators, so 16 and 17 carry the binary precedence of 21 and 22 too.
struct OperatorInfo {
  std::uint8_t code;
  char text[3];
  std::uint8_t precedence;
  std::uint8_t prefix_precedence;
};

inline constexpr std::array<OperatorInfo, 16> kOperators = {{
    {kNotToken, "~", 0, 2},
    {kPlusToken, "+", 4, 6},
    {kMinusToken, "-", 4, 6},
    {kPowerToken, "^", 7, 0},
    {kMultiplyToken, "*", 5, 0},
    {kDivideToken, "/", 5, 0},
    {kAddToken, "+", 4, 0},
    {kSubtractToken, "-", 4, 0},
    {kEqualToken, "=", 3, 0},
    {kNotEqualToken, "<>", 3, 0},
    {kLessEqualToken, "<=", 3, 0},
    {kLessToken, "<", 3, 0},
    {kGreaterEqualToken, ">=", 3, 0},
    {kGreaterToken, ">", 3, 0},
    {kAndToken, "&", 1, 0},
    {kOrToken, "|", 1, 0},
}};

constexpr bool OperatorTableIsInCodeOrder() {
  for (std::size_t i = 0; i < kOperators.size(); ++i) {
    if (kOperators[i].code != kFirstOperator + i) return false;
  }
  return true;
}
static_assert(OperatorTableIsInCodeOrder());
static_assert(kOperators.size() == kLastOperator - kFirstOperator + 1);

constexpr const OperatorInfo& Operator(std::uint8_t code) {
  return kOperators[static_cast<std::size_t>(code - kFirstOperator)];
}

// ---------------------------------------------------------------------------
// Formula header: the first 16 bytes of the formula area.
inline constexpr int kHeaderSize = 16;
inline constexpr int kHeaderNext = 0;          // 32-bit record handle
inline constexpr int kHeaderPrevious = 4;      // 32-bit record handle
inline constexpr int kHeaderOwnAddress = 8;    // 3 x 16-bit signed
inline constexpr int kHeaderScanPosition = 14; // recalculation work field
inline constexpr int kHeaderRecalcState = 15;  // recalculation work field

// Little-endian helpers for the byte layouts.
inline std::int16_t ReadInt16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
inline void WriteInt16(std::uint8_t* p, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint32_t ReadUint32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void WriteUint32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace formula
