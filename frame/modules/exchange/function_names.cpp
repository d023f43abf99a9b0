#include "frame/modules/exchange/function_names.h"

#include <array>

#include "ui/text_utils.h"

namespace exchange {
namespace {

constexpr std::uint8_t N = kAnyCount;

// Left out on purpose: INT (floor there, truncation here: TRUNC is ours),
// COUNT (numbers only there; ours counts every non-empty cell, as COUNTA),
// CHOOSE, INDEX, VLOOKUP, HLOOKUP (1-based there, offsets here), PMT, PV,
// FV, RATE, TERM (other argument orders and signs), STDEV and VAR (the
// sample forms; ours are the population forms), LOG with a base.
constexpr std::array kCommonNames{
    FunctionName{"SUM", "SUM", 1, N},         FunctionName{"AVG", "AVERAGE", 1, N},
    FunctionName{"COUNT", "COUNTA", 1, N},    FunctionName{"MIN", "MIN", 1, N},
    FunctionName{"MAX", "MAX", 1, N},         FunctionName{"STD", "STDEVP", 1, N},
    FunctionName{"VAR", "VARP", 1, N},        FunctionName{"STD", "STDEV.P", 1, N},
    FunctionName{"VAR", "VAR.P", 1, N},       FunctionName{"ROUND", "ROUND", 2, 2},
    FunctionName{"MOD", "MOD", 2, 2},         FunctionName{"ABS", "ABS", 1, 1},
    FunctionName{"EXP", "EXP", 1, 1},         FunctionName{"LN", "LN", 1, 1},
    FunctionName{"LOG", "LOG10", 1, 1},       FunctionName{"LOG", "LOG", 1, 1},
    FunctionName{"SQRT", "SQRT", 1, 1},       FunctionName{"SIN", "SIN", 1, 1},
    FunctionName{"COS", "COS", 1, 1},         FunctionName{"TAN", "TAN", 1, 1},
    FunctionName{"ASIN", "ASIN", 1, 1},       FunctionName{"ACOS", "ACOS", 1, 1},
    FunctionName{"ATAN", "ATAN", 1, 1},       FunctionName{"ATAN2", "ATAN2", 2, 2},
    FunctionName{"PI", "PI", 0, 0},           FunctionName{"RAND", "RAND", 0, 0},
    FunctionName{"NOW", "NOW", 0, 0},         FunctionName{"TODAY", "TODAY", 0, 0},
    FunctionName{"TRUE", "TRUE", 0, 0},       FunctionName{"FALSE", "FALSE", 0, 0},
    FunctionName{"INT", "TRUNC", 1, 1},       FunctionName{"FACT", "FACT", 1, 1},
    FunctionName{"SIGN", "SIGN", 1, 1},       FunctionName{"DEGREES", "DEGREES", 1, 1},
    FunctionName{"RADIANS", "RADIANS", 1, 1}, FunctionName{"ISNUM", "ISNUMBER", 1, 1},
    FunctionName{"ISTEXT", "ISTEXT", 1, 1},   FunctionName{"ISERR", "ISERROR", 1, 1},
    FunctionName{"IF", "IF", 3, 3},           FunctionName{"TIME", "TIME", 3, 3},
    FunctionName{"YEAR", "YEAR", 1, 1},       FunctionName{"MONTH", "MONTH", 1, 1},
    FunctionName{"DAY", "DAY", 1, 1},         FunctionName{"HOUR", "HOUR", 1, 1},
    FunctionName{"MINUTE", "MINUTE", 1, 1},   FunctionName{"SECOND", "SECOND", 1, 1},
    FunctionName{"UPPER", "UPPER", 1, 1},     FunctionName{"LOWER", "LOWER", 1, 1},
    FunctionName{"PROPER", "PROPER", 1, 1},   FunctionName{"LEN", "LEN", 1, 1},
    FunctionName{"TRIM", "TRIM", 1, 1},       FunctionName{"VALUE", "VALUE", 1, 1},
    FunctionName{"CHAR", "CHAR", 1, 1},       FunctionName{"CODE", "CODE", 1, 1},
    FunctionName{"EXACT", "EXACT", 2, 2},     FunctionName{"LEFT", "LEFT", 2, 2},
    FunctionName{"RIGHT", "RIGHT", 2, 2},     FunctionName{"MID", "MID", 3, 3},
    FunctionName{"FIND", "FIND", 3, 3},       FunctionName{"REPEAT", "REPT", 2, 2},
    FunctionName{"COLS", "COLUMNS", 1, 1},    FunctionName{"ROWS", "ROWS", 1, 1},
    FunctionName{"SLN", "SLN", 3, 3},         FunctionName{"SYD", "SYD", 4, 4},
    FunctionName{"DDB", "DDB", 4, 4},         FunctionName{"NPV", "NPV", 2, 2},
    FunctionName{"IRR", "IRR", 2, 2, true},
};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ui::UpperChar(a[i]) != ui::UpperChar(b[i])) return false;
  }
  return true;
}

bool Takes(const FunctionName& entry, int arguments) {
  return arguments >= entry.min_arguments && (entry.max_arguments == kAnyCount || arguments <= entry.max_arguments);
}

}  // namespace

std::span<const FunctionName> CommonFunctionNames() { return kCommonNames; }

const FunctionName* FindTheirs(std::span<const FunctionName> table, std::string_view theirs, int arguments) {
  for (const FunctionName& entry : table) {
    if (SameName(entry.theirs, theirs) && Takes(entry, arguments)) return &entry;
  }
  return nullptr;
}

const FunctionName* FindOurs(std::span<const FunctionName> table, std::string_view ours, int arguments) {
  for (const FunctionName& entry : table) {
    if (SameName(entry.ours, ours) && Takes(entry, arguments)) return &entry;
  }
  return nullptr;
}

}  // namespace exchange
