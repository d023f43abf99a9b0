// The one table that ties the 1-2-3 formula byte code to our compiled form:
// each operator and each @function that both languages have, with its
// 1-2-3 opcode, our token or function code, its argument count in the
// byte code, the release that brought it (a WKS file knows only the first),
// and what changes between the two forms (arguments counted from 0 in 1-2-3
// but from 1 here, a page offset that one page never needs, a function whose
// axes are those of the front view). The formula reader and writer both
// read it; neither knows an opcode of its own.
//
// Opcodes of the byte code besides operators and functions:
//   0x00 constant, 8-byte double      0x01 cell, column and row words
//   0x02 range, two such corners      0x03 end of the formula
//   0x04 parentheses (no effect)      0x05 constant, 16-bit integer
//   0x06 string, NUL-terminated (second release)
// A column or row word with bit 15 set is relative: its low 14 bits are the
// signed offset from the formula's own cell. Otherwise it is the absolute
// column or row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "frame/modules/exchange/lotus_records.h"

namespace exchange {

inline constexpr std::uint8_t kLotusConstant = 0x00;
inline constexpr std::uint8_t kLotusCell = 0x01;
inline constexpr std::uint8_t kLotusRange = 0x02;
inline constexpr std::uint8_t kLotusEnd = 0x03;
inline constexpr std::uint8_t kLotusParentheses = 0x04;
inline constexpr std::uint8_t kLotusInteger = 0x05;
inline constexpr std::uint8_t kLotusString = 0x06;

inline constexpr std::uint16_t kRelativeBit = 0x8000;
inline constexpr std::uint16_t kOffsetMask = 0x3FFF;
inline constexpr int kOffsetSignBit = 0x2000;

// The offset of a relative column or row word, -8192..8191.
constexpr int RelativeOffset(std::uint16_t word) {
  const int low = word & kOffsetMask;
  return (low & kOffsetSignBit) != 0 ? low - (kOffsetMask + 1) : low;
}
constexpr std::uint16_t RelativeWord(int offset) {
  return static_cast<std::uint16_t>(kRelativeBit | (static_cast<unsigned>(offset) & kOffsetMask));
}

// The release of 1-2-3 that an opcode first appeared in: a WKS file may hold
// only those of the first, a WK1 file those of both.
enum class LotusRelease : std::uint8_t { kFirst = 1, kSecond = 2 };
constexpr LotusRelease ReleaseOf(LotusFileType type) {
  return type == LotusFileType::kWks ? LotusRelease::kFirst : LotusRelease::kSecond;
}

// An operator: the 1-2-3 opcode and our token code.
struct LotusOperator {
  std::uint8_t opcode;
  std::uint8_t token;
  bool prefix;
  LotusRelease release;
};

// How a shared function's arguments differ between the two forms.
enum class ArgumentChange : std::uint8_t {
  kNone,
  kFirstFromZero,   // 1-2-3 counts the first argument from 0, we from 1 (CHOOSE)
  kSecondFromZero,  // the same for the second argument (MID, REPLACE)
  kPageOffset,      // we take one more, last argument: a page offset, 0 on one page
};

struct LotusFunction {
  std::uint8_t opcode;
  std::string_view name;   // the 1-2-3 name, for the report
  std::uint8_t code;       // our function code (formula/function_table.h); 0: none
  std::int8_t arguments;   // in the byte code; -1: a count byte follows the opcode
  LotusRelease release;
  ArgumentChange change;
  bool front_view_only;    // reads rows and columns as our axes 1 and 2 do only in the front view
};

// Look-ups in the table; nullptr when the other form has no such thing.
// FunctionByOpcode also gives the 1-2-3 functions that we lack (code 0), so
// that the report can name them.
const LotusOperator* OperatorByOpcode(std::uint8_t opcode);
const LotusOperator* OperatorByToken(std::uint8_t token);
const LotusFunction* FunctionByOpcode(std::uint8_t opcode);
const LotusFunction* FunctionByCode(std::uint8_t code);

// Every row, for tests that walk the table.
std::span<const LotusOperator> LotusOperators();
std::span<const LotusFunction> LotusFunctions();

}  // namespace exchange
