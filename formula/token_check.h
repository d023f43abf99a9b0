// Checks a compiled token stream that comes from outside the program (a
// worksheet file) against what the compiler makes, before anything reads it
// as a formula: every code a token code the stream may hold (numbers,
// references, strings, operators, functions the function table knows), each
// token whole inside the stream, references inside the worksheet (absolute
// coordinates 0..511, relative differences -511..511, absolute flags of the
// three axes only), every operator and function with the operands it takes
// (a function's argument count as its code requires, a block only as an
// argument of a function that takes one), and exactly one value at the end.
// The checker reads no byte outside the span it is given.
#pragma once

#include <cstdint>
#include <span>

namespace formula {

// True when `tokens` (the stream after the formula header) could have come
// from the compiler.
bool CheckFormulaTokens(std::span<const std::uint8_t> tokens);

// Makes every number constant whose exponent byte is 0 (a zero, whatever its
// other bytes hold) the plain zero of six zero bytes. `tokens` must have
// passed CheckFormulaTokens.
void ZeroUnnormalNumbers(std::span<std::uint8_t> tokens);

}  // namespace formula
