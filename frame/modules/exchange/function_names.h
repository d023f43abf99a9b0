// The functions that our formulas and the common spreadsheet syntax (the
// one CSV and text files carry: =SUM(A1:A9), =ROUND(A1/7,2)) both have with
// the same meaning, in one table read both ways. A function whose meaning
// differs (a 0-based index against a 1-based one, floor against truncation,
// counts that include labels or not) is in the table only under the name
// whose meaning matches ours, or not at all: a formula that needs it is not
// translated, and the import report says so.
//
// The table type is shared: another format with its own function names (or
// numbers) keeps a table of the same shape.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace exchange {

struct FunctionName {
  std::string_view ours;     // our @ name (without the "@")
  std::string_view theirs;   // the other side's name, upper case
  std::uint8_t min_arguments = 0;
  std::uint8_t max_arguments = 0;  // 255: any number
  bool swap_two = false;     // the two arguments come in the other order
};

inline constexpr std::uint8_t kAnyCount = 255;

// The table of the common syntax.
std::span<const FunctionName> CommonFunctionNames();

// The entry whose other name is `theirs` (any case) and takes `arguments`
// arguments, or nullptr.
const FunctionName* FindTheirs(std::span<const FunctionName> table, std::string_view theirs, int arguments);
// The entry for our name `ours` with `arguments` arguments, or nullptr.
const FunctionName* FindOurs(std::span<const FunctionName> table, std::string_view ours, int arguments);

}  // namespace exchange
