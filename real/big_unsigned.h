#pragma once
// A small unsigned big integer for the exact decimal conversions of the
// 48-bit real: the exact decimal expansion of a 48-bit value needs about 430
// bits, and the reader compares a decimal text with a binary value exactly.

#include <cstdint>
#include <string>
#include <vector>

namespace real {

class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value);

  bool IsZero() const { return limbs_.empty(); }
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend);
  void MultiplyPow5(int exponent);
  void MultiplyPow10(int exponent);
  void ShiftLeft(int bits);
  // Divides in place and returns the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor);
  // The decimal digits, without leading zeros ("0" for zero).
  std::string DecimalDigits() const;

  // -1, 0 or 1.
  friend int CompareBig(const BigUnsigned& a, const BigUnsigned& b);

 private:
  void Trim();
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};

}  // namespace real
