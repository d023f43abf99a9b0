/*
 * Mixes each byte with a random draw, a key character and the byte's position; ScrambleLock cuts
 * its inputs and runs a copy through ScrambleBytes, so both disturb the program's one generator.
 */
#include "model/scrambler.h"

#include <algorithm>

#include "model/random.h"
#include "model/worksheet_settings.h"

namespace model {

namespace {

constexpr std::size_t kMaxKeyLength = 255;

}  // namespace

void ScrambleBytes(std::uint8_t* area, std::size_t n, std::string_view key) {
  key = key.substr(0, std::min(key.size(), kMaxKeyLength));
  if (key.empty() || n == 0) return;
  std::uint32_t length = static_cast<std::uint32_t>(key.size());
  // Key character 0 is the length byte; characters 1..L are the text.
  auto keyChar = [&](std::uint32_t index) -> std::uint32_t {
    return index == 0 ? length : static_cast<std::uint8_t>(key[index - 1]);
  };
  // The count is part of the seed: key "AB" with n = 8 gives 8 + 65 + 66 = 139.
  std::uint32_t seed = static_cast<std::uint32_t>(n);
  for (std::uint32_t i = 1; i <= length; ++i) seed += keyChar(i);
  SetRandomState(seed);
  for (std::size_t i = 1; i < n; ++i) {
    std::uint32_t r = (NextRandomState() >> 16) & 0xFF;
    // With a 3-character key, i = 1, 2, 3 take character 1, character 2 and the length byte, then
    // the cycle repeats.
    std::uint32_t k = keyChar(static_cast<std::uint32_t>(i % length));
    area[i - 1] = static_cast<std::uint8_t>(area[i - 1] ^ ((k + static_cast<std::uint32_t>(i) + r) & 0xFF));
  }
  // Later random numbers must not follow from the key.
  ReseedFromTimeOfDay();
}

std::string ScrambleLock(std::string_view lock, std::string_view key) {
  std::string text(lock.substr(0, std::min(lock.size(), kLockLength)));
  ScrambleBytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size(),
                key.substr(0, std::min(key.size(), kLockLength)));
  return text;
}

}  // namespace model
