// The fuzz targets: each takes one input of arbitrary bytes, runs it through
// one reader of outside bytes, and checks what must hold for every input. A
// failed check ends the process (the fuzzer keeps the input; the replay test
// fails). The same bodies serve the libFuzzer programs and the replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Input = std::span<const std::uint8_t>;
using Body = void (*)(Input input);

struct Target {
  std::string_view name;  // also the folder of its corpus and findings
  Body body;
};

// Every target, in one table.
std::span<const Target> Targets();
// The target of that name, or nullptr.
const Target* FindTarget(std::string_view name);

// Ends the process with `what` on standard error unless `condition` holds.
void Require(bool condition, const char* what);

}  // namespace fuzz
