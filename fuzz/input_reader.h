// Takes a fuzz input apart: option bytes from the front, the rest as bytes
// or text. A used-up input gives zeros, so every input is a valid one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/targets.h"

namespace fuzz {

class InputReader {
 public:
  explicit InputReader(Input input) : input_(input) {}

  bool Empty() const { return input_.empty(); }
  std::uint8_t Byte() {
    if (input_.empty()) return 0;
    const std::uint8_t b = input_.front();
    input_ = input_.subspan(1);
    return b;
  }
  // A number from 0 to n - 1 (n > 0) out of one byte.
  int Below(int n) { return Byte() % n; }
  // The next `n` bytes (fewer when the input ends).
  Input Bytes(std::size_t n) {
    const Input part = input_.first(std::min(n, input_.size()));
    input_ = input_.subspan(part.size());
    return part;
  }
  Input Rest() { return Bytes(input_.size()); }
  // Text up to the next byte `end` (dropped) or the input's end, cut to `limit`.
  std::string Text(std::size_t limit, int end = -1) {
    std::string text;
    while (!input_.empty()) {
      const std::uint8_t b = Byte();
      if (b == end) break;
      if (text.size() < limit) text.push_back(static_cast<char>(b));
    }
    return text;
  }

 private:
  Input input_;
};

}  // namespace fuzz
