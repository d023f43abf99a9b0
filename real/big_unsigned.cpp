/*
 * Does exact unsigned arithmetic on a vector of 32-bit limbs, lowest first, where zero is the
 * empty vector. Powers of five and ten are applied as runs of small multiplications, and decimal
 * text comes from repeated small divisions. Operations that can leave zero limbs on top trim them,
 * because the zero test and the comparison rely on limb counts.
 */
#include "real/big_unsigned.h"

namespace real {
namespace {

constexpr std::uint32_t kPow5Step = 1220703125;  // 5^13, the largest power of 5 in 32 bits
constexpr int kPow5StepExponent = 13;
constexpr std::uint32_t kPow10Step = 1000000000;  // 10^9
constexpr int kPow10StepExponent = 9;

// Wraps unless the power fits 32 bits; callers pass only the exponent left after the full steps.
std::uint32_t SmallPower(std::uint32_t base, int exponent) {
  std::uint32_t result = 1;
  for (int i = 0; i < exponent; ++i) {
    result *= base;
  }
  return result;
}

}  // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

void BigUnsigned::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) {
    limbs_.pop_back();
  }
}

void BigUnsigned::MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (std::uint32_t& limb : limbs_) {
    // Cannot overflow: (2^32-1)^2 + (2^32-1) is below 2^64.
    const std::uint64_t wide = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(wide);
    carry = wide >> 32;
  }
  if (carry != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(carry));
  }
  Trim();
}

// An exponent of 30 takes two steps of 5^13, then one of 5^4 = 625.
void BigUnsigned::MultiplyPow5(int exponent) {
  for (; exponent >= kPow5StepExponent; exponent -= kPow5StepExponent) {
    MultiplyAdd(kPow5Step, 0);
  }
  if (exponent > 0) {
    MultiplyAdd(SmallPower(5, exponent), 0);
  }
}

void BigUnsigned::MultiplyPow10(int exponent) {
  for (; exponent >= kPow10StepExponent; exponent -= kPow10StepExponent) {
    MultiplyAdd(kPow10Step, 0);
  }
  if (exponent > 0) {
    MultiplyAdd(SmallPower(10, exponent), 0);
  }
}

void BigUnsigned::ShiftLeft(int bits) {
  // Zero must stay empty; inserting low limbs would break that.
  if (IsZero() || bits <= 0) {
    return;
  }
  const int whole = bits / 32;
  const int part = bits % 32;
  // Skipped for whole-limb shifts, as shifting a 32-bit limb by 32 is undefined.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) {
      limbs_.push_back(carry);
    }
  }
  limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0);
}

// Long division from the top limb; the divisor must not be zero. Each remainder is below the
// divisor, so every quotient fits one limb.
std::uint32_t BigUnsigned::DivideSmall(std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
    const std::uint64_t wide = (remainder << 32) | *it;
    *it = static_cast<std::uint32_t>(wide / divisor);
    remainder = wide % divisor;
  }
  Trim();
  return static_cast<std::uint32_t>(remainder);
}

std::string BigUnsigned::DecimalDigits() const {
  if (IsZero()) {
    return "0";
  }
  BigUnsigned rest = *this;
  std::string reversed;
  while (!rest.IsZero()) {
    std::uint32_t chunk = rest.DivideSmall(kPow10Step);
    const bool last = rest.IsZero();
    // Inner chunks keep their zeros, the top one drops them: 5000000012 gives chunks 12 (nine
    // digits), then 5.
    for (int i = 0; i < kPow10StepExponent && (!last || chunk != 0); ++i) {
      reversed.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  }
  return {reversed.rbegin(), reversed.rend()};
}

int CompareBig(const BigUnsigned& a, const BigUnsigned& b) {
  if (a.limbs_.size() != b.limbs_.size()) {
    return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  }
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) {
      return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
  }
  return 0;
}

}  // namespace real
