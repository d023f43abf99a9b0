#include "frame/modules/exchange/lotus_functions.h"

#include <array>

#include "formula/function_table.h"
#include "formula/tokens.h"

namespace exchange {
namespace {

using formula::Token;
constexpr LotusRelease R1 = LotusRelease::kFirst;
constexpr LotusRelease R2 = LotusRelease::kSecond;
using C = ArgumentChange;

// Binary "+" comes before "&" so that our "+" is written as 1-2-3's "+";
// "&" (joining strings) is read as our "+", which joins strings too.
constexpr LotusOperator kOperators[] = {
    {0x08, formula::kMinusToken, true, R1},
    {0x09, formula::kAddToken, false, R1},
    {0x0A, formula::kSubtractToken, false, R1},
    {0x0B, formula::kMultiplyToken, false, R1},
    {0x0C, formula::kDivideToken, false, R1},
    {0x0D, formula::kPowerToken, false, R1},
    {0x0E, formula::kEqualToken, false, R1},
    {0x0F, formula::kNotEqualToken, false, R1},
    {0x10, formula::kLessEqualToken, false, R1},
    {0x11, formula::kGreaterEqualToken, false, R1},
    {0x12, formula::kLessToken, false, R1},
    {0x13, formula::kGreaterToken, false, R1},
    {0x14, formula::kAndToken, false, R1},
    {0x15, formula::kOrToken, false, R1},
    {0x16, formula::kNotToken, true, R1},
    {0x17, formula::kPlusToken, true, R1},
    {0x18, formula::kAddToken, false, R2},
};

// Opcodes as every reader of the samples decodes them: 0x3E is @YEAR and
// 0x3F @ROUND, 0x32 @ISERR. Rows with code 0 are 1-2-3 functions we lack.
// @FIND counts from 0 and fails where ours gives 0, and @CELL and
// @CELLPOINTER answer in other words: none of them is translated.
constexpr LotusFunction kFunctions[] = {
    {0x1F, "@NA", 0, 0, R1, C::kNone, false},
    {0x20, "@ERR", 46, 0, R1, C::kNone, false},
    {0x21, "@ABS", 80, 1, R1, C::kNone, false},
    {0x22, "@INT", 83, 1, R1, C::kNone, false},
    {0x23, "@SQRT", 87, 1, R1, C::kNone, false},
    {0x24, "@LOG", 82, 1, R1, C::kNone, false},
    {0x25, "@LN", 119, 1, R1, C::kNone, false},
    {0x26, "@PI", 40, 0, R1, C::kNone, false},
    {0x27, "@SIN", 95, 1, R1, C::kNone, false},
    {0x28, "@COS", 94, 1, R1, C::kNone, false},
    {0x29, "@TAN", 96, 1, R1, C::kNone, false},
    {0x2A, "@ATAN2", 62, 2, R1, C::kNone, false},
    {0x2B, "@ATAN", 99, 1, R1, C::kNone, false},
    {0x2C, "@ASIN", 97, 1, R1, C::kNone, false},
    {0x2D, "@ACOS", 98, 1, R1, C::kNone, false},
    {0x2E, "@EXP", 81, 1, R1, C::kNone, false},
    {0x2F, "@MOD", 60, 2, R1, C::kNone, false},
    {0x30, "@CHOOSE", 210, -1, R1, C::kFirstFromZero, false},
    {0x31, "@ISNA", 0, 1, R1, C::kNone, false},
    {0x32, "@ISERR", 104, 1, R1, C::kNone, false},
    {0x33, "@FALSE", 43, 0, R1, C::kNone, false},
    {0x34, "@TRUE", 42, 0, R1, C::kNone, false},
    {0x35, "@RAND", 41, 0, R1, C::kNone, false},
    {0x36, "@DATE", 161, 3, R1, C::kNone, false},
    {0x37, "@NOW", 44, 0, R1, C::kNone, false},
    {0x38, "@PMT", 165, 3, R1, C::kNone, false},
    {0x39, "@PV", 164, 3, R1, C::kNone, false},
    {0x3A, "@FV", 163, 3, R1, C::kNone, false},
    {0x3B, "@IF", 160, 3, R1, C::kNone, false},
    {0x3C, "@DAY", 110, 1, R1, C::kNone, false},
    {0x3D, "@MONTH", 109, 1, R1, C::kNone, false},
    {0x3E, "@YEAR", 108, 1, R1, C::kNone, false},
    {0x3F, "@ROUND", 61, 2, R1, C::kNone, false},
    {0x40, "@TIME", 162, 3, R2, C::kNone, false},
    {0x41, "@HOUR", 111, 1, R2, C::kNone, false},
    {0x42, "@MINUTE", 112, 1, R2, C::kNone, false},
    {0x43, "@SECOND", 113, 1, R2, C::kNone, false},
    {0x44, "@ISNUMBER", 102, 1, R2, C::kNone, false},
    {0x45, "@ISSTRING", 103, 1, R2, C::kNone, false},
    {0x46, "@LENGTH", 116, 1, R2, C::kNone, false},
    {0x47, "@VALUE", 117, 1, R2, C::kNone, false},
    {0x48, "@STRING", 63, 2, R2, C::kNone, false},
    {0x49, "@MID", 168, 3, R2, C::kSecondFromZero, false},
    {0x4A, "@CHAR", 121, 1, R2, C::kNone, false},
    {0x4B, "@CODE", 122, 1, R2, C::kNone, false},
    {0x4C, "@FIND", 0, 3, R2, C::kNone, false},
    {0x4D, "@DATEVALUE", 0, 1, R2, C::kNone, false},
    {0x4E, "@TIMEVALUE", 0, 1, R2, C::kNone, false},
    {0x4F, "@CELLPOINTER", 0, 1, R2, C::kNone, false},
    {0x50, "@SUM", 202, -1, R1, C::kNone, false},
    {0x51, "@AVG", 200, -1, R1, C::kNone, false},
    {0x52, "@COUNT", 201, -1, R1, C::kNone, false},
    {0x53, "@MIN", 203, -1, R1, C::kNone, false},
    {0x54, "@MAX", 204, -1, R1, C::kNone, false},
    {0x55, "@VLOOKUP", 198, 3, R1, C::kPageOffset, true},
    {0x56, "@NPV", 68, 2, R1, C::kNone, false},
    {0x57, "@VAR", 206, -1, R1, C::kNone, false},
    {0x58, "@STD", 205, -1, R1, C::kNone, false},
    {0x59, "@IRR", 69, 2, R1, C::kNone, false},
    {0x5A, "@HLOOKUP", 197, 3, R1, C::kPageOffset, true},
    {0x5B, "@DSUM", 0, 3, R1, C::kNone, false},
    {0x5C, "@DAVG", 0, 3, R1, C::kNone, false},
    {0x5D, "@DCOUNT", 0, 3, R1, C::kNone, false},
    {0x5E, "@DMIN", 0, 3, R1, C::kNone, false},
    {0x5F, "@DMAX", 0, 3, R1, C::kNone, false},
    {0x60, "@DVAR", 0, 3, R1, C::kNone, false},
    {0x61, "@DSTD", 0, 3, R1, C::kNone, false},
    {0x62, "@INDEX", 190, 3, R2, C::kPageOffset, true},
    {0x63, "@COLS", 123, 1, R2, C::kNone, true},
    {0x64, "@ROWS", 124, 1, R2, C::kNone, true},
    {0x65, "@REPEAT", 66, 2, R2, C::kNone, false},
    {0x66, "@UPPER", 114, 1, R2, C::kNone, false},
    {0x67, "@LOWER", 115, 1, R2, C::kNone, false},
    {0x68, "@LEFT", 64, 2, R2, C::kNone, false},
    {0x69, "@RIGHT", 65, 2, R2, C::kNone, false},
    {0x6A, "@REPLACE", 191, 4, R2, C::kSecondFromZero, false},
    {0x6B, "@PROPER", 107, 1, R2, C::kNone, false},
    {0x6C, "@CELL", 0, 2, R2, C::kNone, false},
    {0x6D, "@TRIM", 118, 1, R2, C::kNone, false},
    {0x6E, "@CLEAN", 0, 1, R2, C::kNone, false},
    {0x6F, "@S", 0, 1, R2, C::kNone, false},
    {0x70, "@N", 0, 1, R2, C::kNone, false},
    {0x71, "@EXACT", 71, 2, R2, C::kNone, false},
    {0x73, "@@", 106, 1, R2, C::kNone, false},
    {0x74, "@RATE", 166, 3, R2, C::kNone, false},
    {0x75, "@TERM", 170, 3, R2, C::kNone, false},
    {0x76, "@CTERM", 169, 3, R2, C::kNone, false},
    {0x77, "@SLN", 171, 3, R2, C::kNone, false},
    {0x78, "@SYD", 192, 4, R2, C::kNone, false},
    {0x79, "@DDB", 193, 4, R2, C::kNone, false},
};

// Every translated function exists here with the argument rule that its
// 1-2-3 count implies (one more argument where we take a page offset), and
// no code is translated twice.
constexpr bool FunctionsAgree() {
  for (const LotusFunction& f : kFunctions) {
    if (f.code == 0) continue;
    const int ours = formula::FixedArgumentCount(f.code);
    const int theirs = f.arguments + (f.change == C::kPageOffset ? 1 : 0);
    if (f.arguments < 0 ? ours != -1 : ours != theirs) return false;
    if (f.change == C::kFirstFromZero && f.arguments != -1 && f.arguments < 1) return false;
    if (f.change == C::kSecondFromZero && f.arguments < 2) return false;
    for (const LotusFunction& g : kFunctions) {
      if (&g != &f && g.code == f.code) return false;
    }
  }
  for (std::size_t i = 1; i < std::size(kFunctions); ++i) {
    if (kFunctions[i - 1].opcode >= kFunctions[i].opcode) return false;
  }
  return true;
}
static_assert(FunctionsAgree());

constexpr bool OperatorsAgree() {
  for (const LotusOperator& o : kOperators) {
    if (o.token < formula::kFirstOperator || o.token > formula::kLastOperator) return false;
    const bool ours_prefix = o.token == formula::kNotToken || o.token == formula::kPlusToken ||
                             o.token == formula::kMinusToken;
    if (ours_prefix != o.prefix) return false;
  }
  return true;
}
static_assert(OperatorsAgree());

struct Index {
  std::array<const LotusOperator*, 256> operator_by_opcode{};
  std::array<const LotusOperator*, 256> operator_by_token{};
  std::array<const LotusFunction*, 256> function_by_opcode{};
  std::array<const LotusFunction*, 256> function_by_code{};
};

constexpr Index BuildIndex() {
  Index index;
  for (const LotusOperator& o : kOperators) {
    index.operator_by_opcode[o.opcode] = &o;
    if (index.operator_by_token[o.token] == nullptr) index.operator_by_token[o.token] = &o;
  }
  for (const LotusFunction& f : kFunctions) {
    index.function_by_opcode[f.opcode] = &f;
    if (f.code != 0) index.function_by_code[f.code] = &f;
  }
  return index;
}
constexpr Index kIndex = BuildIndex();

}  // namespace

const LotusOperator* OperatorByOpcode(std::uint8_t opcode) { return kIndex.operator_by_opcode[opcode]; }
const LotusOperator* OperatorByToken(std::uint8_t token) { return kIndex.operator_by_token[token]; }
const LotusFunction* FunctionByOpcode(std::uint8_t opcode) { return kIndex.function_by_opcode[opcode]; }
const LotusFunction* FunctionByCode(std::uint8_t code) { return kIndex.function_by_code[code]; }

std::span<const LotusOperator> LotusOperators() { return kOperators; }
std::span<const LotusFunction> LotusFunctions() { return kFunctions; }

}  // namespace exchange
