/*
 * Holds the formula functions in one constant table and derives two lookup structures from it
 * during compilation: row pointers indexed by code byte, and fixed-width name slots. Static
 * assertions check the order of the rows, their code ranges, argument rules, name lengths and
 * block acceptance, so an inconsistent row stops the build. At run time the public functions only
 * read the finished index, so there is no start-up step and no changing state. A new row also
 * needs the asserted counts changed and, if it accepts blocks, the asserted block set.
 */
#include "formula/function_table.h"

#include "formula/functions.h"

namespace formula {
namespace {

using R = ArgumentRule;

// Every function, by code. Codes 199, 207 and 208 have no name: the parser
// never produces them, but streams read from elsewhere may hold them.
constexpr FunctionInfo kFunctions[] = {
    {40, "PI", R::kNone, false, FnPi},
    {41, "RAND", R::kNone, false, FnRand},
    {42, "TRUE", R::kNone, false, FnTrue},
    {43, "FALSE", R::kNone, false, FnFalse},
    {44, "NOW", R::kNone, false, FnNow},
    {45, "TODAY", R::kNone, false, FnToday},
    {46, "ERROR", R::kNone, false, FnError},
    {60, "MOD", R::kTwo, false, FnMod},
    {61, "ROUND", R::kTwo, false, FnRound},
    {62, "ATAN2", R::kTwo, false, FnAtan2},
    {63, "STRING", R::kTwo, false, FnString},
    {64, "LEFT", R::kTwo, false, FnLeft},
    {65, "RIGHT", R::kTwo, false, FnRight},
    {66, "REPEAT", R::kTwo, false, FnRepeat},
    {67, "CELL", R::kTwo, true, FnCell},
    {68, "NPV", R::kTwo, true, FnNpv},
    {69, "IRR", R::kTwo, true, FnIrr},
    {71, "EXACT", R::kTwo, false, FnExact},
    {80, "ABS", R::kOne, false, FnAbs},
    {81, "EXP", R::kOne, false, FnExp},
    {82, "LOG", R::kOne, false, FnLog},
    {83, "INT", R::kOne, false, FnInt},
    {84, "FACT", R::kOne, false, FnFact},
    {85, "FRAC", R::kOne, false, FnFrac},
    {86, "SIGN", R::kOne, false, FnSign},
    {87, "SQRT", R::kOne, false, FnSqrt},
    {94, "COS", R::kOne, false, FnCos},
    {95, "SIN", R::kOne, false, FnSin},
    {96, "TAN", R::kOne, false, FnTan},
    {97, "ASIN", R::kOne, false, FnAsin},
    {98, "ACOS", R::kOne, false, FnAcos},
    {99, "ATAN", R::kOne, false, FnAtan},
    {100, "DEGREES", R::kOne, false, FnDegrees},
    {101, "RADIANS", R::kOne, false, FnRadians},
    {102, "ISNUM", R::kOne, false, FnIsNum},
    {103, "ISTEXT", R::kOne, false, FnIsText},
    {104, "ISERR", R::kOne, false, FnIsErr},
    {105, "POINTER", R::kOne, false, FnPointer},
    {106, "@", R::kOne, false, FnIndirect},
    {107, "PROPER", R::kOne, false, FnProper},
    {108, "YEAR", R::kOne, false, FnYear},
    {109, "MONTH", R::kOne, false, FnMonth},
    {110, "DAY", R::kOne, false, FnDay},
    {111, "HOUR", R::kOne, false, FnHour},
    {112, "MINUTE", R::kOne, false, FnMinute},
    {113, "SECOND", R::kOne, false, FnSecond},
    {114, "UPPER", R::kOne, false, FnUpper},
    {115, "LOWER", R::kOne, false, FnLower},
    {116, "LEN", R::kOne, false, FnLen},
    {117, "VALUE", R::kOne, false, FnValue},
    {118, "TRIM", R::kOne, false, FnTrim},
    {119, "LN", R::kOne, false, FnLn},
    {121, "CHAR", R::kOne, false, FnChar},
    {122, "CODE", R::kOne, false, FnCode},
    {123, "COLS", R::kOne, true, FnCols},
    {124, "ROWS", R::kOne, true, FnRows},
    {125, "PAGES", R::kOne, true, FnPages},
    {160, "IF", R::kThree, false, FnIf},
    {161, "DATE", R::kThree, false, FnDate},
    {162, "TIME", R::kThree, false, FnTime},
    {163, "FV", R::kThree, false, FnFv},
    {164, "PV", R::kThree, false, FnPv},
    {165, "PMT", R::kThree, false, FnPmt},
    {166, "RATE", R::kThree, false, FnRate},
    {167, "FIND", R::kThree, false, FnFind},
    {168, "MID", R::kThree, false, FnMid},
    {169, "CTERM", R::kThree, false, FnCterm},
    {170, "TERM", R::kThree, false, FnTerm},
    {171, "SLN", R::kThree, false, FnSln},
    {190, "INDEX", R::kFour, true, FnIndex},
    {191, "REPLACE", R::kFour, false, FnReplace},
    {192, "SYD", R::kFour, false, FnSyd},
    {193, "DDB", R::kFour, false, FnDdb},
    {197, "HLOOKUP", R::kFour, true, FnHLookup},
    {198, "VLOOKUP", R::kFour, true, FnVLookup},
    {199, "", R::kFour, true, FnPageLookup},
    {200, "AVG", R::kOneOrMore, true, FnAvg},
    {201, "COUNT", R::kOneOrMore, true, FnCount},
    {202, "SUM", R::kOneOrMore, true, FnSum},
    {203, "MIN", R::kOneOrMore, true, FnMin},
    {204, "MAX", R::kOneOrMore, true, FnMax},
    {205, "STD", R::kOneOrMore, true, FnStd},
    {206, "VAR", R::kOneOrMore, true, FnVar},
    {207, "", R::kOneOrMore, true, FnStdSample},
    {208, "", R::kOneOrMore, true, FnVarSample},
    {210, "CHOOSE", R::kOneOrMore, false, FnChoose},
};

constexpr int kFunctionCount = sizeof(kFunctions) / sizeof(kFunctions[0]);

// Checks what BuildIndex and the callers rely on. The rule in a row must equal the one RuleOfCode
// derives from the code, because FixedArgumentCount sees only the code and would otherwise give a
// count that disagrees with the row.
constexpr bool TableIsConsistent() {
  for (int i = 0; i < kFunctionCount; ++i) {
    const FunctionInfo& f = kFunctions[i];
    // A code outside this range would give BuildIndex a slot index below 0 or past the end.
    if (f.code < kFirstFunction || f.code > kLastFunction) return false;
    // With a repeated code, the later row would silently replace the earlier one in the index.
    if (i > 0 && kFunctions[i - 1].code >= f.code) return false;  // ascending, unique
    if (RuleOfCode(f.code) != f.rule) return false;
    // A slot has 8 bytes and the first holds the length, which leaves 7 for characters; HLOOKUP
    // and DEGREES fill them exactly.
    if (f.name.size() > 7) return false;
  }
  return true;
}
static_assert(TableIsConsistent());

constexpr int CountNamed() {
  int n = 0;
  for (const FunctionInfo& f : kFunctions) n += f.name.empty() ? 0 : 1;
  return n;
}
// The 86 rows less the nameless codes 199, 207 and 208 leave 83 names.
static_assert(kFunctionCount == 86);
static_assert(CountNamed() == 83);

// Only these codes accept a block reference argument.
constexpr bool BlockSetIsAsSpecified() {
  for (const FunctionInfo& f : kFunctions) {
    // The codes are written out apart from the takes_block fields, so a slip in either place fails
    // the build. The range 197 to 208 includes the nameless codes and ends before CHOOSE at 210,
    // which shares the argument rule of SUM but takes no block.
    const bool expected = f.code == 67 || f.code == 68 || f.code == 69 ||
                          (f.code >= 123 && f.code <= 125) || f.code == 190 ||
                          (f.code >= 197 && f.code <= 208);
    if (f.takes_block != expected) return false;
  }
  return true;
}
static_assert(BlockSetIsAsSpecified());

// by_code covers all 256 values of a byte, so a code from a token stream can index it without a
// range check; codes without a function stay null.
struct CodeIndex {
  std::array<const FunctionInfo*, 256> by_code{};
  std::array<NameSlot, kFunctionSlots> slots{};
};

constexpr CodeIndex BuildIndex() {
  CodeIndex index;
  // Every slot starts as empty, so the gaps between codes and the nameless rows need no treatment
  // of their own.
  for (NameSlot& slot : index.slots) {
    // An empty slot also carries length 7, so the length alone does not tell it from a used one;
    // the filler bytes do.
    slot[0] = 7;
    for (int i = 1; i < kNameSlotSize; ++i) slot[static_cast<std::size_t>(i)] = kEmptySlotFiller;
  }
  for (const FunctionInfo& f : kFunctions) {
    // Set before the test for a name, so codes 199, 207 and 208 are still found by FindFunction.
    index.by_code[f.code] = &f;
    if (f.name.empty()) continue;
    NameSlot& slot = index.slots[static_cast<std::size_t>(f.code - kFirstFunction)];
    slot = NameSlot{};
    slot[0] = static_cast<std::uint8_t>(f.name.size());
    for (std::size_t i = 0; i < f.name.size(); ++i) {
      slot[i + 1] = static_cast<std::uint8_t>(f.name[i]);
    }
  }
  return index;
}

// The pointers inside refer to kFunctions, which lives as long as the program, so a row returned
// by FindFunction stays valid.
constexpr CodeIndex kIndex = BuildIndex();

}  // namespace

const FunctionInfo* FindFunction(std::uint8_t code) { return kIndex.by_code[code]; }

const std::array<NameSlot, kFunctionSlots>& FunctionNameSlots() { return kIndex.slots; }

// A code without a function counts as taking no block.
bool TakesBlock(std::uint8_t code) {
  const FunctionInfo* f = FindFunction(code);
  return f != nullptr && f->takes_block;
}

}  // namespace formula
