// The libFuzzer entry point of one target, named at compile time.
#include <cstddef>
#include <cstdint>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Target* const target = fuzz::FindTarget(TBLITE_FUZZ_TARGET);
  fuzz::Require(target != nullptr, "no fuzz target of this name");
  target->body(fuzz::Input(data, size));
  return 0;
}
